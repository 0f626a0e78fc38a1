#pragma once

#include <optional>
#include <string_view>

namespace jubo {

// One line of the text cookie file (as curl lists its cookies and browsers export them):
// domain, sub-domains, path, secure, expiry and name, each followed by a tab, then the value.
struct CookieLine {
  std::string_view domain;
  std::string_view subdomains;
  std::string_view path;
  std::string_view secure;
  std::string_view expiry;
  std::string_view name;
  std::string_view value;
};

// The fields of line; none when it has fewer than the six tabs.
std::optional<CookieLine> SplitCookieLine(std::string_view line);

}  // namespace jubo
