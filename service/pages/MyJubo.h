#pragma once
// One friend (or, in the visitor log, one visitor) as a user id and a name, and the cached
// friend list that the settings store keeps.
#include <compare>
#include <string>
#include <vector>

namespace jubo {

struct MyJubo {
  MyJubo() = default;
  MyJubo(int userId, std::wstring nickname) : userId(userId), nickname(std::move(nickname)) {}

  // Equal and ordered by the user id alone, whatever the names.
  bool operator==(const MyJubo& other) const noexcept { return userId == other.userId; }
  std::strong_ordering operator<=>(const MyJubo& other) const noexcept { return userId <=> other.userId; }

  int userId = 0;
  std::wstring nickname;  // as the page has it; character references are kept
};

struct CMyJubos {
  std::vector<MyJubo> items;  // in the order read or loaded
};

}  // namespace jubo
