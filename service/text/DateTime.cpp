#include "service/text/DateTime.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

namespace jubo {

std::wstring DateTime::ToText() const {
  wchar_t text[64];
  std::swprintf(text, 64, L"%04d/%02d/%02d %02d:%02d", year, month, day, hour, minute);
  return text;
}

bool DateTime::Parse(const std::wstring& text) {
  *this = DateTime();
  int* const fields[] = {&year, &month, &day, &hour, &minute};
  std::size_t found = 0;
  long long current = 0;
  bool inRun = false;
  auto endRun = [&] {
    if (inRun && found < std::size(fields)) *fields[found] = static_cast<int>(current);
    if (inRun) ++found;
    current = 0;
    inRun = false;
  };
  for (const wchar_t c : text) {
    if (c >= L'0' && c <= L'9') {
      // A long run of digits is held at the largest value instead of overflowing.
      current = current * 10 + (c - L'0');
      if (current > INT_MAX) current = INT_MAX;
      inRun = true;
    } else {
      endRun();
    }
  }
  endRun();
  return found > 0;
}

void DateTime::AddDays(int days) {
  if (days == 0) return;
  // Held at the ends of int: a parsed day may already be as large as an int goes.
  const long long sum = static_cast<long long>(day) + days;
  day = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  Normalize();
}

namespace {

// Year and month are held at the ends of int, as AddDays holds the day: a parsed value may
// already be as large as an int goes.
int Next(int value) { return value == INT_MAX ? value : value + 1; }
int Previous(int value) { return value == INT_MIN ? value : value - 1; }

// Any 400 years of the calendar hold exactly this many days.
constexpr int kDaysIn400Years = 146097;

int DaysInYear(int year) { return DateTime::IsLeapYear(year) ? 366 : 365; }

}  // namespace

void DateTime::Normalize() {
  // Whole 400-year cycles and whole held years are skipped where month steps would come back
  // to the same month, so a day far outside its month takes a few thousand steps, not millions.
  while (day > kDaysIn400Years && year <= INT_MAX - 400) {
    day -= kDaysIn400Years;
    year += 400;
  }
  while (day < -kDaysIn400Years && year >= INT_MIN + 400) {
    day += kDaysIn400Years;
    year -= 400;
  }
  for (;;) {
    if (day > 0) {
      if (year == INT_MAX && month == 1) day = (day - 1) % DaysInYear(year) + 1;
      const int days = DaysInMonth(year, month);
      if (day <= days) return;
      day -= days;
      month = Next(month);
      if (month > 12) {
        month = 1;
        year = Next(year);
      }
    } else {
      if (year == INT_MIN && month == 12) day %= DaysInYear(year);
      month = Previous(month);
      if (month < 1) {
        month = 12;
        year = Previous(year);
      }
      day += DaysInMonth(year, month);
    }
  }
}

void DateTime::FromTDateTime(const platform::LocalTime& time) {
  year = time.year;
  month = time.month;
  day = time.day;
  hour = time.hour;
  minute = time.minute;
}

bool DateTime::IsLeapYear(int year) {
  if (year % 400 == 0) return true;
  if (year % 4 != 0 || year % 100 == 0) return false;
  return true;
}

int DateTime::DaysInMonth(int year, int month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 30;
  }
}

}  // namespace jubo
