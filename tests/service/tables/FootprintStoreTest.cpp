// Storing reads of the visitor page: one row per visitor and minute, the visitors' names, the
// friends' changed names, and new visits reported only once they are committed.
#include "service/tables/FootprintTable.h"
#include "service/tables/UserTable.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using jubo::FootprintList;
using jubo::FootprintUser;

namespace {

// Builds one visit as the visitor page reads it, dated 2008/03/day at the given hour and minute.
FootprintUser Visit(int userId, const wchar_t* name, int hour, int minute, int day = 1) {
  FootprintUser visit;
  visit.name = name;
  visit.userId = userId;
  visit.year = 2008;
  visit.month = 3;
  visit.day = day;
  visit.hour = hour;
  visit.minute = minute;
  return visit;
}

std::vector<int> UserIds(const FootprintList& list) {
  std::vector<int> ids;
  for (const FootprintUser& visit : list.visits) ids.push_back(visit.userId);
  return ids;
}

class FootprintStore : public testsupport::DatabaseTest {
 protected:
  // Stores the read and returns what it reported new.
  FootprintList Store(const FootprintList& read, bool expectStored = true) {
    FootprintList found;
    // Store's return says whether the read was stored. Whatever it returns, the list it fills
    // carries the read's totalAccesses, which each call here checks.
    EXPECT_EQ(jubo::FootprintTable::Store(read, &found), expectStored);
    EXPECT_EQ(found.totalAccesses, read.totalAccesses);
    return found;
  }

  std::vector<std::wstring> Log() const {
    return Rows(L"SELECT id, user_id, date_time FROM jubo_footprint ORDER BY id;");
  }
};

TEST_F(FootprintStore, EachVisitIsStoredOnceAndReportedOnce) {
  // User 12345 visits at 09:05 and 09:06, and user 7 at 09:05. That gives three rows, each with an
  // id made of the minute and the user id.
  const FootprintList read{500, {Visit(12345, L"はなこ", 9, 5), Visit(7, L"ゆき", 9, 5), Visit(12345, L"はなこ", 9, 6)}};
  EXPECT_EQ(UserIds(Store(read)), (std::vector<int>{12345, 7, 12345}));
  EXPECT_EQ(Log(), (std::vector<std::wstring>{L"2008/03/01 09:05 12345|12345|2008/03/01 09:05",
                                              L"2008/03/01 09:05 7|7|2008/03/01 09:05",
                                              L"2008/03/01 09:06 12345|12345|2008/03/01 09:06"}));
  // Stored a second time, the same read finds every row already present. It reports nothing new
  // and adds no rows.
  EXPECT_TRUE(Store(read).visits.empty());
  EXPECT_EQ(Log().size(), 3u);
}

TEST_F(FootprintStore, SameVisitorTwiceInOneMinuteIsOneVisit) {
  // Both entries make the id "2008/03/01 09:05 7", so the second is neither stored nor reported.
  const FootprintList read{2, {Visit(7, L"ゆき", 9, 5), Visit(7, L"ゆき", 9, 5)}};
  EXPECT_EQ(UserIds(Store(read)), std::vector<int>{7});
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(FootprintStore, NewVisitsFollowThoseTheListHeld) {
  // The list already holds a visit by user 1, and Store appends user 7 after it instead of
  // replacing it.
  FootprintList found{0, {Visit(1, L"old", 8, 0)}};
  ASSERT_TRUE(jubo::FootprintTable::Store({3, {Visit(7, L"ゆき", 9, 5)}}, &found));
  EXPECT_EQ(UserIds(found), (std::vector<int>{1, 7}));
  // Without a list the same rows are stored.
  EXPECT_TRUE(jubo::FootprintTable::Store({3, {Visit(8, L"x", 9, 5)}}, nullptr));
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(FootprintStore, EmptyReadMakesTheVisitorTablesButNotTheFriends) {
  // Even with no visits, Store creates the visitor names table and the log, but not the friends'
  // table.
  EXPECT_TRUE(Store({42, {}}).visits.empty());
  EXPECT_TRUE(HasTable(L"jubo_user_list"));
  EXPECT_TRUE(HasTable(L"jubo_footprint"));
  EXPECT_FALSE(HasTable(L"jubo_users"));
}

TEST_F(FootprintStore, LogMadeBeforeTheIndexesGetsThemAtItsNextStore) {
  // The log created here has no indexes, and a single Store adds both, named after their columns.
  Run(L"CREATE TABLE jubo_footprint ( id text primary key, user_id integer not null, date_time text not null);");
  Store({1, {Visit(7, L"ゆき", 9, 5)}});
  EXPECT_EQ(Rows(L"SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name;"),
            (std::vector<std::wstring>{L"jubo_footprint_date_time", L"jubo_footprint_user_id"}));
}

TEST_F(FootprintStore, RenamesReachTheVisitorNamesAndAFriendsRowOnly) {
  // User 12345 is stored as a friend first, so a rename must reach both name tables. User 7 is
  // only a visitor.
  jubo::UserTable::StoreAll({{{12345, L"はなこ"}}});
  Store({2, {Visit(12345, L"はなこ", 9, 5), Visit(7, L"ゆき", 9, 5)}});
  Store({2, {Visit(12345, L"はなこ♪", 10, 0), Visit(7, L"Yuki", 10, 0)}});
  Store({2, {Visit(7, L"yuki", 10, 1)}});  // a change of letter case is a change
  // Each visitor keeps one row holding the last name read. User 7 went from ゆき to Yuki and then to
  // yuki.
  EXPECT_EQ(Rows(L"SELECT user_id, nickname FROM jubo_user_list ORDER BY user_id;"),
            (std::vector<std::wstring>{L"7|yuki", L"12345|はなこ♪"}));
  // The friends' table gets user 12345's new name but no row for user 7, who was never in it.
  EXPECT_EQ(Rows(L"SELECT user_id, nickname FROM jubo_users;"), std::vector<std::wstring>{L"12345|はなこ♪"});
}

TEST_F(FootprintStore, LockHeldDuringTheStoreReportsNothingAndStoresNothing) {
  Store({1, {Visit(1, L"a", 8, 0)}});
  const FootprintList read{3, {Visit(12345, L"はなこ", 9, 5), Visit(7, L"ゆき", 9, 5)}};
  // A held write lock stops Store from writing, and a held read transaction stops its commit. In
  // both cases Store returns false and reports nothing.
  for (const Hold hold : {Hold::Write, Hold::Read}) {
    const auto holder = HoldLock(hold);
    EXPECT_TRUE(Store(read, false).visits.empty());
  }
  // After both failed attempts, only the first Store's row and its one name are left.
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(Rows(L"SELECT count(*) FROM jubo_user_list;"), std::vector<std::wstring>{L"1"});

  // The next read of the page finds the visits new.
  EXPECT_EQ(UserIds(Store(read)), (std::vector<int>{12345, 7}));
}

// CollectVisitors needs no database. It replaces what the vector held and merges only neighbouring
// visits by the same user, keeping the first name of each run, so the users 1, 1, 2, 1 give a,
// then 2, then a3.
TEST(CollectVisitors, RunsOfOneVisitorBecomeOne) {
  const FootprintList read{0, {Visit(1, L"a", 9, 0), Visit(1, L"a2", 8, 0), Visit(2, L"b", 7, 0), Visit(1, L"a3", 6, 0)}};
  std::vector<jubo::MyJubo> visitors{{99, L"old"}};
  jubo::FootprintTable::CollectVisitors(read, visitors);
  ASSERT_EQ(visitors.size(), 3u);
  EXPECT_EQ(visitors[0].nickname, L"a");
  EXPECT_EQ(visitors[1].userId, 2);
  EXPECT_EQ(visitors[2].nickname, L"a3");
}

}  // namespace
