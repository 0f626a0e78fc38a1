#pragma once
// One request as the stand-in received it; the request log keeps these.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

struct Request {
  std::string method;
  std::string target;  // the path with its query, as sent
  std::string path;
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
  std::string body;                                           // raw bytes
  std::size_t contentLength = 0;
  bool bodyRead = false;  // false when the connection was dropped before the body
  std::size_t connection = 0;  // the connection it came on: 1 for the site's first, and so on

  // The first header of that name (case-insensitive); empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // A cookie of the Cookie header; empty when absent.
  std::string Cookie(std::string_view name) const;
  // A field of the form body or of the query, decoded to bytes; empty when absent.
  std::string FormValue(std::string_view name) const;
  std::string QueryValue(std::string_view name) const;
  // A form field decoded from EUC-JP to UTF-8; false when absent or not EUC-JP.
  bool FormText(std::string_view name, std::string& utf8) const;
};

}  // namespace standin
