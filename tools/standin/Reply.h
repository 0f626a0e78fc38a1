#pragma once
// What a page handler answers. The page text is UTF-8 with "\n" line ends; the site turns
// it into EUC-JP with its line ends. Raw bytes go out as they are.
#include <string>
#include <utility>
#include <vector>

namespace standin {

struct Reply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // e.g. Set-Cookie
  std::string text;                                           // UTF-8 page text
  bool raw = false;                                           // text holds the body's bytes as they are

  static Reply Page(std::string text, int status = 200) { return Reply{status, {}, std::move(text), false}; }
  static Reply Bytes(std::string bytes, int status = 200) { return Reply{status, {}, std::move(bytes), true}; }
};

}  // namespace standin
