/*
 * CLineStream is a byte buffer read line by line: the caller sizes it with Resize, writes into
 * GetBuffer, trims the valid part with SetLength and calls Prepare before reading. NextLine splits
 * the first length_ bytes at line feeds and keeps position_ between calls. GetLine decodes each
 * line from codePage_ into wide text, while GetRawLine hands out the bytes unchanged.
 */
#include "service/LineStream.h"

#include "platform/CodePage.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace jubo {

// Clears prepared_, so no lines come out until Prepare runs again.
void CLineStream::Resize(std::size_t n) {
  buffer_.assign(n, '\0');
  length_ = n;
  position_ = 0;
  prepared_ = false;
}

// Clamps to the buffer: with 10 bytes allocated, SetLength(15) gives a length of 10.
void CLineStream::SetLength(std::size_t n) { length_ = n <= buffer_.size() ? n : buffer_.size(); }

char* CLineStream::GetBuffer() {
  if (buffer_.empty()) throw std::out_of_range("CLineStream: empty buffer");
  return buffer_.data();
}

void CLineStream::Prepare() {
  // Throws on an empty buffer before prepared_ is set.
  GetBuffer();
  position_ = 0;
  prepared_ = true;
}

bool CLineStream::NextLine(const char*& begin, std::size_t& size) {
  if (!prepared_ || position_ >= length_) return false;
  begin = buffer_.data() + position_;
  const std::size_t left = length_ - position_;
  const void* lineFeed = std::memchr(begin, '\n', left);
  size = lineFeed ? static_cast<const char*>(lineFeed) - begin : left;
  // Steps past the feed: "ab\nc" yields "ab" and then "c", while "ab\n" yields only "ab", because
  // position_ then equals length_.
  position_ += lineFeed ? size + 1 : size;
  return true;
}

bool CLineStream::GetLine(std::wstring& line) {
  const char* begin = nullptr;
  std::size_t size = 0;
  if (!NextLine(begin, size)) return false;
  // A zero byte ends the line's text, as it ends a C string.
  if (const void* zero = std::memchr(begin, '\0', size)) size = static_cast<const char*>(zero) - begin;
  // A decode failure returns false, the same as the end of the lines.
  if (!platform::DecodeCodePage(codePage_, std::string_view(begin, size), line)) return false;
  if (line.size() > kMaxLineCharacters) line.resize(kMaxLineCharacters);
  return true;
}

bool CLineStream::GetRawLine(std::string& line) {
  const char* begin = nullptr;
  std::size_t size = 0;
  if (!NextLine(begin, size)) return false;
  line.assign(begin, size);
  return true;
}

}  // namespace jubo
