// Shapes of the home page that the reader's result cannot show: a date line and a time-only
// line give the same month and day, and one-line and multi-line entries the same item.
#include "service/http/Session.h"
#include "tests/service/FixedClock.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/FriendDiaries.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::SiteTest;

namespace {

platform::LocalTime At(int month, int day, int hour, int minute) {
  platform::LocalTime time;
  time.year = 2010;
  time.month = month;
  time.day = day;
  time.hour = hour;
  time.minute = minute;
  return time;
}

TEST_F(SiteTest, HomePageShowsTodayByTimeAndEveryOtherEntryOverSeveralLines) {
  const testing_pages::FixedClock clock(2010, 8, 9);
  site.WithModel([](standin::Model& model) {
    model.Part<standin::FriendDiaries>().entries = {
        {1001, 2001, "はなこ", "ランチ", At(8, 9, 10, 42)},
        {1002, 2002, "じろう", "速報", At(8, 8, 9, 0)},
    };
  });
  jubo::SetServiceCookie("BF_SESSION", site.WithModel([](standin::Model& model) { return model.OpenSession(); }));

  jubo::CSession session;
  auto page = session.Get("/home.pl");
  ASSERT_NE(page, nullptr);
  const auto lines = testsupport::Lines(*page);

  for (const wchar_t* line : {L"<dt><span>10:42</span></dt>\r",
                              L"<dd><a href=\"view_diary.pl?id=1001&owner_id=2001\">ランチ</a> (はなこ)</dd>\r",
                              L"<dt><span>08月08日</span></dt>\r", L"<dd><a href=\"view_diary.pl?id=1002&owner_id=2002\">\r",
                              L"速報</a> (じろう)\r"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << testing::PrintToString(std::wstring(line));
  }
}

}  // namespace
