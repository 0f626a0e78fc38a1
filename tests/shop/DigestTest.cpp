// SHA-256, HMAC-SHA256 and Base64 against their standards' test vectors, and the output
// length rules of the signature code.
#include "shop/Base64.h"
#include "shop/HmacSha256.h"
#include "shop/Sha256.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes each byte as two lowercase hex digits, so a 32-byte digest becomes 64 characters; pair
// has room for the two digits plus the null that snprintf always writes.
std::string Hex(const std::uint8_t* bytes, std::size_t size) {
  std::string text;
  char pair[3];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// Views the string's characters as unsigned bytes without copying, for the byte-pointer interfaces
// under test. The pointer is only good while the string lives and is unchanged.
const std::uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// The digest of the message fed in pieces of the given size (0: all at once).
std::string Sha256Hex(const std::string& message, std::size_t piece = 0) {
  Sha256Context context;
  Sha256Init(context);
  // Piece 0 becomes one more than the message size so the loop makes a single update of the whole
  // message. For example, a 10-byte message gets piece 11 and one update of 10 bytes. An empty
  // message makes no update at all, so Final alone must give the empty-message digest.
  if (piece == 0) piece = message.size() + 1;
  for (std::size_t at = 0; at < message.size(); at += piece) {
    // Only the last piece can be shorter. For example, 100 bytes in pieces of 63 are fed as 63
    // then 37.
    const std::size_t size = std::min(piece, message.size() - at);
    // The size is narrowed to unsigned because that is the count type Sha256Update takes.
    Sha256Update(context, Bytes(message) + at, static_cast<unsigned>(size));
  }
  std::uint8_t digest[kSha256DigestSize];
  Sha256Final(context, digest);
  return Hex(digest, sizeof digest);
}

struct DigestCase {
  const char* name;
  std::string message;
  const char* digest;
};

class Sha256Vectors : public testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Vectors, MatchTheStandard) {
  EXPECT_EQ(Sha256Hex(GetParam().message), GetParam().digest);
  // Feeding one byte at a time exercises the context's partial-block buffering on every byte.
  EXPECT_EQ(Sha256Hex(GetParam().message, 1), GetParam().digest);
  // Pieces of 63 bytes end one short of SHA-256's 64-byte block, so almost every update straddles
  // a block boundary.
  EXPECT_EQ(Sha256Hex(GetParam().message, 63), GetParam().digest);
}

// The name lambda makes each case appear under its own name, such as the Abc case of
// MatchTheStandard under the Fips180 prefix.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Vectors,
    testing::Values(
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the block, so the padding takes an extra one.
        DigestCase{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{"MillionA", std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return info.param.name; });

// Every length around the block and padding boundaries, split in every way that matters,
// against OpenSSL's digest.
TEST(Sha256, AnyLengthAndAnySplitGiveTheReferenceDigest) {
  // The message grows by one byte per round, so every length from 0 to 200 is hashed. That range
  // includes 55, 56, 63, 64 and their multiples, where the padding needs one or two blocks.
  std::string message;
  for (int length = 0; length <= 200; ++length) {
    std::uint8_t reference[SHA256_DIGEST_LENGTH];
    // OpenSSL's one-shot SHA256 serves as the independent reference digest for the same bytes.
    SHA256(Bytes(message), message.size(), reference);
    // The pieces cover the whole message at once, single bytes, an odd size, exactly one block,
    // and one byte past a block.
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{65}}) {
      // ASSERT stops at the first mismatch, so a broken boundary is reported once with its length
      // and piece rather than for every later length.
      ASSERT_EQ(Sha256Hex(message, piece), Hex(reference, sizeof reference)) << "length " << length << " piece " << piece;
    }
    // The byte is appended after the checks, so the first round hashes the empty message. Byte
    // values come from length*37+11 narrowed to char, so they vary and include values above 127.
    message += static_cast<char>(length * 37 + 11);
  }
}

struct HmacCase {
  const char* name;
  std::string key;
  std::string data;
  const char* mac;  // a prefix of the MAC where the standard truncates it
};

class HmacVectors : public testing::TestWithParam<HmacCase> {};

TEST_P(HmacVectors, MatchRfc4231) {
  // The buffer holds a full 32-byte MAC even when the expected value is a truncated prefix.
  std::uint8_t mac[32];
  HmacSha256(Bytes(GetParam().key), static_cast<unsigned>(GetParam().key.size()), Bytes(GetParam().data),
             static_cast<int>(GetParam().data.size()), mac, sizeof mac);
  // Only as many hex digits as the expected MAC has are compared. Case5's 32 digits check just the
  // first 16 bytes.
  EXPECT_EQ(Hex(mac, sizeof mac).substr(0, std::string(GetParam().mac).size()), GetParam().mac);
}

// Builds count copies of one byte value, such as the 20 bytes of 0x0b used as a key.
std::string Repeat(int byte, std::size_t count) { return std::string(count, static_cast<char>(byte)); }

// Builds the bytes first through last inclusive. Counting(1, 25) gives the 25 bytes 0x01 to 0x19.
std::string Counting(int first, int last) {
  std::string bytes;
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4231, HmacVectors,
    testing::Values(
        HmacCase{"Case1", Repeat(0x0b, 20), "Hi There",
                 "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        HmacCase{"Case2", "Jefe", "what do ya want for nothing?",
                 "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        HmacCase{"Case3", Repeat(0xaa, 20), Repeat(0xdd, 50),
                 "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        HmacCase{"Case4", Counting(1, 25), Repeat(0xcd, 50),
                 "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        HmacCase{"Case5", Repeat(0x0c, 20), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
        // A key longer than the block is hashed first.
        HmacCase{"Case6", Repeat(0xaa, 131), "Test Using Larger Than Block-Size Key - Hash Key First",
                 "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        HmacCase{"Case7", Repeat(0xaa, 131),
                 "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
                 "to be hashed before being used by the HMAC algorithm.",
                 "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"}),
    [](const auto& info) { return info.param.name; });

// An output length of 31 is shorter than a 32-byte MAC, and the expectation is that nothing is
// written at all.
TEST(HmacSha256, TooShortAnOutputIsLeftUntouchedAndALongerOneZeroFilled) {
  const std::string key = "Jefe";
  const std::string data = "what do ya want for nothing?";
  // Prefilling with 0xEE makes any stray write visible in the comparison.
  std::vector<std::uint8_t> shortOut(31, 0xEE);
  HmacSha256(Bytes(key), 4, Bytes(data), static_cast<int>(data.size()), shortOut.data(), 31);
  EXPECT_EQ(shortOut, std::vector<std::uint8_t>(31, 0xEE));

  std::vector<std::uint8_t> longOut(41, 0xEE);
  // The buffer is 41 bytes but only 40 are offered, so the last byte is a guard against overrun.
  HmacSha256(Bytes(key), 4, Bytes(data), static_cast<int>(data.size()), longOut.data(), 40);
  EXPECT_EQ(Hex(longOut.data(), 32), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // Bytes 32 to 39 lie past the MAC but inside the given length, and must come back as zero.
  EXPECT_EQ(std::vector<std::uint8_t>(longOut.begin() + 32, longOut.begin() + 40), std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(longOut[40], 0xEE);  // nothing beyond the given length
}

// The size includes the terminating null. For example, "f" encodes to "Zg==", four characters, so
// its room is 5.
TEST(Base64, MatchesRfc4648AndWritesNothingBeyondItsRoom) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [input, expected] : vectors) {
    const unsigned room = Base64EncodedSize(static_cast<int>(input.size()));
    ASSERT_EQ(room, expected.size() + 1) << input;
    // One extra '#' is placed just past the room, where a write beyond the stated size would land.
    std::vector<char> out(room + 1, '#');
    Base64Encode(Bytes(input), static_cast<int>(input.size()), out.data());
    // Building a string from the buffer reads up to the first null, so this also checks that the
    // encoder wrote its terminator.
    EXPECT_EQ(std::string(out.data()), expected) << input;
    // The sentinel at index room must survive untouched.
    EXPECT_EQ(out[room], '#') << input;
  }
}

// 32 bytes make 10 full three-byte groups plus a 2-byte remainder. That gives 11 groups of 4
// characters, 44 in all, with one '=' for the short group.
TEST(Base64, ADigestTakesFortyFourCharactersEndingInPadding) {
  std::uint8_t digest[32];
  for (int i = 0; i < 32; ++i) digest[i] = static_cast<std::uint8_t>(i * 7);
  // Using Base64EncodedSize as an array bound requires it to be usable at compile time; for 32
  // bytes it gives 45, the 44 characters plus the null.
  char text[Base64EncodedSize(32)];
  Base64Encode(digest, 32, text);
  // The string length stops at the null, so 44 also shows that the terminator is where the size
  // rule says.
  EXPECT_EQ(std::string(text).size(), 44u);
  EXPECT_EQ(text[43], '=');
  EXPECT_EQ(std::string(text), "AAcOFRwjKjE4P0ZNVFtiaXB3foWMk5qhqK+2vcTL0tk=");
}

}  // namespace
