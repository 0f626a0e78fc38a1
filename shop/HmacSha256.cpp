/*
 * Computes HMAC-SHA256 in two SHA-256 passes. The key, padded to one 64-byte block, is XORed with
 * 0x36 and hashed ahead of the data, then XORed with 0x5c and hashed ahead of that inner digest.
 */
#include "shop/HmacSha256.h"

#include "shop/Sha256.h"

#include <cstring>

namespace {
constexpr unsigned kBlockSize = 64;
}

void HmacSha256(const std::uint8_t* key, unsigned keyLength, const std::uint8_t* data, int dataLength,
                std::uint8_t* out, unsigned outLength) {
  if (outLength < kSha256DigestSize) return;

  std::uint8_t paddedKey[kBlockSize] = {};
  Sha256Context context;
  // A key longer than the block is replaced by its 32-byte digest, so bytes 32 to 63 of the padded
  // key stay zero.
  if (keyLength > kBlockSize) {
    Sha256Init(context);
    Sha256Update(context, key, keyLength);
    Sha256Final(context, paddedKey);
  } else if (keyLength > 0) {
    std::memcpy(paddedKey, key, keyLength);
  }

  std::uint8_t pad[kBlockSize];
  std::uint8_t inner[kSha256DigestSize];
  for (unsigned i = 0; i < kBlockSize; ++i) pad[i] = paddedKey[i] ^ 0x36;
  Sha256Init(context);
  Sha256Update(context, pad, kBlockSize);
  if (dataLength > 0) Sha256Update(context, data, static_cast<unsigned>(dataLength));
  Sha256Final(context, inner);

  for (unsigned i = 0; i < kBlockSize; ++i) pad[i] = paddedKey[i] ^ 0x5c;
  // Zeroing all outLength bytes before the digest fills the first 32 leaves every byte beyond them
  // zero.
  std::memset(out, 0, outLength);
  Sha256Init(context);
  Sha256Update(context, pad, kBlockSize);
  Sha256Update(context, inner, kSha256DigestSize);
  Sha256Final(context, out);
}
