/*
 * Tests how ParseFootprints reads a visitor page: first the total access count, then the visit
 * rows after it, each placed in a year taken from a FixedClock because a row shows only month and
 * day. A second parse must replace the first result, and a failed ReadFootprints must leave the
 * list as it was. Visits are flattened into tuples so that a whole list can be compared in one
 * EXPECT_EQ.
 */
#include "service/pages/FootprintReader.h"

#include "tests/service/FixedClock.h"
#include "tests/service/pages/PageStream.h"
#include "tests/service/UnreachableService.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using jubo::FootprintList;
using jubo::ParseFootprints;
using testing_pages::CrlfPage;
using testing_pages::FixedClock;
using testing_pages::ReadFixture;
using testing_pages::StreamOfBytes;
using testing_pages::StreamOfPage;

namespace {

// name, user id, year, month, day, hour, minute
using VisitFields = std::tuple<std::wstring, int, int, int, int, int, int>;

std::vector<VisitFields> Fields(const FootprintList& list) {
  std::vector<VisitFields> fields;
  for (const auto& v : list.visits) fields.emplace_back(v.name, v.userId, v.year, v.month, v.day, v.hour, v.minute);
  return fields;
}

FootprintList Parse(const std::string& bytes) {
  FootprintList list;
  ParseFootprints(*StreamOfBytes(bytes), list);
  return list;
}

FootprintList ParseLines(const std::vector<std::wstring>& lines) {
  FootprintList list;
  ParseFootprints(*StreamOfPage(CrlfPage(lines)), list);
  return list;
}

// The shown date has no year, for example "08月09日 10:05"; the year comes from the clock.
std::wstring Visit(const std::wstring& date, int id, const std::wstring& name) {
  return L"<li><span class=\"date\">" + date + L"</span><span class=\"name\"><a href=\"show_friend.pl?id=" +
         std::to_wstring(id) + L"\">" + name + L"</a></span></li>";
}

// Ideographic spaces around a full-width colon: the only form of the total line that starts the
// visits.
const std::wstring kTotal = L"<p>総アクセス数　：　<strong>98765</strong></p>";

class VisitorPageFixture : public testing::TestWithParam<const char*> {};

TEST_P(VisitorPageFixture, ReadsTotalAndVisits) {
  FixedClock clock(2010, 8, 9);
  // The LF and CRLF fixtures must give identical results, with names kept as written, entities
  // included.
  const FootprintList list = Parse(ReadFixture(GetParam()));
  EXPECT_EQ(list.totalAccesses, 98765);
  EXPECT_EQ(Fields(list), (std::vector<VisitFields>{
                              {L"はなこ", 501, 2010, 8, 9, 10, 5},
                              {L"㈱ジュボ広報①", 502, 2010, 8, 1, 23, 59},
                              {L"ゆき～&amp;～", 503, 2009, 12, 31, 0, 0},
                          }));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, VisitorPageFixture, testing::Values("show_log_lf.html", "show_log_crlf.html"));

struct TotalCase {
  const char* name;
  std::wstring totalLine;
  int total;
  std::size_t visits;
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

class VisitorTotalLine : public testing::TestWithParam<TotalCase> {};

TEST_P(VisitorTotalLine, OnlyTheExactLineStartsTheVisits) {
  FixedClock clock(2010, 8, 9);
  const TotalCase& c = GetParam();
  const FootprintList list = ParseLines({c.totalLine, Visit(L"08月09日 10:05", 501, L"はなこ")});
  EXPECT_EQ(list.totalAccesses, c.total);
  EXPECT_EQ(list.visits.size(), c.visits);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, VisitorTotalLine,
    testing::Values(TotalCase{"IdeographicBlanksFullWidthColon", kTotal, 98765, 1},
                    TotalCase{"AsciiBlanks", L"<p>総アクセス数 ： <strong>98765</strong></p>", 0, 0},
                    TotalCase{"AsciiColon", L"<p>総アクセス数　:　<strong>98765</strong></p>", 0, 0},
                    TotalCase{"LongNumberClamped", L"<p>総アクセス数　：　<strong>99999999999999999999</strong></p>",
                              2147483647, 1}),
    [](const testing::TestParamInfo<TotalCase>& info) { return std::string(info.param.name); });

TEST(VisitorPage, VisitsBeforeTheTotalLineAreIgnored) {
  FixedClock clock(2010, 8, 9);
  const FootprintList list =
      ParseLines({Visit(L"08月09日 11:00", 600, L"まえ"), kTotal, Visit(L"08月09日 10:05", 501, L"はなこ")});
  EXPECT_EQ(Fields(list), (std::vector<VisitFields>{{L"はなこ", 501, 2010, 8, 9, 10, 5}}));
}

struct YearCase {
  int nowYear, nowMonth, nowDay;
  std::wstring shown;
  int year;
};

void PrintTo(const YearCase& c, std::ostream* os) {
  *os << c.nowYear << "-" << c.nowMonth << "-" << c.nowDay << " shows " << testing::PrintToString(c.shown);
}

class VisitorYear : public testing::TestWithParam<YearCase> {};

// The year is the clock's year, or one less when the shown month is later than the current month.
// At 2010-08-09, "09月01日" gives 2009 but "07月31日" and "08月01日" give 2010; at 2010-01-01, "12月31日"
// gives 2009.
TEST_P(VisitorYear, LaterMonthThanNowIsLastYear) {
  const YearCase& c = GetParam();
  FixedClock clock(c.nowYear, c.nowMonth, c.nowDay, 0, 5);
  const FootprintList list = ParseLines({kTotal, Visit(c.shown, 501, L"はなこ")});
  ASSERT_EQ(list.visits.size(), 1u);
  EXPECT_EQ(list.visits[0].year, c.year);
}

INSTANTIATE_TEST_SUITE_P(Table, VisitorYear,
                         testing::Values(YearCase{2010, 1, 1, L"12月31日 23:59", 2009},
                                         YearCase{2010, 1, 1, L"01月01日 00:00", 2010},
                                         YearCase{2010, 8, 9, L"08月01日 09:00", 2010},
                                         YearCase{2010, 8, 9, L"07月31日 09:00", 2010},
                                         YearCase{2010, 8, 9, L"09月01日 09:00", 2009}),
                         [](const testing::TestParamInfo<YearCase>& info) {
                           // Several cases share a month, so the index keeps the names unique.
                           return "Now" + std::to_string(info.param.nowMonth) + "_" + std::to_string(info.index);
                         });

// Parsing the same page twice leaves 3 visits, not 6; a page with no total line then resets the
// total to 0 and clears the visits.
TEST(VisitorPage, SecondParseReplacesTheFirst) {
  FixedClock clock(2010, 8, 9);
  FootprintList list;
  ParseFootprints(*StreamOfBytes(ReadFixture("show_log_crlf.html")), list);
  ParseFootprints(*StreamOfBytes(ReadFixture("show_log_crlf.html")), list);
  EXPECT_EQ(list.visits.size(), 3u);

  ParseFootprints(*StreamOfPage(CrlfPage({Visit(L"08月09日 11:00", 600, L"まえ")})), list);
  EXPECT_EQ(list.totalAccesses, 0);
  EXPECT_TRUE(list.visits.empty());
}

TEST(VisitorPage, AFailedReadLeavesTheList) {
  const testing_pages::UnreachableService unreachable;
  FootprintList list;
  list.totalAccesses = 5;
  list.visits.emplace_back().userId = 9;
  EXPECT_THROW(jubo::ReadFootprints(jubo::CAccount("user@example.com", "secret"), list), const char*);
  EXPECT_EQ(list.totalAccesses, 5);
  ASSERT_EQ(list.visits.size(), 1u);
  EXPECT_EQ(list.visits[0].userId, 9);
}

}  // namespace
