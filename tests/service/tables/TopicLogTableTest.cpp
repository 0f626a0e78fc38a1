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
  ASSERT_TRUE(jubo::TopicLogTable::Store({post}));
  EXPECT_TRUE(jubo::TopicLogTable::IsLogged(post));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(Post(1, 4, DateTime(2010, 8, 9, 10, 0))));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(Post(1, 3, DateTime(2010, 8, 9, 10, 1))));
}

// A start forgets the posts dated a week before the newest date of the log, by the minute,
// whatever the machine's clock says (the dates are the service's); the horizon it answers is
// the one the comparisons of the run leave out before. Nothing is forgotten where the log is
// missing or empty (a first scan that never ended made the table and nothing more).
TEST_F(TopicLog, PurgeForgetsAWeekBeforeTheNewestPostItHolds) {
  EXPECT_EQ(jubo::TopicLogTable::Purge(), DateTime());
  EXPECT_FALSE(HasTable(L"jubo_topic_logs"));
  Run(L"CREATE TABLE jubo_topic_logs ( topic_id integer primary key, community_id integer not null, "
      L"number_of_comment integer not null, date_time text not null);");
  EXPECT_EQ(jubo::TopicLogTable::Purge(), DateTime());

  ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, DateTime(2008, 2, 29, 23, 59)),
                                          Post(2, 0, DateTime(2008, 3, 1, 0, 0)),
                                          Post(3, 0, DateTime(2008, 3, 8, 0, 0))}));
  for (int start = 0; start < 2; ++start) {  // a second start forgets no more
    EXPECT_EQ(jubo::TopicLogTable::Purge().ToText(), L"2008/03/01 00:00");
    EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs ORDER BY topic_id;"), (std::vector<std::wstring>{L"2", L"3"}));
  }
}

}  // namespace
