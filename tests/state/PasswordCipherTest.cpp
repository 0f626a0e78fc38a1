#include "state/PasswordCipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Sets JUBO_CIPHER_SEED for one test.
class ScopedSeed {
 public:
  explicit ScopedSeed(const char* value) {
    if (const char* old = std::getenv("JUBO_CIPHER_SEED")) previous_ = old;
    if (value) ::setenv("JUBO_CIPHER_SEED", value, 1);
    else ::unsetenv("JUBO_CIPHER_SEED");
  }
  ~ScopedSeed() {
    if (previous_) ::setenv("JUBO_CIPHER_SEED", previous_->c_str(), 1);
    else ::unsetenv("JUBO_CIPHER_SEED");
  }

 private:
  std::optional<std::string> previous_;
};

TEST(PasswordCipher, StoredTextsKeepTheirFormAcrossBuilds) {
  // Worked out apart from this code (the standard's minimal generator, published Blowfish
  // with the words in little-endian order): a change here makes stored passwords unreadable.
  ScopedSeed seed("1");
  EXPECT_EQ(EncryptPassword("pass"), "004056080000093142175220182");
  EXPECT_EQ(EncryptPassword("パスワード"), "015136000019223121252063193180031129243052097128233");
  EXPECT_EQ(DecryptPassword("015136000019223121252063193180031129243052097128233"), "パスワード");
}

TEST(PasswordCipher, TheLengthGroupThenWholeBlocks) {
  ScopedSeed seed(nullptr);
  EXPECT_EQ(EncryptPassword(""), "");
  const std::string one = EncryptPassword("a");
  EXPECT_EQ(one.size(), 27u);
  EXPECT_EQ(one.substr(0, 3), "001");
  const std::string eight = EncryptPassword("abcdefgh");
  EXPECT_EQ(eight.size(), 27u);
  EXPECT_EQ(eight.substr(0, 3), "008");
  const std::string nine = EncryptPassword("abcdefghi");
  EXPECT_EQ(nine.size(), 51u);
  EXPECT_EQ(nine.substr(0, 3), "009");
  EXPECT_EQ(nine.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(EncryptPassword("abcdefghi"), nine);  // the same on every save
}

// The n-th byte of the passwords of the round trips: bytes above 0x7F too, never zero.
char PasswordByte(std::size_t n) { return static_cast<char>(n % 2 ? 0x80 + n % 0x80 : 1 + n % 0x7F); }

// Every length the format holds, a hundred lengths to a case: each round trip builds the key
// twice, which takes seconds for them all in a sanitizer build on a busy machine.
class PasswordCipherLengths : public testing::TestWithParam<std::size_t> {};

TEST_P(PasswordCipherLengths, RoundTripEveryLengthTheFormatHolds) {
  ScopedSeed seed(nullptr);
  const std::size_t first = GetParam() == 0 ? 1 : GetParam();
  const std::size_t last = std::min(GetParam() + 99, kMaxStoredPasswordLength);
  std::string password;
  for (std::size_t n = 1; n < first; ++n) password += PasswordByte(n);
  for (std::size_t length = first; length <= last; ++length) {
    password += PasswordByte(length);
    ASSERT_EQ(DecryptPassword(EncryptPassword(password)), password) << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Hundreds, PasswordCipherLengths, testing::Range<std::size_t>(0, kMaxStoredPasswordLength + 1, 100),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return "From" + std::to_string(info.param == 0 ? 1 : info.param);
                         });

TEST(PasswordCipher, APasswordLongerThanTheFormatHoldsIsRefused) {
  ScopedSeed seed(nullptr);
  EXPECT_THROW(EncryptPassword(std::string(kMaxStoredPasswordLength + 1, 'x')), std::length_error);
}

TEST(PasswordCipher, DamagedTextsNeverFail) {
  ScopedSeed seed(nullptr);
  const std::string stored = EncryptPassword("abc");  // 003 + 8 byte groups
  EXPECT_EQ(DecryptPassword(stored + "1"), "abc");    // one or two characters after the last group
  EXPECT_EQ(DecryptPassword(stored + "12"), "abc");
  EXPECT_EQ(DecryptPassword("999" + stored.substr(3)), "abc");  // longer than the bytes: up to the first zero
  EXPECT_EQ(DecryptPassword("002" + stored.substr(3)), "ab");
  EXPECT_EQ(DecryptPassword("000"), "");  // a length group without cipher bytes
  EXPECT_EQ(DecryptPassword("005"), "");
  EXPECT_EQ(DecryptPassword("12"), "");

  // A cipher byte group counts modulo 256.
  std::string wrapped = stored;
  const int first = std::stoi(stored.substr(3, 3));
  if (first + 256 <= 999) {
    wrapped.replace(3, 3, std::to_string(first + 256));
    EXPECT_EQ(DecryptPassword(wrapped), "abc");
  }
  // Letters, signs and sheer length are read without harm.
  EXPECT_NO_THROW(DecryptPassword("0a3-12xyz..." + stored));
  EXPECT_NO_THROW(DecryptPassword(std::string(300000, '9')));
}

TEST(PasswordCipher, TheSeedComesFromTheEnvironmentElseTheBuild) {
  std::string byBuild, bySeed;
  {
    ScopedSeed seed(nullptr);
    byBuild = EncryptPassword("secret");
  }
  {
    ScopedSeed seed("not a number");
    EXPECT_EQ(EncryptPassword("secret"), byBuild);
  }
  {
    ScopedSeed seed("0x1234");
    bySeed = EncryptPassword("secret");
    EXPECT_EQ(CipherSeed(), 0x1234u);
  }
  EXPECT_NE(bySeed, byBuild);
  ScopedSeed seed("4660");  // the same seed in decimal
  EXPECT_EQ(EncryptPassword("secret"), bySeed);
  EXPECT_NE(DecryptPassword(byBuild), "secret");  // readable only with its own seed
}

TEST(PasswordCipher, TheKeyLeavesTheLibraryGeneratorAlone) {
  std::srand(5);
  const int expected = std::rand();
  std::srand(5);
  std::vector<unsigned char> key;
  MakeCipherKey(key, kCipherKeyLength);
  EXPECT_EQ(std::rand(), expected);
  ASSERT_EQ(key.size(), 47u);
  for (unsigned char byte : key) EXPECT_LE(byte, 254);
  std::vector<unsigned char> again;
  MakeCipherKey(again, kCipherKeyLength);
  EXPECT_EQ(again, key);
}

TEST(PasswordCipher, TheDecoyDependsOnlyOnTheSecond) {
  const std::string decoy = MakeDecoyPassword(1250000000);
  ASSERT_EQ(decoy.size(), 7u);
  for (char c : decoy) {
    EXPECT_GE(c, '0');
    EXPECT_LE(c, 'y');
  }
  EXPECT_EQ(MakeDecoyPassword(1250000000), decoy);
  EXPECT_NE(MakeDecoyPassword(1250000001), decoy);
}

}  // namespace
