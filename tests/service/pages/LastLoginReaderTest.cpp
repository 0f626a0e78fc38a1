// The favourite users' last logins on fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/pages/LastLoginReader.h"
#include "tests/service/UnreachableService.h"
#include "tests/service/pages/PageStream.h"

using jubo::LastLoginTime;
using testing_pages::CrlfPage;
using testing_pages::StreamOfPage;

namespace {

// Only this exact heading starts the list. The HeadingWithAnotherBlank case shows that a
// full-width space before the count does not.
const std::wstring kHeading = L"<h3>お気に入りユーザー一覧 (12件)</h3>";
// A line holding only this link sets hasNext. On an entry line it is read as part of that entry
// instead.
const std::wstring kNext = L"<a href=\"list_bookmark.pl?page=2&kind=friend\">次を表示</a>";

// Builds one entry line: the id comes from show_friend.pl, the name sits between the link and its
// closing tag, and the login text is in brackets inside the nested span.
std::wstring Entry(int id, const std::wstring& name, const std::wstring& login) {
  return L"<li><a href=\"show_friend.pl?id=" + std::to_wstring(id) + L"\" class=\"name\">" + name +
         L"</a><span>&nbsp;<span>(" + login + L")</span></span></li>";
}

struct LastLoginCase {
  const char* name;
  std::vector<std::wstring> lines;
  std::vector<LastLoginTime> users;
  bool hasNext;
};

void PrintTo(const LastLoginCase& c, std::ostream* os) { *os << c.name; }

class LastLogins : public testing::TestWithParam<LastLoginCase> {};

// users starts with a stale entry and every case expects it gone, so the parse replaces the list
// rather than appending.
TEST_P(LastLogins, EntriesAfterTheHeading) {
  const LastLoginCase& c = GetParam();
  std::vector<LastLoginTime> users{{1, L"old", L"old"}};
  bool hasNext = false;
  jubo::ParseLastLoginTimes(*StreamOfPage(CrlfPage(c.lines)), users, hasNext);
  EXPECT_EQ(users, c.users);
  EXPECT_EQ(hasNext, c.hasNext);
}

// Names are kept as written, entities and brackets included. Only login texts ending in 以内 or 以上
// are taken, so 昨日 drops its entry. Two entries on one line become a single entry whose name runs
// from the first link to the last login bracket.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LastLogins,
    testing::Values(LastLoginCase{"EntriesAndNextLink",
                                  {kHeading, Entry(2001, L"はなこ&amp;", L"1時間以内"), kNext,
                                   Entry(2002, L"(じろう)", L"3日以上")},
                                  {{2001, L"はなこ&amp;", L"1時間以内"}, {2002, L"(じろう)", L"3日以上"}},
                                  true},
                    LastLoginCase{"NoHeading", {Entry(2001, L"はなこ", L"1時間以内"), kNext}, {}, false},
                    LastLoginCase{"EntriesBeforeTheHeading",
                                  {Entry(2001, L"まえ", L"1時間以内"), kHeading, Entry(2002, L"あと", L"24時間以内")},
                                  {{2002, L"あと", L"24時間以内"}},
                                  false},
                    LastLoginCase{"HeadingWithAnotherBlank",
                                  {L"<h3>お気に入りユーザー一覧　(12件)</h3>", Entry(1, L"a", L"1時間以内")},
                                  {},
                                  false},
                    LastLoginCase{"OnlyWithinOrOver",
                                  {kHeading, Entry(1, L"a", L"昨日"), Entry(2, L"b", L"3日以上")},
                                  {{2, L"b", L"3日以上"}},
                                  false},
                    LastLoginCase{"NextLinkOnAnEntryLineIsTheEntry",
                                  {kHeading, Entry(1, L"a", L"1時間以内") + kNext},
                                  {{1, L"a", L"1時間以内"}},
                                  false},
                    LastLoginCase{
                        "TwoEntriesOnOneLine",
                        {kHeading, Entry(1, L"a", L"1時間以内") + Entry(2, L"b", L"3日以上")},
                        {{1,
                          L"a</a><span>&nbsp;<span>(1時間以内)</span></span></li><li><a href=\"show_friend.pl?id=2\" "
                          L"class=\"name\">b",
                          L"3日以上"}},
                        false}),
    [](const testing::TestParamInfo<LastLoginCase>& info) { return std::string(info.param.name); });

// The failed read throws a C string, sets hasNext to false and leaves the earlier list untouched.
TEST(LastLogins, AFailedReadClearsTheFlagAndKeepsTheList) {
  const testing_pages::UnreachableService unreachable;
  std::vector<LastLoginTime> users{{1, L"a", L"1時間以内"}};
  bool hasNext = true;
  EXPECT_THROW(jubo::ReadLastLoginTimes(jubo::CAccount("a@b", "pw"), users, 2, hasNext), const char*);
  EXPECT_FALSE(hasNext);
  EXPECT_EQ(users, (std::vector<LastLoginTime>{{1, L"a", L"1時間以内"}}));
}

}  // namespace
