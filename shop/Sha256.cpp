/*
 * Computes SHA-256 incrementally. Update feeds bytes one at a time into the current 64-byte block,
 * which is kept as big-endian words at the front of the schedule, and compresses each full block
 * into the eight state words. Final appends the 0x80 marker and the 64-bit bit length, compresses
 * once or twice, and writes the state out big-endian. Sha256Init must run before the first Update.
 */
#include "shop/Sha256.h"

#include <cstring>

namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t kInitialState[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// n must be between 1 and 31, because a shift by 32 is undefined; every call here passes a fixed n
// in that range.
constexpr std::uint32_t Rotr(std::uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

// PutByte ORs bytes into the words, so the schedule must be all zero before a block starts.
// Transform also overwrites words 16 to 63, and those are cleared here too.
void ClearBlock(Sha256Context& context) {
  std::memset(context.schedule, 0, sizeof context.schedule);
  context.blockBytes = 0;
}

// Places one byte into the current block, most significant byte of each word first.
void PutByte(Sha256Context& context, std::uint8_t byte) {
  const unsigned position = context.blockBytes++;
  // Position 5 goes to word 1 at shift 16, the second byte from the top.
  context.schedule[position / 4] |= static_cast<std::uint32_t>(byte) << (24 - 8 * (position % 4));
}

void CountBits(Sha256Context& context, unsigned bytes) {
  // The bit count is summed as 64 bits, so a low word that passes 2^32 carries into the high word.
  const std::uint64_t length = (static_cast<std::uint64_t>(context.bitLengthHigh) << 32 | context.bitLengthLow) +
                               static_cast<std::uint64_t>(bytes) * 8;
  context.bitLengthHigh = static_cast<std::uint32_t>(length >> 32);
  context.bitLengthLow = static_cast<std::uint32_t>(length);
}

}  // namespace

void Sha256Init(Sha256Context& context) {
  std::memcpy(context.state, kInitialState, sizeof kInitialState);
  ClearBlock(context);
  context.bitLengthHigh = 0;
  context.bitLengthLow = 0;
}

void Sha256Transform(Sha256Context& context) {
  std::uint32_t* w = context.schedule;
  // Words 16 to 63 are derived in place from the 16 block words, which is why the schedule has 64
  // entries.
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = context.state[0], b = context.state[1], c = context.state[2], d = context.state[3];
  std::uint32_t e = context.state[4], f = context.state[5], g = context.state[6], h = context.state[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  context.state[0] += a;
  context.state[1] += b;
  context.state[2] += c;
  context.state[3] += d;
  context.state[4] += e;
  context.state[5] += f;
  context.state[6] += g;
  context.state[7] += h;
}

void Sha256Update(Sha256Context& context, const std::uint8_t* bytes, unsigned count) {
  CountBits(context, count);
  for (unsigned i = 0; i < count; ++i) {
    PutByte(context, bytes[i]);
    if (context.blockBytes == 64) {
      Sha256Transform(context);
      ClearBlock(context);
    }
  }
}

void Sha256Final(Sha256Context& context, std::uint8_t digest[kSha256DigestSize]) {
  PutByte(context, 0x80);
  // 55 message bytes plus the marker fill 56 bytes and leave words 14 and 15 free. 56 bytes plus
  // the marker make 57, so that block is compressed and the length goes into a fresh, zeroed
  // block.
  if (context.blockBytes > 56) {  // no room for the length: it goes into an extra block
    Sha256Transform(context);
    ClearBlock(context);
  }
  // Words 14 and 15 are still zero here, so assigning rather than ORing loses nothing.
  context.schedule[14] = context.bitLengthHigh;
  context.schedule[15] = context.bitLengthLow;
  Sha256Transform(context);
  for (unsigned i = 0; i < kSha256DigestSize; ++i) {
    digest[i] = static_cast<std::uint8_t>(context.state[i / 4] >> (24 - 8 * (i % 4)));
  }
  ClearBlock(context);
}
