// The log browser's queries over one fixture database: the date and count views under the
// three filters, the first and last ids, the highest count and the distinct visitors.
#include "service/tables/FootprintQueries.h"
#include "service/tables/FootprintTable.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using jubo::DateTime;
using jubo::ListItems;
namespace Footprint = jubo::FootprintTable;

namespace {

// Run without and with the log's indexes, which must change no result.
class FootprintQueries : public testsupport::DatabaseTest, public testing::WithParamInterface<bool> {
 protected:
  // Each test builds the log by hand. When the parameter is true, FootprintTable::Create then adds
  // its indexes to the table that already exists, so both runs query the same rows.
  void SetUp() override {
    DatabaseTest::SetUp();
    Run(L"CREATE TABLE jubo_footprint ( id text primary key, user_id integer not null, date_time text not null);");
    Run(L"CREATE TABLE jubo_user_list ( user_id integer primary key, nickname text);");
    Run(L"CREATE TABLE jubo_users ( user_id integer primary key, nickname text);");
    // 3 is a friend under another name than the visitor page's; 5 a friend who never came;
    // 6 a visitor without a name row.
    Run(L"INSERT INTO jubo_user_list VALUES (1, 'あい'), (2, 'べー'), (3, 'しー'), (4, 'でぃ');");
    Run(L"INSERT INTO jubo_users VALUES (3, 'シー'), (4, 'でぃ'), (5, 'ごー');");
    // Eleven visits: user 1 twice, users 2 and 3 once each, user 4 three times and user 6 four
    // times. The 02/29 23:59 visit lies one minute before the start of the date view.
    for (const auto& [time, user] : std::vector<std::pair<std::wstring, int>>{
             {L"2008/03/01 00:00", 1}, {L"2008/03/02 00:00", 1}, {L"2008/02/29 23:59", 2}, {L"2008/03/01 12:00", 3},
             {L"2008/03/01 09:00", 4}, {L"2008/03/01 10:00", 4}, {L"2008/03/03 08:00", 4}, {L"2008/03/01 11:00", 6},
             {L"2008/03/01 11:01", 6}, {L"2008/03/01 11:02", 6}, {L"2008/03/01 11:03", 6}}) {
      const std::wstring id = std::to_wstring(user);
      // Each id is the time and the user id joined by a space, the form Store writes, for example
      // "2008/03/01 09:00 4".
      Run(L"INSERT INTO jubo_footprint VALUES ('" + time + L" " + id + L"', " + id + L", '" + time + L"');");
    }
    if (GetParam()) {
      jubo::CDatabaseConnection connection;
      jubo::FootprintTable::Create(connection);
      // SQLite's own index for the primary key has a null sql, so the count of 2 covers only the
      // indexes Create added.
      EXPECT_EQ(Rows(L"SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='jubo_footprint' AND sql IS NOT NULL;"),
                std::vector<std::wstring>{L"2"});
    }
  }

  // Each row as "caption|name|last column".
  static std::vector<std::wstring> Texts(const ListItems& items) {
    std::vector<std::wstring> texts;
    for (const jubo::ListItem& item : items) {
      std::wstring text = item.caption;
      for (const std::wstring& sub : item.subItems) text += L"|" + sub;
      // Every item's data is the user id and its caption is that same id as text. This is checked
      // for each row of each view.
      EXPECT_EQ(std::to_wstring(item.data), item.caption);
      texts.push_back(text);
    }
    return texts;
  }

  static std::vector<std::wstring> Sorted(std::vector<std::wstring> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }
};

TEST_P(FootprintQueries, DateViewTakesTheRangeFromItsStartToBeforeItsEndNewestFirst) {
  const DateTime from(2008, 3, 1, 0, 0);
  const DateTime to(2008, 3, 2, 0, 0);
  // The range takes user 1's visit at 00:00 but not the one at 03/02 00:00, nor user 2's visit a
  // minute before the start. Visitor 6 drops out of every filter because jubo_user_list has no row
  // for that user.
  const std::pair<std::uint8_t, std::vector<std::wstring>> cases[] = {
      {Footprint::kAllVisitors,
       {L"3|しー|2008/03/01 12:00", L"4|でぃ|2008/03/01 10:00", L"4|でぃ|2008/03/01 09:00", L"1|あい|2008/03/01 00:00"}},
      {Footprint::kFriendsOnly, {L"3|シー|2008/03/01 12:00", L"4|でぃ|2008/03/01 10:00", L"4|でぃ|2008/03/01 09:00"}},
      // A friend's row goes only where it is the same row: the other name keeps 3 listed.
      {Footprint::kNotFriends, {L"3|しー|2008/03/01 12:00", L"1|あい|2008/03/01 00:00"}},
      {3, {}},
  };
  // A filter value of 3 matches none of the named filters and gives an empty list.
  for (const auto& [filter, expected] : cases) {
    SCOPED_TRACE(filter);
    ListItems items;
    Footprint::ListByDate(from, to, filter, items);
    EXPECT_EQ(Texts(items), expected);
  }
}

TEST_P(FootprintQueries, CountViewTakesVisitorsWithinBothBounds) {
  struct Case {
    int lowest;
    int highest;
    std::uint8_t filter;
    std::vector<std::wstring> expected;  // sorted: the view has no order of its own
  };
  // Visit counts over the whole log are 1:2, 2:1, 3:1, 4:3 and 6:4. Both bounds count, so 1..1
  // gives users 2 and 3, and 2..10 gives users 1 and 4, with 6 left out for lack of a name row.
  const Case cases[] = {
      {1, 1, Footprint::kAllVisitors, {L"2|べー|1", L"3|しー|1"}},
      {2, 10, Footprint::kAllVisitors, {L"1|あい|2", L"4|でぃ|3"}},
      {1, 10, Footprint::kFriendsOnly, {L"3|シー|1", L"4|でぃ|3"}},
      {1, 10, Footprint::kNotFriends, {L"1|あい|2", L"2|べー|1", L"3|しー|1"}},
      {11, 100, Footprint::kAllVisitors, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lowest << ".." << c.highest << " filter " << int(c.filter));
    ListItems items;
    Footprint::ListByCount(c.lowest, c.highest, c.filter, items);
    EXPECT_EQ(Sorted(Texts(items)), c.expected);
  }
}

TEST_P(FootprintQueries, RowsFollowThoseTheViewHeld) {
  // A row the list already held stays at its head, and the view adds its rows after it.
  ListItems items{{77, L"77", {L"earlier", L"row"}}};
  Footprint::ListByDate(DateTime(2008, 3, 3, 0, 0), DateTime(2008, 3, 4, 0, 0), Footprint::kAllVisitors, items);
  EXPECT_EQ(Texts(items), (std::vector<std::wstring>{L"77|earlier|row", L"4|でぃ|2008/03/03 08:00"}));
}

TEST_P(FootprintQueries, FirstAndLastIdsAndTheHighestCountCoverUnnamedVisitors) {
  std::wstring oldest = L"x";
  std::wstring newest = L"x";
  std::int32_t most = -1;
  Footprint::GetOldestId(oldest);
  Footprint::GetNewestId(newest);
  Footprint::GetMaxVisitCount(most);
  EXPECT_EQ(oldest, L"2008/02/29 23:59 2");
  EXPECT_EQ(newest, L"2008/03/03 08:00 4");
  EXPECT_EQ(most, 4);  // visitor 6, who has no name row

  // On an empty log both ids come back empty and the count comes back zero, replacing the x and -1
  // set above.
  Run(L"DELETE FROM jubo_footprint;");
  Footprint::GetOldestId(oldest);
  Footprint::GetNewestId(newest);
  Footprint::GetMaxVisitCount(most);
  EXPECT_EQ(oldest, L"");
  EXPECT_EQ(newest, L"");
  EXPECT_EQ(most, 0);
}

TEST_P(FootprintQueries, VisitorsAreDistinctPairsByDescendingId) {
  // Each visitor appears once however often they came, highest id first. Friends take their names
  // from jubo_users, so user 3 shows as シー there and as しー in the other views.
  const std::pair<std::uint8_t, std::vector<std::wstring>> cases[] = {
      {Footprint::kAllVisitors, {L"4|でぃ", L"3|しー", L"2|べー", L"1|あい"}},
      {Footprint::kFriendsOnly, {L"4|でぃ", L"3|シー"}},
      {Footprint::kNotFriends, {L"3|しー", L"2|べー", L"1|あい"}},
      {7, {}},
  };
  for (const auto& [filter, expected] : cases) {
    SCOPED_TRACE(filter);
    // Unlike the list views, ReadVisitors discards what the vector held, so the 99 entry never
    // appears in the answer.
    std::vector<jubo::MyJubo> visitors{{99, L"earlier"}};
    Footprint::ReadVisitors(visitors, filter);
    std::vector<std::wstring> texts;
    for (const auto& v : visitors) texts.push_back(std::to_wstring(v.userId) + L"|" + v.nickname);
    EXPECT_EQ(texts, expected);
  }
}

TEST_P(FootprintQueries, NamesTablesMissingGiveNoRowsAndCreateNothing) {
  Run(L"DROP TABLE jubo_users;");
  ListItems items;
  // With jubo_users gone, even the unfiltered views give no rows, and none of the three calls
  // creates that table again.
  Footprint::ListByDate(DateTime(2000, 1, 1, 0, 0), DateTime(2100, 1, 1, 0, 0), Footprint::kAllVisitors, items);
  Footprint::ListByCount(1, 100, Footprint::kAllVisitors, items);
  std::vector<jubo::MyJubo> visitors;
  Footprint::ReadVisitors(visitors, Footprint::kAllVisitors);
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(visitors.empty());
  EXPECT_FALSE(HasTable(L"jubo_users"));

  Run(L"DROP TABLE jubo_footprint;");
  std::int32_t most = -1;
  // Without the log itself the highest count is 0, not the -1 set before, and the table is not
  // created.
  Footprint::GetMaxVisitCount(most);
  EXPECT_EQ(most, 0);
  EXPECT_FALSE(HasTable(L"jubo_footprint"));
}

// Each test runs twice, named Plain and Indexed after the parameter.
INSTANTIATE_TEST_SUITE_P(Indexes, FootprintQueries, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Indexed" : "Plain"; });

}  // namespace
