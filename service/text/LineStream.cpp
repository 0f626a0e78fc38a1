#include "service/text/LineStream.h"

#include "platform/CodePage.h"
#include "platform/StopSignal.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace jubo {

void CLineStream::Resize(std::size_t n) {
  buffer_.assign(n, '\0');
  length_ = n;
  position_ = 0;
  prepared_ = false;
}

void CLineStream::SetLength(std::size_t n) { length_ = n <= buffer_.size() ? n : buffer_.size(); }

char* CLineStream::GetBuffer() {
  if (buffer_.empty()) throw std::out_of_range("CLineStream: empty buffer");
  return buffer_.data();
}

void CLineStream::Prepare() {
  GetBuffer();
  position_ = 0;
  end_ = length_;
  prepared_ = true;
}

bool CLineStream::NextLine(const char*& begin, std::size_t& size) {
  if (!prepared_ || position_ >= end_) return false;
  // A stop request ends every parse on its thread at the next line, as the end of the page would.
  if (platform::StopRequested()) return false;
  begin = buffer_.data() + position_;
  const std::size_t left = end_ - position_;
  const void* lineFeed = std::memchr(begin, '\n', left);
  size = lineFeed ? static_cast<const char*>(lineFeed) - begin : left;
  position_ += lineFeed ? size + 1 : size;
  return true;
}

bool CLineStream::GetLine(std::wstring& line) {
  const char* begin = nullptr;
  std::size_t size = 0;
  if (!NextLine(begin, size)) return false;
  // A zero byte ends the line's text, as it ends a C string.
  if (const void* zero = std::memchr(begin, '\0', size)) size = static_cast<const char*>(zero) - begin;
  // No code page here yields more than one character per byte, so the line's own size
  // bounds the space; a longer line is cut at kMaxLineCharacters without decoding the rest.
  const std::size_t capacity = std::min(size, kMaxLineCharacters);
  if (decoded_.size() < capacity + 1) decoded_.resize(capacity + 1);
  const long count = platform::DecodeCodePageInto(codePage_, std::string_view(begin, size), decoded_.data(), capacity);
  if (count < 0) return false;
  line.assign(decoded_.data(), static_cast<std::size_t>(count));
  return true;
}

bool CLineStream::GetRawLine(std::string& line) {
  const char* begin = nullptr;
  std::size_t size = 0;
  if (!NextLine(begin, size)) return false;
  line.assign(begin, size);
  return true;
}

bool CLineStream::SkipPastLineWith(std::string_view bytes) {
  if (!prepared_ || position_ >= end_) return false;
  if (platform::StopRequested()) return false;
  const std::string_view rest(buffer_.data() + position_, end_ - position_);
  // One search over the rest of the page instead of one per line; no line holds a line feed.
  const void* found = bytes.find('\n') == std::string_view::npos
                          ? ::memmem(rest.data(), rest.size(), bytes.data(), bytes.size())
                          : nullptr;
  if (!found) {
    position_ = end_;
    return false;
  }
  const std::size_t lineFeed = rest.find('\n', static_cast<const char*>(found) - rest.data() + bytes.size());
  position_ = lineFeed == std::string_view::npos ? end_ : position_ + lineFeed + 1;
  return true;
}

}  // namespace jubo
