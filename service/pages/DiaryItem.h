#pragma once
// One entry of the own diary list. Every date field defaults to 0, month and day too.
#include <string>

namespace jubo {

struct DiaryItem {
  bool operator==(const DiaryItem&) const = default;

  std::wstring title;  // as the page's HTML has it
  int diaryId = 0;
  int commentCount = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

}  // namespace jubo
