// The topic log's own look-up and the start-up purge, used on the main thread.
#include "service/tables/TopicLogTable.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

using jubo::DateTime;

namespace {

class TopicLog : public testsupport::DatabaseTest {};

jubo::DetailTopic Post(int topicId, int comments, DateTime date) {
  jubo::DetailTopic post;
  post.topicId = topicId;
  post.communityId = 10;
  post.commentCount = comments;
  post.date = date;
  return post;
}

TEST_F(TopicLog, TopicIsLoggedOnlyWithItsCountAndDate) {
  const auto post = Post(1, 3, DateTime(2010, 8, 9, 10, 0));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(post));  // and the table is made
  EXPECT_TRUE(HasTable(L"jubo_topic_logs"));
  ASSERT_TRUE(jubo::TopicLogTable::Store({post}, DateTime(2010, 8, 9, 10, 5)));
  EXPECT_TRUE(jubo::TopicLogTable::IsLogged(post));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(Post(1, 4, DateTime(2010, 8, 9, 10, 0))));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(Post(1, 3, DateTime(2010, 8, 9, 10, 1))));
}

TEST_F(TopicLog, PurgeForgetsPostsDatedBeforeTheMinute) {
  EXPECT_EQ(jubo::TopicLogTable::Purge(DateTime(2008, 3, 9, 0, 0)), DateTime());  // no table: nothing happens
  EXPECT_FALSE(HasTable(L"jubo_topic_logs"));
  ASSERT_TRUE(jubo::TopicLogTable::Store(
      {Post(1, 0, DateTime(2008, 2, 29, 23, 59)), Post(2, 0, DateTime(2008, 3, 1, 0, 0))}, DateTime(2008, 3, 8, 0, 0)));
  EXPECT_EQ(jubo::TopicLogTable::Purge(DateTime(2008, 3, 9, 0, 0)), DateTime(2008, 3, 1, 0, 0));
  EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs;"), std::vector<std::wstring>{L"2"});
}

// The purge forgets a week before the last comparison or the start, whichever is earlier, and
// never less than an earlier purge forgot; the horizon it answers is the one the comparisons of
// the run leave out before.
TEST_F(TopicLog, PurgeForgetsAWeekBeforeTheLastComparisonOrTheStart) {
  struct Case {
    const char* what;
    std::vector<DateTime> starts;  // a purge at each, in turn
    DateTime horizon;              // of the last
    std::vector<std::wstring> kept;
  };
  const DateTime compared(2010, 8, 9, 10, 0);
  const Case cases[] = {
      {"ten days away", {DateTime(2010, 8, 19, 8, 0)}, DateTime(2010, 8, 2, 10, 0), {L"4"}},
      {"the clock ahead at the start", {DateTime(2011, 8, 9, 10, 0)}, DateTime(2010, 8, 2, 10, 0), {L"4"}},
      {"the clock behind at the start", {DateTime(2010, 8, 4, 8, 0)}, DateTime(2010, 7, 28, 8, 0), {L"2", L"3", L"4"}},
      {"the clock behind after a purge",
       {DateTime(2010, 8, 10, 8, 0), DateTime(2010, 7, 1, 8, 0)},
       DateTime(2010, 8, 2, 10, 0),
       {L"4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(L"DROP TABLE IF EXISTS jubo_topic_logs;");
    Run(L"DROP TABLE IF EXISTS jubo_topic_log_marks;");
    ASSERT_TRUE(jubo::TopicLogTable::Store(
        {Post(1, 0, DateTime(2010, 7, 27, 10, 0)), Post(2, 0, DateTime(2010, 7, 29, 10, 0)),
         Post(3, 0, DateTime(2010, 8, 2, 9, 59)), Post(4, 0, DateTime(2010, 8, 2, 10, 0))},
        compared));
    DateTime horizon;
    for (const DateTime& start : c.starts) horizon = jubo::TopicLogTable::Purge(start);
    EXPECT_EQ(horizon.ToText(), c.horizon.ToText());
    EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs ORDER BY topic_id;"), c.kept);
  }
}

// No comparison has completed: a first scan that never ended made the table and nothing more,
// or an older build kept the log without the time of its comparisons. Nothing is forgotten
// and nothing left out.
TEST_F(TopicLog, WithoutACompletedComparisonNothingIsForgotten) {
  Run(L"CREATE TABLE jubo_topic_logs ( topic_id integer primary key, community_id integer not null, "
      L"number_of_comment integer not null, date_time text not null);");
  EXPECT_EQ(jubo::TopicLogTable::Purge(DateTime(2010, 8, 19, 8, 0)), DateTime());
  Run(L"INSERT INTO jubo_topic_logs VALUES (1, 10, 0, '2009/01/01 00:00');");
  EXPECT_EQ(jubo::TopicLogTable::Purge(DateTime(2010, 8, 19, 8, 0)), DateTime());
  EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs;"), std::vector<std::wstring>{L"1"});
}

}  // namespace
