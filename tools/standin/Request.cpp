/*
 * Answers the lookups on a received request: headers by case-insensitive name, cookies split out
 * of the Cookie header, and form or query fields decoded anew from the raw text on every call.
 */
#include "tools/standin/Request.h"

#include "tools/standin/FormDecoding.h"
#include "tools/standin/TextCodec.h"

#include <strings.h>

namespace standin {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first, so strncasecmp never reads past the shorter name.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string Request::Header(std::string_view name) const {
  for (const auto& [headerName, value] : headers) {
    if (SameName(headerName, name)) return value;
  }
  return {};
}

bool Request::HasHeader(std::string_view name) const {
  for (const auto& header : headers) {
    if (SameName(header.first, name)) return true;
  }
  return false;
}

std::string Request::Cookie(std::string_view name) const {
  std::string_view cookies;
  // The header is kept in a named string so the view over it stays valid through the loop.
  const std::string header = Header("Cookie");
  cookies = header;
  while (!cookies.empty()) {
    const auto end = cookies.find(';');
    const std::string_view pair = Trim(cookies.substr(0, end));
    const auto equals = pair.find('=');
    // Cookie names match case-sensitively and pairs without '=' are skipped; with "a=1;
    // BF_SESSION=xyz", the name BF_SESSION gives "xyz".
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) return std::string(pair.substr(equals + 1));
    if (end == std::string_view::npos) break;
    cookies.remove_prefix(end + 1);
  }
  return {};
}

std::string Request::FormValue(std::string_view name) const {
  std::string value;
  FindField(DecodeForm(body), name, value);
  return value;
}

std::string Request::QueryValue(std::string_view name) const {
  std::string value;
  FindField(DecodeForm(query), name, value);
  return value;
}

bool Request::FormText(std::string_view name, std::string& utf8) const {
  std::string bytes;
  // True only when the field exists and its bytes convert; when the field is absent the conversion
  // is not tried and utf8 is left alone.
  return FindField(DecodeForm(body), name, bytes) && EucJpToUtf8(bytes, utf8);
}

}  // namespace standin
