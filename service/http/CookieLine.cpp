/*
 * Splits one cookie-file line by cutting its first six tab-ended fields in order and leaving the
 * remainder, tabs included, as the value.
 */
#include "service/http/CookieLine.h"

namespace jubo {

std::optional<CookieLine> SplitCookieLine(std::string_view line) {
  CookieLine cookie;
  for (std::string_view* field :
       {&cookie.domain, &cookie.subdomains, &cookie.path, &cookie.secure, &cookie.expiry, &cookie.name}) {
    const std::size_t tab = line.find('\t');
    // With fewer than six tabs, nothing is returned, not even partly filled fields.
    if (tab == std::string_view::npos) return std::nullopt;
    *field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  cookie.value = line;
  return cookie;
}

}  // namespace jubo
