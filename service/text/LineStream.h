#pragma once
// The bytes of one answer (or file), handed out line by line. Lines keep a trailing CR;
// GetLine decodes from the stream's code page, GetRawLine hands out the bytes as they are.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jubo {

class CLineStream {
 public:
  static constexpr std::size_t kMaxLineCharacters = 32768;

  explicit CLineStream(unsigned codePage) : codePage_(codePage) {}
  CLineStream(const CLineStream&) = delete;
  CLineStream& operator=(const CLineStream&) = delete;

  // Length and buffer become exactly n zero bytes; earlier content is discarded.
  void Resize(std::size_t n);
  // Only the first n bytes (n <= buffer size) are read.
  void SetLength(std::size_t n);
  // The first byte, for filling; throws std::out_of_range on an empty buffer.
  char* GetBuffer();
  std::size_t GetLength() const noexcept { return length_; }
  unsigned GetCodePage() const noexcept { return codePage_; }

  // Start reading from the first byte (the buffer must not be empty).
  void Prepare();
  void Rewind() { Prepare(); }

  // The next line, decoded. False at the end, false (the line consumed, line untouched)
  // when it cannot be decoded, and false once the calling thread is asked to stop. A zero byte ends the line's text; a longer line
  // is cut at kMaxLineCharacters characters, and what follows the cut is not decoded.
  bool GetLine(std::wstring& line);
  // The next line's bytes up to the line feed, undecoded; false at the end or on a stop request.
  bool GetRawLine(std::string& line);
  // Reads past the first line whose bytes (as GetRawLine has them) hold bytes: true, the stream
  // then after that line; false, every line read, when none does. A stop request is looked at
  // once, before the search: false then, nothing read.
  bool SkipPastLineWith(std::string_view bytes);

 private:
  // The bytes of the next line (without its line feed); false at the end.
  bool NextLine(const char*& begin, std::size_t& size);

  std::vector<char> buffer_;
  std::size_t length_ = 0;
  // The reader: the bytes [position_, end_) still to be read; none until prepared.
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool prepared_ = false;
  unsigned codePage_;
  // Decoding space, reused from line to line and grown only for a longer line.
  std::vector<wchar_t> decoded_;
};

}  // namespace jubo
