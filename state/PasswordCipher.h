#pragma once
// The stored form of the login password (the settings file's Account/Number): Blowfish
// under a key built from a fixed seed, written as groups of three decimal digits, the
// first the password's length in bytes, then one per cipher byte. Beside it the file
// holds a decoy (Account/Password) that nothing reads.
//
// The seed is the build's value unless the environment sets JUBO_CIPHER_SEED (decimal or
// 0x hex, 32 bits); a file can be read only with the seed it was written with.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

constexpr int kCipherKeyLength = 47;
constexpr int kDecoyPasswordLength = 7;
constexpr std::size_t kMaxStoredPasswordLength = 999;  // the length group has three digits
constexpr const char* kPasswordTooLong = "パスワードが長すぎるため保存できません（999バイトまで）。";

std::uint32_t CipherSeed();

// length bytes of 0 to 254 from our own generator, seeded with CipherSeed() on every call
// (no generator that other code uses is touched).
void MakeCipherKey(std::vector<unsigned char>& key, int length);

// The stored text of password; "" for an empty password. Throws std::length_error for a
// password longer than kMaxStoredPasswordLength bytes, which the format cannot hold.
std::string EncryptPassword(std::string_view password);

// The password of a stored text; never fails: a damaged text gives whatever its bytes
// decipher to, cut at the first zero byte. A length group without cipher bytes is empty.
std::string DecryptPassword(std::string_view stored);

// Seven characters from '0' to 'y', chosen by the second given.
std::string MakeDecoyPassword(std::time_t now);
std::string MakeDecoyPassword();
