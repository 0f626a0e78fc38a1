// The topic log's own look-up and purge, used on the main thread.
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

TEST_F(TopicLog, PurgeForgetsPostsDatedBeforeTheMinute) {
  EXPECT_FALSE(jubo::TopicLogTable::DeleteBefore(DateTime(2008, 3, 1, 0, 0)));  // no table: nothing happens
  EXPECT_FALSE(HasTable(L"jubo_topic_logs"));
  ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, DateTime(2008, 2, 29, 23, 59)), Post(2, 0, DateTime(2008, 3, 1, 0, 0))}));
  EXPECT_TRUE(jubo::TopicLogTable::DeleteBefore(DateTime(2008, 3, 1, 0, 0)));
  EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs;"), std::vector<std::wstring>{L"2"});
}

}  // namespace
