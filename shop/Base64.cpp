/*
 * Encodes bytes as Base64 text, three input bytes to four characters, and pads the last partial
 * group with '='.
 */
#include "shop/Base64.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// A count of zero or less writes only the terminating zero, which is why Base64EncodedSize returns
// 1 for it.
void Base64Encode(const std::uint8_t* bytes, int count, char* out) {
  int i = 0;
  for (; i + 3 <= count; i += 3) {
    const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 | static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
    *out++ = kAlphabet[(group >> 18) & 0x3F];
    *out++ = kAlphabet[(group >> 12) & 0x3F];
    *out++ = kAlphabet[(group >> 6) & 0x3F];
    *out++ = kAlphabet[group & 0x3F];
  }
  const int rest = count - i;
  // One leftover byte 0x4D gives "TQ==", two bytes 0x4D 0x61 give "TWE="; with no leftover,
  // nothing is padded.
  if (rest > 0) {
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    *out++ = kAlphabet[(group >> 18) & 0x3F];
    *out++ = kAlphabet[(group >> 12) & 0x3F];
    *out++ = rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    *out++ = '=';
  }
  *out = '\0';
}
