#pragma once
// The visitor page's content: the total access count and the visits, newest first as listed.
#include <string>
#include <vector>

namespace jubo {

struct FootprintUser {
  std::wstring name;  // as the page's HTML has it; character references are kept
  int userId = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

struct FootprintList {
  int totalAccesses = 0;
  std::vector<FootprintUser> visits;
};

}  // namespace jubo
