#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks).
#include <cstdint>

// The room that out must have for count bytes: 4 characters per started group of three,
// and the terminating zero.
constexpr unsigned Base64EncodedSize(int count) { return count <= 0 ? 1 : 4 * ((static_cast<unsigned>(count) + 2) / 3) + 1; }

// Writes the text of count bytes to out, followed by a zero byte.
void Base64Encode(const std::uint8_t* bytes, int count, char* out);
