#pragma once
// HMAC (RFC 2104) with SHA-256: the signature of a shop web service request.
#include <cstdint>

// Writes the 32-byte MAC to the start of out and zeroes the rest of its outLength bytes;
// leaves out untouched, computing nothing, when outLength is below 32.
void HmacSha256(const std::uint8_t* key, unsigned keyLength, const std::uint8_t* data, int dataLength,
                std::uint8_t* out, unsigned outLength);
