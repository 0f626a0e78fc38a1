#pragma once
// An absolute address as libcurl reads it, and its site: what a redirect must keep for the
// program to follow it.
#include <string>

namespace jubo {

struct UrlSite {
  std::string scheme;  // in lower case
  std::string host;    // as written, without the port
  unsigned port = 0;   // the scheme's default when the address names none
};

// The same scheme, the same host (in any case) and the same port.
bool SameSite(const UrlSite& a, const UrlSite& b);

struct ParsedUrl {
  std::string url;  // as libcurl normalised it
  UrlSite site;
  std::string path;
  std::string query;  // without its '?'
};

// False, with out untouched, for text that is no absolute address with a host.
bool ParseUrl(const std::string& text, ParsedUrl& out);

}  // namespace jubo
