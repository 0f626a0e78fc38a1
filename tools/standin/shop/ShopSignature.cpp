#include "tools/standin/shop/ShopSignature.h"

#include "tools/standin/FormDecoding.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace standin {
namespace {

std::string CanonicalQuery(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> parameters;
  std::size_t start = 0;
  // Empty pairs, such as one after a trailing "&", are skipped, and the Signature parameter is
  // dropped so the signature never covers itself.
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    std::string name = ShopPercentDecode(pair.substr(0, equals));
    std::string value = equals == std::string::npos ? std::string() : ShopPercentDecode(pair.substr(equals + 1));
    if (!pair.empty() && name != "Signature") parameters.emplace_back(std::move(name), std::move(value));
    start = end + 1;
  }
  // Decoded names compare byte by byte, so "AWSAccessKeyId" sorts before "AssociateTag" because
  // 'W' is below 's'; the stable sort keeps repeated names in query order.
  std::stable_sort(parameters.begin(), parameters.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string canonical;
  for (const auto& [name, value] : parameters) {
    if (!canonical.empty()) canonical += '&';
    canonical += ShopPercentEncode(name) + "=" + ShopPercentEncode(value);
  }
  return canonical;
}

}  // namespace

std::string ShopPercentEncode(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // A space becomes %20 and the UTF-8 bytes C3 A9 become %C3%A9.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

std::string ShopPercentDecode(const std::string& text) { return DecodePercentEscapes(text); }

std::string ExpectedSignature(const std::string& secret, const std::string& host, const std::string& path,
                              const std::string& query) {
  std::string lowerHost = host;
  std::transform(lowerHost.begin(), lowerHost.end(), lowerHost.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string toSign = "GET\n" + lowerHost + "\n" + path + "\n" + CanonicalQuery(query);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLength = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(toSign.data()), toSign.size(), mac, &macLength);
  // Room for the Base64 of the largest digest plus the nul EVP_EncodeBlock writes; a 32-byte
  // SHA-256 gives 44 characters ending in one "=".
  unsigned char text[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int length = EVP_EncodeBlock(text, mac, static_cast<int>(macLength));
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

}  // namespace standin
