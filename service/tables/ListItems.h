#pragma once
// Rows for a list view, as the visitor log queries produce them: the view's window adds them
// to its widget. Each row carries the user id as its data, the id as its caption and the
// other columns as sub-items.
#include <cstdint>
#include <string>
#include <vector>

namespace jubo {

struct ListItem {
  std::int32_t data = 0;
  std::wstring caption;
  std::vector<std::wstring> subItems;

  bool operator==(const ListItem&) const = default;
};

using ListItems = std::vector<ListItem>;

}  // namespace jubo
