#pragma once
// A calendar value with minute resolution. Its text form "%04d/%02d/%02d %02d:%02d" has fixed
// widths, so comparing texts as strings orders them in time; the tables rely on that. Values
// order the same way (field by field, the year first).
#include "platform/Clock.h"

#include <compare>
#include <string>

namespace jubo {

class DateTime {
 public:
  DateTime() = default;
  DateTime(int year, int month, int day, int hour, int minute)
      : year(year), month(month), day(day), hour(hour), minute(minute) {}

  std::wstring ToText() const;
  // Reads the runs of digits of any text as year, month, day, hour, minute in turn;
  // fields without a run keep 0/1/1 00:00. False when the text has no digit at all.
  bool Parse(const std::wstring& text);
  // Adds days (negative too) and normalises; 0 changes nothing.
  void AddDays(int days);
  // Carries a day outside its month into month and year; the month is taken as 1..12.
  void Normalize();
  // Year, month, day, hour and minute of a local time; seconds are dropped.
  void FromTDateTime(const platform::LocalTime& time);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  bool operator==(const DateTime&) const = default;
  auto operator<=>(const DateTime&) const = default;

  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};

}  // namespace jubo
