/*
 * Implements Blowfish over an 18-word P-array and four 256-entry S-boxes, first filled from the
 * published tables. Initialize must run with the key before Encode or Decode give keyed output.
 * Those two cut byte buffers into 8-byte blocks and pass each one through Encipher or Decipher on
 * its own.
 */
#include "state/BlowFish.h"

#include "state/BlowFishTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Reads little-endian, so bytes 01 02 03 04 read as 0x04030201. WriteWord is its exact inverse.
std::uint32_t ReadWord(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void WriteWord(std::uint32_t word, unsigned char* bytes) {
  bytes[0] = static_cast<unsigned char>(word);
  bytes[1] = static_cast<unsigned char>(word >> 8);
  bytes[2] = static_cast<unsigned char>(word >> 16);
  bytes[3] = static_cast<unsigned char>(word >> 24);
}

}  // namespace

CBlowFish::CBlowFish() {
  std::copy(std::begin(kBlowFishInitialP), std::end(kBlowFishInitialP), p_.begin());
  for (int box = 0; box < 4; ++box) {
    std::copy(std::begin(kBlowFishInitialS[box]), std::end(kBlowFishInitialS[box]), s_[box].begin());
  }
}

CBlowFish::~CBlowFish() = default;

std::uint32_t CBlowFish::F(std::uint32_t x) const {
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void CBlowFish::Encipher(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  // The loop's last swap is undone before the two final whitening words, P16 and P17, are applied.
  std::swap(l, r);
  r ^= p_[16];
  l ^= p_[17];
  left = l;
  right = r;
}

void CBlowFish::Decipher(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left, r = right;
  // The same rounds with the P-array walked backwards, which inverts Encipher.
  for (int i = 17; i > 1; --i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

void CBlowFish::Initialize(const unsigned char* key, int keyLength) {
  // The tables are reset first, so a second Initialize with another key starts from the published
  // tables and not from the previous key's schedule.
  std::copy(std::begin(kBlowFishInitialP), std::end(kBlowFishInitialP), p_.begin());
  for (int box = 0; box < 4; ++box) {
    std::copy(std::begin(kBlowFishInitialS[box]), std::end(kBlowFishInitialS[box]), s_[box].begin());
  }
  if (key && keyLength > 0) {
    int at = 0;
    for (std::uint32_t& entry : p_) {
      std::uint32_t word = 0;
      for (int i = 0; i < 4; ++i) {
        // Key bytes enter big-endian and wrap around. A 5-byte key k0..k4 gives k0k1k2k3 for P0
        // and k4k0k1k2 for P1.
        word = word << 8 | key[at];
        at = (at + 1) % keyLength;
      }
      entry ^= word;
    }
  }
  std::uint32_t l = 0, r = 0;
  // l and r carry over from one encryption to the next, so each new P and S entry depends on every
  // entry replaced before it.
  for (std::size_t i = 0; i < p_.size(); i += 2) {
    Encipher(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (auto& box : s_) {
    for (std::size_t i = 0; i < box.size(); i += 2) {
      Encipher(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

// Rounds up to a whole block: 13 gives 16, and 16 stays 16.
int CBlowFish::GetOutputLength(int length) const { return length % 8 == 0 ? length : length + 8 - length % 8; }

int CBlowFish::Encode(const unsigned char* input, unsigned char* output, int length) {
  if (length <= 0) return 0;
  const int outputLength = GetOutputLength(length);
  for (int at = 0; at < outputLength; at += 8) {
    unsigned char block[8] = {};
    // The block is copied out before output is written, which lets output be input. The last
    // partial block is zero-padded.
    std::memcpy(block, input + at, static_cast<std::size_t>(std::min(8, length - at)));
    std::uint32_t left = ReadWord(block), right = ReadWord(block + 4);
    Encipher(left, right);
    WriteWord(left, output + at);
    WriteWord(right, output + at + 4);
  }
  return outputLength;
}

void CBlowFish::Decode(const unsigned char* input, unsigned char* output, int length) {
  // Bytes past the last whole block are neither deciphered nor written; of 20 bytes, the last 4
  // are left out.
  for (int at = 0; at + 8 <= length; at += 8) {
    std::uint32_t left = ReadWord(input + at), right = ReadWord(input + at + 4);
    Decipher(left, right);
    WriteWord(left, output + at);
    WriteWord(right, output + at + 4);
  }
}
