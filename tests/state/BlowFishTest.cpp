/*
 * Checks CBlowFish against fixed key, plaintext and ciphertext triples and against its byte-block
 * conventions. Initialize runs first with a key of any length. Encipher and Decipher then change a
 * left/right pair of 32-bit words in place. Encode and Decode work on byte buffers, reading each
 * 8-byte block as two little-endian words and filling a last partial block with zeros.
 */
#include "state/BlowFish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Writes the low count bytes of value, most significant first, so Bytes(0x0123456789ABCDEF) gives
// 01 23 45 67 89 AB CD EF.
std::vector<unsigned char> Bytes(std::uint64_t value, int count = 8) {
  std::vector<unsigned char> bytes;
  for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  return bytes;
}

struct KnownAnswer {
  std::uint64_t key, plain, cipher;
};

class BlowFishKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

// The published vectors, read as words (left = the first four bytes of the vector).
TEST_P(BlowFishKnownAnswer, EnciphersAndDeciphersWords) {
  const std::vector<unsigned char> key = Bytes(GetParam().key);
  CBlowFish cipher;
  cipher.Initialize(key.data(), static_cast<int>(key.size()));
  // The high 32 bits become left and the low 32 bits right, so plain 0x1000000000000001 gives left
  // 0x10000000 and right 0x00000001; the result is rejoined the same way.
  std::uint32_t left = static_cast<std::uint32_t>(GetParam().plain >> 32);
  std::uint32_t right = static_cast<std::uint32_t>(GetParam().plain);
  cipher.Encipher(left, right);
  EXPECT_EQ((std::uint64_t{left} << 32) | right, GetParam().cipher);
  cipher.Decipher(left, right);
  EXPECT_EQ((std::uint64_t{left} << 32) | right, GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Vectors, BlowFishKnownAnswer,
                         testing::Values(KnownAnswer{0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
                                         KnownAnswer{0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
                                         KnownAnswer{0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
                                         KnownAnswer{0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
                                         KnownAnswer{0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D}));

// Initialize takes a 47-byte key, longer than the 8-byte keys above, and must give these fixed
// words for one block.
TEST(BlowFish, AKeyOfFortySevenBytesIsUsedCyclically) {
  unsigned char key[47];
  for (int i = 0; i < 47; ++i) key[i] = static_cast<unsigned char>(i + 1);
  CBlowFish cipher;
  cipher.Initialize(key, 47);
  std::uint32_t left = 0x00112233, right = 0x44556677;
  cipher.Encipher(left, right);
  EXPECT_EQ(left, 0xE52422E4u);
  EXPECT_EQ(right, 0x36C61581u);
}

// Encode of bytes 11..88 must equal enciphering the words 0x44332211 and 0x88776655 and writing
// each back low byte first.
TEST(BlowFish, EachBlockIsTwoLittleEndianWords) {
  const std::vector<unsigned char> key = Bytes(0x0123456789ABCDEF);
  CBlowFish cipher;
  cipher.Initialize(key.data(), 8);
  const unsigned char plain[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  unsigned char encoded[8];
  EXPECT_EQ(cipher.Encode(plain, encoded, 8), 8);

  std::uint32_t left = 0x44332211, right = 0x88776655;
  cipher.Encipher(left, right);
  const unsigned char expected[8] = {
      static_cast<unsigned char>(left),  static_cast<unsigned char>(left >> 8),
      static_cast<unsigned char>(left >> 16), static_cast<unsigned char>(left >> 24),
      static_cast<unsigned char>(right), static_cast<unsigned char>(right >> 8),
      static_cast<unsigned char>(right >> 16), static_cast<unsigned char>(right >> 24)};
  EXPECT_EQ(std::memcmp(encoded, expected, 8), 0);
}

TEST(BlowFish, APartialBlockIsPaddedWithZerosAndInPlaceEqualsApart) {
  const std::vector<unsigned char> key = Bytes(0xFEDCBA9876543210);
  CBlowFish cipher;
  cipher.Initialize(key.data(), 8);
  // Lengths round up to a multiple of 8: 9 becomes 16.
  EXPECT_EQ(cipher.GetOutputLength(0), 0);
  EXPECT_EQ(cipher.GetOutputLength(8), 8);
  EXPECT_EQ(cipher.GetOutputLength(9), 16);

  unsigned char padded[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
  unsigned char apart[16];
  EXPECT_EQ(cipher.Encode(padded, apart, 9), 16);
  unsigned char inPlace[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F};
  // Whatever sits past the 9 bytes, here 0x7F, is replaced by zero padding, so the result matches
  // the separate buffer.
  cipher.Encode(inPlace, inPlace, 9);  // bytes past the length never count
  EXPECT_EQ(std::memcmp(apart, inPlace, 16), 0);

  cipher.Decode(inPlace, inPlace, 16);
  EXPECT_EQ(std::memcmp(inPlace, padded, 16), 0);
}

}  // namespace
