// The topic comparison on a real database file: which posts count as new, that they are
// logged before the community filter, and that nothing is reported that was not logged.
#include "platform/RecordingMessageSink.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/DiffTopicListCommand.h"
#include "service/tables/TopicLogTable.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using jubo::DateTime;
using jubo::DetailTopic;

namespace {

constexpr platform::WindowHandle kOwner = 9;

DetailTopic Post(int topicId, int communityId, int comments, DateTime date = DateTime(2010, 8, 9, 10, 0)) {
  DetailTopic post;
  post.topicId = topicId;
  post.communityId = communityId;
  post.commentCount = comments;
  post.date = date;
  post.title = L"トピック" + std::to_wstring(topicId);
  return post;
}

std::vector<int> TopicIds(const std::vector<DetailTopic>& posts) {
  std::vector<int> ids;
  for (const DetailTopic& post : posts) ids.push_back(post.topicId);
  return ids;
}

class DiffTopicList : public testsupport::DatabaseTest {
 protected:
  // Runs the command and returns its result code; the new posts are in `found`.
  platform::WParam Diff(const std::vector<DetailTopic>& read, bool notifyChosenOnly = false,
                        std::vector<int> chosen = {}) {
    platform::RecordingMessageSink sink;
    const platform::ScopedMessageSink installed(sink);
    found = {Post(999, 1, 1)};  // left from an earlier check: the command starts afresh
    jubo::CDiffTopicListCommand command(kOwner, &read, &found, notifyChosenOnly, std::move(chosen));
    command.Execute();
    const auto messages = sink.Messages();
    EXPECT_EQ(messages.size(), 1u);
    if (messages.empty()) return 99;
    EXPECT_EQ(messages[0].window, kOwner);
    EXPECT_EQ(messages[0].message, jubo::kWmDiffTopicListCommand);
    EXPECT_EQ(messages[0].lParam, 0);
    return messages[0].wParam;
  }

  std::vector<std::wstring> Log() const {
    return Rows(L"SELECT topic_id, community_id, number_of_comment, date_time FROM jubo_topic_logs ORDER BY topic_id;");
  }

  std::vector<DetailTopic> found;
};

TEST_F(DiffTopicList, FirstComparisonReportsAndLogsEveryPost) {
  EXPECT_EQ(Diff({Post(1, 10, 3), Post(2, 20, 0)}), jubo::kResultSuccess);
  EXPECT_EQ(TopicIds(found), (std::vector<int>{1, 2}));
  EXPECT_EQ(Log(), (std::vector<std::wstring>{L"1|10|3|2010/08/09 10:00", L"2|20|0|2010/08/09 10:00"}));
}

TEST_F(DiffTopicList, PostIsNewUntilLoggedWithTheSameCountAndDate) {
  struct Case {
    const char* what;
    DetailTopic read;
    bool reported;
    std::wstring logged;
  };
  const Case cases[] = {
      {"unchanged", Post(1, 10, 3), false, L"1|10|3|2010/08/09 10:00"},
      {"count risen", Post(1, 10, 4), true, L"1|10|4|2010/08/09 10:00"},
      {"date changed", Post(1, 10, 3, DateTime(2010, 8, 9, 10, 1)), true, L"1|10|3|2010/08/09 10:01"},
      {"never logged", Post(2, 10, 0), true, L"2|10|0|2010/08/09 10:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(L"DROP TABLE IF EXISTS jubo_topic_logs;");
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 10, 3)}));
    EXPECT_EQ(Diff({c.read}), jubo::kResultSuccess);
    EXPECT_EQ(found.size(), c.reported ? 1u : 0u);
    const auto log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end());
  }
}

TEST_F(DiffTopicList, TopicIdLoggedUnderAnotherCommunityStaysNew) {
  ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 10, 3)}));
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(Diff({Post(1, 30, 3)}), jubo::kResultSuccess);
    EXPECT_EQ(TopicIds(found), std::vector<int>{1});
  }
  EXPECT_EQ(Log(), std::vector<std::wstring>{L"1|10|3|2010/08/09 10:00"});
}

TEST_F(DiffTopicList, ChosenCommunitiesFilterWhatIsReportedNotWhatIsLogged) {
  struct Case {
    const char* what;
    bool notifyChosenOnly;
    std::vector<int> chosen;
    std::vector<int> reported;
  };
  const Case cases[] = {
      {"filter off", false, {10}, {1, 2, 3}},
      {"filter on, communities 10 and 20", true, {10, 20}, {1, 2}},
      {"filter on, none chosen", true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(L"DROP TABLE IF EXISTS jubo_topic_logs;");
    EXPECT_EQ(Diff({Post(1, 10, 0), Post(2, 20, 0), Post(3, 30, 0)}, c.notifyChosenOnly, c.chosen),
              jubo::kResultSuccess);
    EXPECT_EQ(TopicIds(found), c.reported);
    EXPECT_EQ(Log().size(), 3u);
  }
}

// A start forgot the posts dated before its horizon, a week before the newest post, that the
// list of the last comparison that logged posts no longer showed. Found again, such a post is
// neither reported nor logged; one of the horizon's minute is compared. Without a log every post
// is new.
TEST_F(DiffTopicList, APostDatedBeforeThePurgesHorizonIsLeftOut) {
  const DateTime horizon(2010, 8, 2, 10, 0);
  EXPECT_EQ(Diff({Post(1, 10, 3, DateTime(2010, 8, 2, 9, 59)), Post(2, 10, 0, horizon),
                  Post(3, 10, 0, DateTime(2010, 8, 9, 10, 0))}),
            jubo::kResultSuccess);
  EXPECT_EQ(TopicIds(found), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(jubo::TopicLogTable::Purge(), horizon);
  EXPECT_EQ(Log().size(), 3u) << "post 1 is still listed";
  EXPECT_EQ(Diff({Post(3, 10, 1, DateTime(2010, 8, 9, 10, 0))}), jubo::kResultSuccess);
  ASSERT_EQ(jubo::TopicLogTable::Purge(), horizon);
  EXPECT_EQ(Diff({Post(1, 10, 4, DateTime(2010, 8, 2, 9, 59)), Post(2, 10, 1, horizon)}), jubo::kResultSuccess);
  EXPECT_EQ(TopicIds(found), std::vector<int>{2});
  EXPECT_EQ(Log(), (std::vector<std::wstring>{L"2|10|1|2010/08/02 10:00", L"3|10|1|2010/08/09 10:00"}));
}

TEST(CheckCommunityIds, StopAtTheFirstZeroAndAfterAThousand) {
  const std::vector<int> stored = {10, 0, 20};
  EXPECT_EQ(jubo::CDiffTopicListCommand::CollectCheckCommunityIds(
                [&](int index) { return index < 3 ? stored[index] : 0; }),
            std::vector<int>{10});
  int asked = 0;
  const auto ids = jubo::CDiffTopicListCommand::CollectCheckCommunityIds([&](int index) {
    asked = index + 1;
    return index + 1;
  });
  EXPECT_EQ(ids.size(), 1000u);
  EXPECT_EQ(asked, 1000);
}

TEST_F(DiffTopicList, MissingListMeansNothingToDo) {
  platform::RecordingMessageSink sink;
  const platform::ScopedMessageSink installed(sink);
  std::vector<DetailTopic> output{Post(1, 1, 1)};
  jubo::CDiffTopicListCommand(kOwner, nullptr, &output, false, {}).Execute();
  jubo::CDiffTopicListCommand(kOwner, &output, nullptr, false, {}).Execute();
  const auto messages = sink.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].wParam, jubo::kResultSuccess);
  EXPECT_EQ(messages[1].wParam, jubo::kResultSuccess);
  EXPECT_EQ(output.size(), 1u);
  EXPECT_FALSE(HasTable(L"jubo_topic_logs"));
}

// Another program holds a lock past the busy time-out: on the file (the log cannot be read), or
// against writers (the new posts cannot be logged). The comparison fails, not "nothing new".
TEST_F(DiffTopicList, LockHeldReportsNothingThatWasNotLogged) {
  ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 10, 3)}));
  const std::vector<DetailTopic> read = {Post(1, 10, 4), Post(2, 20, 0)};
  for (const Hold hold : {Hold::Exclusive, Hold::Write, Hold::Read}) {
    SCOPED_TRACE(static_cast<int>(hold));
    const auto holder = HoldLock(hold);
    EXPECT_EQ(Diff(read), jubo::kResultFailed);
    EXPECT_TRUE(found.empty());
  }
  EXPECT_EQ(Log(), std::vector<std::wstring>{L"1|10|3|2010/08/09 10:00"});

  // The lock is gone: the next check finds the same posts new and logs them.
  EXPECT_EQ(Diff(read), jubo::kResultSuccess);
  EXPECT_EQ(TopicIds(found), (std::vector<int>{1, 2}));
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(DiffTopicList, DatabaseThatCannotBeOpenedIsAFailure) {
  jubo::SetDatabasePath((folder / "missing/juboalert.db").wstring());
  EXPECT_EQ(Diff({Post(1, 10, 3)}), jubo::kResultFailed);
}

}  // namespace
