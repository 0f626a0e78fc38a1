/*
 * Builds signed search paths for the shop web service. Each builder assembles a query from the
 * access key, its parameters and a UTC timestamp. SignRequestQuery puts the method, the lower-case
 * host and the service path in front of that query, signs the text with HMAC-SHA256 under the
 * secret key, and appends the Base64 signature percent-encoded. The query is signed exactly as it
 * stands.
 */
#include "shop/SignedRequest.h"

#include "platform/CodePage.h"
#include "service/text/TextConversion.h"
#include "shop/Base64.h"
#include "shop/HmacSha256.h"
#include "shop/Sha256.h"
#include "shop/ShopSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kServicePath = "/onca/xml";
constexpr const char* kNoShopKeyText = "No shop key";
constexpr const char* kCannotEncodeWordText = "Cannot encoded word.";

// Only these characters pass through PercentEncode unchanged; every other byte, each byte of a
// UTF-8 sequence included, becomes three characters.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// The access key goes out encoded: a key as issued (letters and digits) is unchanged by it,
// and a stray '&' in the environment cannot add a parameter.
std::string AccessKeyParam(const std::string& accessKey) { return "AWSAccessKeyId=" + PercentEncode(accessKey); }

}  // namespace

std::string PercentEncode(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

std::string TimestampParam(const UtcTime& time) {
  char text[64];
  // The colons are written already encoded as %3A, so 12:05:09 appears as 12%3A05%3A09.
  std::snprintf(text, sizeof text, "Timestamp=%04d-%02d-%02dT%02d%%3A%02d%%3A%02dZ", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

void MakeTimestampParam(std::string& out) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  // gmtime_r gives UTC fields with the year counted from 1900 and the month from 0, hence the
  // additions below.
  gmtime_r(&now, &parts);
  out = TimestampParam({parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec});
}

std::string SignRequestQuery(const std::string& query) {
  const std::string secret = ShopSecretKey();
  if (secret.empty() || ShopAccessKeyId().empty()) throw kNoShopKeyText;
  // The service signs with the host in lower case, whatever case the setting has.
  std::string host = ShopServiceHost();
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string toSign = std::string("GET\n") + host + "\n" + kServicePath + "\n" + query;
  std::uint8_t mac[kSha256DigestSize];
  HmacSha256(reinterpret_cast<const std::uint8_t*>(secret.data()), static_cast<unsigned>(secret.size()),
             reinterpret_cast<const std::uint8_t*>(toSign.data()), static_cast<int>(toSign.size()), mac, sizeof mac);
  // Base64EncodedSize(32) is 4 * 11 + 1 = 45: 44 characters ending in '=', plus the terminating
  // zero.
  char signature[Base64EncodedSize(kSha256DigestSize)];
  Base64Encode(mac, kSha256DigestSize, signature);
  // Base64 text can hold '+', '/' and '=', hence the encoding.
  return std::string(kServicePath) + "?" + query + "&Signature=" + PercentEncode(signature);
}

void BuildNodeSearchRequest(std::string& path, const std::string& searchIndex, const std::string& browseNode) {
  std::string timestamp;
  MakeTimestampParam(timestamp);
  // Parameters stay in ascending order of name. searchIndex and browseNode go in unencoded, so
  // they must hold only characters that need no encoding.
  const std::string query = AccessKeyParam(ShopAccessKeyId()) + "&BrowseNode=" + browseNode +
                            "&Operation=ItemSearch&ResponseGroup=Medium&SearchIndex=" + searchIndex +
                            "&Service=AWSECommerceService&Sort=salesrank&" + timestamp + "&Version=2009-03-31";
  path = SignRequestQuery(query);
}

void BuildWordSearchRequest(std::string& path, const std::wstring& keyword) {
  std::string utf8;
  // A keyword that cannot be converted to UTF-8 throws before any timestamp is made.
  if (!UnicodeToMultiByte(utf8, keyword, platform::kCodePageUtf8)) throw kCannotEncodeWordText;
  std::string timestamp;
  MakeTimestampParam(timestamp);
  const std::string query = AccessKeyParam(ShopAccessKeyId()) + "&Keywords=" + PercentEncode(utf8) +
                            "&Operation=ItemSearch&ResponseGroup=Medium&SearchIndex=Blended"
                            "&Service=AWSECommerceService&" +
                            timestamp + "&Version=2009-01-06";
  path = SignRequestQuery(query);
}
