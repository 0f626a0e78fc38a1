#pragma once
// The Blowfish block cipher that keeps the stored password. Blowfish as published, with
// one difference in how blocks sit in memory: each 8-byte block is two little-endian
// words, left then right (so published byte-level test vectors do not apply as they are).
#include <array>
#include <cstdint>

class CBlowFish {
 public:
  CBlowFish();
  CBlowFish(const CBlowFish&) = delete;
  CBlowFish& operator=(const CBlowFish&) = delete;
  ~CBlowFish();

  // The key schedule; the key bytes are used cyclically.
  void Initialize(const unsigned char* key, int keyLength);
  // length rounded up to a multiple of 8.
  int GetOutputLength(int length) const;
  // Enciphers length bytes (ECB, a final partial block padded with zero bytes) into
  // output, which may be input and must hold GetOutputLength(length) bytes. Returns that.
  int Encode(const unsigned char* input, unsigned char* output, int length);
  // Deciphers the whole blocks of length bytes (ECB) into output, which may be input.
  void Decode(const unsigned char* input, unsigned char* output, int length);
  // One block, in place.
  void Encipher(std::uint32_t& left, std::uint32_t& right) const;
  void Decipher(std::uint32_t& left, std::uint32_t& right) const;

 private:
  std::uint32_t F(std::uint32_t x) const;

  std::array<std::uint32_t, 18> p_;
  std::array<std::array<std::uint32_t, 256>, 4> s_;
};
