#pragma once
// One page of the own diary list.
#include <vector>

#include "service/pages/DiaryItem.h"

namespace jubo {

struct DiaryList {
  bool operator==(const DiaryList&) const = default;

  std::vector<DiaryItem> items;  // in page order
  bool hasNext = false;
  int ownId = 0;  // the owner of the entries as their links name it; 0 when the page has none
};

}  // namespace jubo
