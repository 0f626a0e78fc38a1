// The diary summary lists and the own diary list on fixtures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "service/pages/DiarySummaryReaders.h"
#include "service/pages/MyDiaryListReader.h"
#include "tests/service/UnreachableService.h"
#include "tests/service/pages/PageStream.h"

using jubo::DateTime;
using jubo::DiaryItem;
using jubo::DiarySummary;
using testing_pages::CrlfPage;
using testing_pages::StreamOfPage;

namespace jubo {

// Declared in namespace jubo so gtest finds it by argument-dependent lookup; it prints date text,
// diaryId/ownerId, title, nickname and count, so failures on whole lists are readable.
void PrintTo(const DiarySummary& d, std::ostream* os) {
  *os << "{" << testing::PrintToString(d.date.ToText()) << " " << d.diaryId << "/" << d.ownerId << " "
      << testing::PrintToString(d.title) << " " << testing::PrintToString(d.nickname) << " " << d.commentCount << "}";
}

}  // namespace jubo

namespace {

// The date the summary parsers leave on an entry that has no date line before it.
const DateTime kNoDate{0, 1, 1, 0, 0};

// For example, Date(L"2010年08月07日", L"10:05") gives <dt>2010年08月07日&nbsp;10:05</dt>, which the
// parsers turn into {2010, 8, 7, 10, 5}.
std::wstring Date(const std::wstring& day, const std::wstring& time) {
  return L"<dt>" + day + L"&nbsp;" + time + L"</dt>";
}
// Opens an entry with its id and owner_id; the title and the closing "</a>&nbsp;(nickname)</dd>"
// follow on the same line or a later one.
std::wstring Link(int id, int owner) {
  return L"<dd><a href=\"view_diary.pl?id=" + std::to_wstring(id) + L"&owner_id=" + std::to_wstring(owner) + L"\">";
}

// Arguments follow DiarySummary's field order (date, id, nickname, owner, title, count); count
// defaults to 0.
DiarySummary Summary(DateTime date, int id, std::wstring nickname, int owner, std::wstring title, int count = 0) {
  return DiarySummary{date, id, std::move(nickname), owner, std::move(title), count};
}

using Parser = std::function<void(jubo::CLineStream&, std::vector<DiarySummary>&)>;

// The lines are joined into a CRLF page, and list is the exact result expected.
struct SummaryCase {
  const char* name;
  Parser parse;
  std::vector<std::wstring> lines;
  std::vector<DiarySummary> list;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class DiarySummaries : public testing::TestWithParam<SummaryCase> {};

TEST_P(DiarySummaries, EachEntryTakesTheDateBeforeIt) {
  const SummaryCase& c = GetParam();
  // The stale entry must be gone afterwards, so every parser replaces the list instead of
  // appending to it.
  std::vector<DiarySummary> list{Summary(kNoDate, 1, L"old", 1, L"old")};
  c.parse(*StreamOfPage(CrlfPage(c.lines)), list);
  EXPECT_EQ(list, c.list);
}

// Each parser reads only between its start and end markers. Entries after the end marker (ids 13
// and 23 below) never appear, and without a start marker nothing is read.
const std::wstring kComments = L"<!--[ListCommentArea]-->";
const std::wstring kCommentsEnd = L"<!--/[ListCommentArea]-->";
const std::wstring kCommented = L"<!--[NewCommentArea]-->";
const std::wstring kCommentedEnd = L"<!--/[NewCommentArea]-->";
const std::wstring kFriends = L"<!--[NewFriendDiaryArea]-->";
const std::wstring kFriendsEnd = L"<!--/[NewFriendDiaryArea]-->";

// Traced cases: a closing line with no link gives id -1, owner -1 and an empty title. A link with
// no close ("頭だけ") is dropped when the next link starts a new entry. A trailing "(14)" is cut from
// the title while the count 15 comes from comment_count, and a link without comment_count is
// skipped. In the friends list the date before entry 31 does not reach entry 33.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DiarySummaries,
    testing::Values(
        SummaryCase{
            "CommentsOneLineAndSplit",
            jubo::ParseCommentList,
            {kComments, Date(L"2010年08月07日", L"10:05"), Link(11, 5) + L"日記①</a>&nbsp;(はなこ)</dd>",
             Date(L"2010年08月06日", L"23:59"), Link(12, 5) + L"長い &amp; 題", L"  ……</a>&nbsp;(じろう (2))</dd>",
             kCommentsEnd, Date(L"2010年01月01日", L"00:00"), Link(13, 5) + L"後</a>&nbsp;(あと)</dd>"},
            {Summary({2010, 8, 7, 10, 5}, 11, L"はなこ", 5, L"日記①"),
             Summary({2010, 8, 6, 23, 59}, 12, L"じろう (2)", 5, L"長い &amp; 題")}},
        SummaryCase{"CommentsWithoutDatesOrHead",
                    jubo::ParseCommentList,
                    {kComments, Link(11, 5) + L"一</a>&nbsp;(a)</dd>", L"x</a>&nbsp;(b)</dd>", Link(12, 5) + L"頭だけ",
                     Link(13, 6) + L"三</a>&nbsp;(c)</dd>", Date(L"2010年08月07日", L"10:05")},
                    {Summary(kNoDate, 11, L"a", 5, L"一"), Summary(kNoDate, -1, L"b", -1, L""),
                     Summary(kNoDate, 13, L"c", 6, L"三")}},
        SummaryCase{"CommentsWithoutStartMarker", jubo::ParseCommentList, {Link(11, 5) + L"一</a>&nbsp;(a)</dd>"}, {}},
        SummaryCase{
            "CommentedDiariesTakeTheLinksCount",
            jubo::ParseDiaryResList,
            {kCommented, Date(L"2010年08月07日", L"10:05"),
             L"<dd><a href=\"view_diary.pl?id=21&owner_id=6&comment_count=15\">第(2)回(14)</a>&nbsp;(さとう)</dd>",
             L"<dd><a href=\"view_diary.pl?id=22&owner_id=6\">数なし</a>&nbsp;(さとう)</dd>", kCommentedEnd,
             L"<dd><a href=\"view_diary.pl?id=23&owner_id=6&comment_count=1\">後(1)</a>&nbsp;(x)</dd>"},
            {Summary({2010, 8, 7, 10, 5}, 21, L"さとう", 6, L"第(2)回", 15)}},
        SummaryCase{"FriendsDiariesWithAPlainBlank",
                    jubo::ParseNewFriendDiaryList,
                    {kFriends, Date(L"2010年08月07日", L"10:05"), Link(31, 7) + L"夏休み</a> (ゆき～)</dd>",
                     Link(32, 7) + L"nbsp</a>&nbsp;(ゆき)</dd>", Link(33, 8) + L"二つ目</a> (じろう)", kFriendsEnd},
                    {Summary({2010, 8, 7, 10, 5}, 31, L"ゆき～", 7, L"夏休み"),
                     Summary(kNoDate, 33, L"じろう", 8, L"二つ目")}}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

// With LF ends and with CRLF ends the title is the rest of the link line, "題", with no CR. The
// following line supplies only the nickname, and the second parse into the same list again yields
// one entry.
TEST(DiarySummaries, ASplitTitleEndsWithItsLineNotWithTheLinesCr) {
  std::vector<DiarySummary> list;
  std::wstring lf;
  for (const std::wstring& line : {kComments, Link(12, 5) + L"題", std::wstring(L" </a>&nbsp;(a)</dd>")})
    lf += line + L"\n";
  jubo::ParseCommentList(*StreamOfPage(lf), list);
  const std::vector<DiarySummary> expected{Summary(kNoDate, 12, L"a", 5, L"題")};
  EXPECT_EQ(list, expected);
  jubo::ParseCommentList(*StreamOfPage(CrlfPage({kComments, Link(12, 5) + L"題", L" </a>&nbsp;(a)</dd>"})), list);
  EXPECT_EQ(list, expected);
}

// While the UnreachableService lives, each read must throw a const char* and leave the caller's
// one-entry list unchanged.
TEST(DiarySummaries, AFailedReadKeepsTheList) {
  const testing_pages::UnreachableService unreachable;
  const jubo::CAccount account("a@b", "pw");
  for (auto read : {jubo::ReadCommentList, jubo::ReadDiaryResList, jubo::ReadNewFriendDiaryList}) {
    std::vector<DiarySummary> list{Summary(kNoDate, 1, L"a", 2, L"b")};
    EXPECT_THROW(read(account, list), const char*);
    EXPECT_EQ(list.size(), 1u);
  }
}

const std::wstring kMain = L"<!--[BodyMainAreaMain]-->";
const std::wstring kMainEnd = L"<!--/[BodyMainAreaMain]-->";

// A title line under owner 100 followed by its edit link; the entry's id and title come from here.
std::wstring Title(int id, const std::wstring& title) {
  const std::wstring n = std::to_wstring(id);
  return L"<dt><a href=\"view_diary.pl?id=" + n + L"&owner_id=100\">" + title +
         L"</a><span><a href=\"edit_diary.pl?id=" + n + L"\">編集する</a></span></dt>";
}
// The line that completes an entry. The count is read inside full-width parentheses, and ownId
// takes this owner_id: in the first case the last comment line has owner 101, which gives 101.
std::wstring Comments(int id, int owner, int count) {
  return L"<li><a href=\"view_diary.pl?id=" + std::to_wstring(id) + L"&owner_id=" + std::to_wstring(owner) +
         L"#comment\">コメント（" + std::to_wstring(count) + L"）</a></li>";
}

struct OwnListCase {
  const char* name;
  std::vector<std::wstring> lines;
  std::vector<DiaryItem> items;
  bool hasNext;
  int ownId;
};

void PrintTo(const OwnListCase& c, std::ostream* os) { *os << c.name; }

class OwnDiaryList : public testing::TestWithParam<OwnListCase> {};

// The stale item, the true flag and ownId 9 all have to be overwritten, even where the case
// expects no items, false and 0.
TEST_P(OwnDiaryList, EntriesCompleteAtTheirCommentLine) {
  const OwnListCase& c = GetParam();
  std::vector<DiaryItem> items{{L"old", 1, 1, 1, 1, 1, 1, 1}};
  bool hasNext = true;
  int ownId = 9;
  jubo::ParseMyDiaryList(*StreamOfPage(CrlfPage(c.lines)), items, hasNext, ownId);
  EXPECT_EQ(items, c.items);
  EXPECT_EQ(hasNext, c.hasNext);
  EXPECT_EQ(ownId, c.ownId);
}

// An entry is pushed at its comment line, so a lone comment line gives {"", 41, 1, 0, ...} and the
// title and date after the last one are lost. The next-page link counts only when unquoted and
// before the end marker.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OwnDiaryList,
    testing::Values(
        OwnListCase{"TwoEntriesAndNextPage",
                    {kMain, Title(41, L"今日の①出来事"), L"<dd>2010年08月07日10:05</dd>", Comments(41, 100, 3),
                     Title(42, L"&lt;題&gt;"), L"<dd>2009年12月31日23:59</dd>", Comments(42, 101, 0),
                     L"<a href=list_diary.pl?page=7>次を表示</a>", kMainEnd},
                    {{L"今日の①出来事", 41, 3, 2010, 8, 7, 10, 5}, {L"&lt;題&gt;", 42, 0, 2009, 12, 31, 23, 59}},
                    true,
                    101},
        OwnListCase{"CommentLineAloneAndLinesAfterTheLast",
                    {kMain, Comments(41, 100, 1), Title(42, L"残り"), L"<dd>2010年08月07日10:05</dd>"},
                    {{L"", 41, 1, 0, 0, 0, 0, 0}},
                    false,
                    100},
        OwnListCase{
            "EndMarkerBeforeNextLink", {kMain, kMainEnd, L"<a href=list_diary.pl?page=2>次を表示</a>"}, {}, false, 0},
        OwnListCase{"NoStartMarker", {Title(41, L"a"), Comments(41, 100, 1)}, {}, false, 0},
        OwnListCase{
            "QuotedNextLinkIsNotTheLink", {kMain, L"<a href=\"list_diary.pl?page=2\">次を表示</a>"}, {}, false, 0}),
    [](const testing::TestParamInfo<OwnListCase>& info) { return std::string(info.param.name); });

}  // namespace
