#pragma once
// SHA-256 (FIPS 180-2), for the request signature of the shop web service.
#include <cstdint>

struct Sha256Context {
  std::uint32_t state[8];
  // The current block as big-endian words, at the front of the message schedule.
  std::uint32_t schedule[64];
  unsigned blockBytes;  // bytes already in the current block
  std::uint32_t bitLengthHigh;
  std::uint32_t bitLengthLow;
};

inline constexpr unsigned kSha256DigestSize = 32;

void Sha256Init(Sha256Context& context);
// Any split of a message over several calls gives the digest of one call.
void Sha256Update(Sha256Context& context, const std::uint8_t* bytes, unsigned count);
void Sha256Final(Sha256Context& context, std::uint8_t digest[kSha256DigestSize]);
// Compresses the full block held in the schedule.
void Sha256Transform(Sha256Context& context);
