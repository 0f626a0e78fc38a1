#pragma once
// One entry of the diary summary lists: recent comments on the own diaries, diaries the user
// commented on, friends' newest diaries.
#include <string>

#include "service/text/DateTime.h"

namespace jubo {

struct DiarySummary {
  bool operator==(const DiarySummary&) const = default;

  DateTime date{0, 1, 1, 0, 0};
  int diaryId = -1;
  std::wstring nickname;  // as the page's HTML has it
  int ownerId = -1;
  std::wstring title;  // as the page's HTML has it
  int commentCount = 0;
};

}  // namespace jubo
