#pragma once
// The web service's check of a request signature, as the service makes it: the query's
// parameters (Signature left out) decoded, sorted by name, encoded again (RFC 3986) and
// signed with HMAC-SHA256 over "GET", the host in lower case, the path and that query. It is
// computed with OpenSSL, apart from the client's own digest code.
#include <string>

namespace standin {

// RFC 3986: letters, digits and - . _ ~ stay, every other byte is %XX (upper case).
std::string ShopPercentEncode(const std::string& bytes);
// %XX to its byte; anything else as it stands.
std::string ShopPercentDecode(const std::string& text);

// The Base64 signature of the request under the secret.
std::string ExpectedSignature(const std::string& secret, const std::string& host, const std::string& path,
                              const std::string& query);

}  // namespace standin
