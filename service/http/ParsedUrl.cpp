/*
 * Parses an absolute address with libcurl's URL API into its normalised text, its site (lower-case
 * scheme, host, numeric port), path and query, and compares two sites. ParseUrl fills a local
 * value and moves it into out only after every check passes, so any failure leaves out as it was.
 */
#include "service/http/ParsedUrl.h"

#include "service/http/CurlHandles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <strings.h>

namespace jubo {

bool SameSite(const UrlSite& a, const UrlSite& b) {
  // Only the host ignores case; the scheme is compared exactly, which holds because ParseUrl has
  // already lowered it.
  return a.scheme == b.scheme && strcasecmp(a.host.c_str(), b.host.c_str()) == 0 && a.port == b.port;
}

bool ParseUrl(const std::string& text, ParsedUrl& out) {
  const CurlUrl url(curl_url());
  if (!url || text.empty() || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
  ParsedUrl parsed;
  parsed.url = CurlUrlPart(url.get(), CURLUPART_URL);
  parsed.site.scheme = CurlUrlPart(url.get(), CURLUPART_SCHEME);
  std::transform(parsed.site.scheme.begin(), parsed.site.scheme.end(), parsed.site.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  parsed.site.host = CurlUrlPart(url.get(), CURLUPART_HOST);
  const std::string port = CurlUrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), parsed.site.port);
  if (parsed.url.empty() || parsed.site.scheme.empty() || parsed.site.host.empty() || error != std::errc() ||
      end != port.data() + port.size()) {
    return false;
  }
  parsed.path = CurlUrlPart(url.get(), CURLUPART_PATH);
  parsed.query = CurlUrlPart(url.get(), CURLUPART_QUERY);
  out = std::move(parsed);
  return true;
}

}  // namespace jubo
