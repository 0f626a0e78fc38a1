#pragma once
// One favourite user with the text of their last login ("...以内" or "...以上").
#include <string>

namespace jubo {

struct LastLoginTime {
  bool operator==(const LastLoginTime&) const = default;

  int userId = 0;
  std::wstring name;       // as the page's HTML has it
  std::wstring lastLogin;  // as the page shows it
};

}  // namespace jubo
