#pragma once
// Firefox's mozLz4 file ("mozLz40\0", the content's length in 4 bytes, little-endian, and one
// LZ4 block), decoded piece by piece: the content is never held whole, and the block is read
// from the file as it is decoded. Every length and distance in the block is checked against
// what was read and given so far; a damaged block ends the decoding, never reads or writes
// outside the buffers.
#include "app/FirefoxFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace jubo {

class MozLz4Stream {
 public:
  // The file as opened: decoding starts at its first byte. A header that says more than
  // maxLength is a damaged file.
  MozLz4Stream(RegularFile& file, std::size_t maxLength);

  // The next piece of the content: true with it, valid until the next call and followed by
  // kPiecePadding bytes, the first a NUL (SessionStoreJson.h), and with an empty one once the content was given whole (exactly the length of the
  // header, the block ending with the file). False when the file is no mozLz4 file or its
  // block is damaged.
  bool Next(std::string_view& piece);

 private:
  bool ReadHeader();
  bool Refill();
  bool Byte(std::uint8_t& byte) {
    if (in_ == inEnd_ && !Refill()) return false;
    byte = static_cast<std::uint8_t>(*in_++);
    return true;
  }
  // A length's extra bytes (while they read 255) added to length; false past the content.
  bool ExtraLength(std::size_t& length);
  bool Decode(char* end);

  enum class Phase { Header, Token, Literals, Match, Done, Failed };

  RegularFile& file_;
  std::size_t maxLength_;
  std::size_t inputSize_;
  std::unique_ptr<char[]> input_;
  const char* in_ = nullptr;
  const char* inEnd_ = nullptr;
  bool inputEnded_ = false;
  std::size_t windowSize_ = 0;
  std::unique_ptr<char[]> window_;  // the last 64 KiB given, the piece being decoded, padding
  char* out_ = nullptr;
  Phase phase_ = Phase::Header;
  std::size_t length_ = 0;    // the content's, from the header
  std::size_t produced_ = 0;  // given so far
  std::size_t literals_ = 0;  // of the current sequence, still to copy
  std::size_t match_ = 0;     // of the current sequence, still to copy
  std::size_t distance_ = 0;  // back from the output to the match
  std::uint8_t token_ = 0;
};

}  // namespace jubo
