/*
 * Turns the login password into the settings file's stored text and back. EncryptPassword
 * enciphers with Blowfish under a key that MakeCipherKey rebuilds from CipherSeed on every call,
 * then writes a three-digit length group and one three-digit group per cipher byte;
 * DecryptPassword parses those groups, deciphers under the same key and cuts the result to the
 * recorded length. A text can therefore be read back only while CipherSeed returns the seed it was
 * written with.
 */
#include "state/PasswordCipher.h"

#include "state/BlowFish.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

#ifndef JUBO_BUILD_CIPHER_SEED
#error "JUBO_BUILD_CIPHER_SEED comes from the build (the JUBO_CIPHER_SEED cache variable)"
#endif

namespace {

// A minimal-standard generator: its sequence is fixed by the C++ standard, so the key is
// the same with every compiler and library.
using KeyGenerator = std::minstd_rand;

// A fresh key of kCipherKeyLength bytes on each call, identical for encoding and decoding as long
// as the seed is unchanged.
std::vector<unsigned char> CipherKey() {
  std::vector<unsigned char> key;
  MakeCipherKey(key, kCipherKeyLength);
  return key;
}

// The leading decimal digits of a group; a group without them reads as 0.
int GroupValue(std::string_view group) {
  // Reading stops at the first non-digit, so "12a" gives 12 and "abc" gives 0.
  int value = 0;
  for (char c : group) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::uint32_t CipherSeed() {
  constexpr std::uint32_t kBuildSeed = static_cast<std::uint32_t>(JUBO_BUILD_CIPHER_SEED);
  const char* text = std::getenv("JUBO_CIPHER_SEED");
  // A leading sign is refused before strtoull, which would otherwise accept it and wrap a negative
  // value into a large unsigned one.
  if (!text || !*text || *text == '-' || *text == '+') return kBuildSeed;
  errno = 0;
  char* end = nullptr;
  // Base 0 takes decimal or 0x hex (and a leading 0 as octal): "0x10" gives 16. Trailing text, a
  // range error or a value above 32 bits falls back to the build seed.
  const unsigned long long value = std::strtoull(text, &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return kBuildSeed;
  return static_cast<std::uint32_t>(value);
}

void MakeCipherKey(std::vector<unsigned char>& key, int length) {
  // A negative length gives an empty key. Each byte is generator() % 255, so it lies between 0 and
  // 254.
  key.assign(static_cast<std::size_t>(std::max(length, 0)), 0);
  KeyGenerator generator(CipherSeed());
  for (unsigned char& byte : key) byte = static_cast<unsigned char>(generator() % 255);
}

std::string EncryptPassword(std::string_view password) {
  if (password.empty()) return {};
  if (password.size() > kMaxStoredPasswordLength) {
    throw std::length_error(kPasswordTooLong);
  }
  const std::vector<unsigned char> key = CipherKey();
  CBlowFish cipher;
  cipher.Initialize(key.data(), static_cast<int>(key.size()));
  const int length = static_cast<int>(password.size());
  // The buffer is zero-filled to the cipher's output length so the padding after the password
  // bytes is zero.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(cipher.GetOutputLength(length)), 0);
  std::copy(password.begin(), password.end(), buffer.begin());
  const int outputLength = cipher.Encode(buffer.data(), buffer.data(), length);

  std::string stored;
  stored.reserve(3 + 3 * static_cast<std::size_t>(outputLength));
  char group[4];
  // The length group is the plain byte count: a 5-byte password starts the text with "005".
  std::snprintf(group, sizeof group, "%03d", length);
  stored += group;
  for (int i = 0; i < outputLength; ++i) {
    std::snprintf(group, sizeof group, "%03d", buffer[static_cast<std::size_t>(i)]);
    stored += group;
  }
  return stored;
}

std::string DecryptPassword(std::string_view stored) {
  const std::size_t groups = stored.size() / 3;  // one or two characters left over are ignored
  if (groups < 2) return {};
  const int length = GroupValue(stored.substr(0, 3));
  std::vector<unsigned char> buffer;
  buffer.reserve(groups + 7);
  // Each later group becomes one byte; values over 255 wrap, so "300" gives 44.
  for (std::size_t g = 1; g < groups; ++g) buffer.push_back(static_cast<unsigned char>(GroupValue(stored.substr(g * 3, 3)) % 256));
  // Padding to whole 8-byte blocks: 5 cipher groups become 8 bytes, with the last 3 zero.
  buffer.resize((buffer.size() + 7) / 8 * 8, 0);

  const std::vector<unsigned char> key = CipherKey();
  CBlowFish cipher;
  cipher.Initialize(key.data(), static_cast<int>(key.size()));
  cipher.Decode(buffer.data(), buffer.data(), static_cast<int>(buffer.size()));

  // The recorded length bounds the copy, and the first zero byte ends it earlier.
  const std::size_t end = std::min(static_cast<std::size_t>(length), buffer.size());
  std::string password;
  for (std::size_t i = 0; i < end && buffer[i] != 0; ++i) password += static_cast<char>(buffer[i]);
  return password;
}

std::string MakeDecoyPassword(std::time_t now) {
  KeyGenerator generator(static_cast<std::uint32_t>(now));
  std::string decoy;
  // 48 + (0 to 73) gives the characters '0' to 'y'; the same second always gives the same decoy.
  for (int i = 0; i < kDecoyPasswordLength; ++i) decoy += static_cast<char>(48 + generator() % 74);
  return decoy;
}

std::string MakeDecoyPassword() { return MakeDecoyPassword(std::time(nullptr)); }
