#pragma once
// The stand-in account's data as the readers give it back: UTF-8 texts as wide text, as the
// pages write them, and the times of its items.
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "tools/standin/PageText.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_pages {

inline std::wstring W(const std::string& utf8) {
  std::wstring text;
  EXPECT_TRUE(platform::DecodeCodePage(platform::kCodePageUtf8, utf8, text));
  return text;
}

// A text of the account as the page writes it: the readers keep character references.
inline std::wstring AsPage(const std::string& utf8) { return W(standin::EscapeHtml(utf8)); }

inline platform::LocalTime At(int year, int month, int day, int hour, int minute) {
  platform::LocalTime time;
  time.year = year;
  time.month = month;
  time.day = day;
  time.hour = hour;
  time.minute = minute;
  return time;
}

}  // namespace testing_pages
