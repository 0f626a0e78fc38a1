// The demo account of jubo-standin as the client reads it, and the ticker that moves it on.
#include "service/pages/DiarySummaryReaders.h"
#include "service/pages/FootprintReader.h"
#include "service/pages/HomeReader.h"
#include "service/pages/InboxListReader.h"
#include "service/pages/LastLoginReader.h"
#include "service/pages/MessageReader.h"
#include "service/pages/MyDiaryListReader.h"
#include "service/pages/ProfileReader.h"
#include "service/pages/NewTopicListReader.h"
#include "service/pages/TopicBBSListReader.h"
#include "tests/service/FixedClock.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/DemoAccount.h"
#include "tools/standin/Ticker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using testsupport::SiteTest;

namespace {

// What the client reads of one state of the demo account. posts gathers every page of the
// new-topic list.
struct Snapshot {
  jubo::CHomeInfo home;
  jubo::FootprintList visitors;
  std::vector<jubo::DetailTopic> posts;  // every page
};

// ReadNewTopicList moves page forward until it becomes 0. The loop stops there or after 20 reads,
// and the final check fails if the list did not end within those 20 pages.
Snapshot ReadAll(const jubo::CAccount& account) {
  Snapshot snapshot;
  jubo::ReadHome(account, snapshot.home);
  jubo::ReadFootprints(account, snapshot.visitors);
  int page = 1;
  for (int pages = 0; page != 0 && pages < 20; ++pages) jubo::ReadNewTopicList(account, snapshot.posts, page);
  EXPECT_EQ(page, 0);
  return snapshot;
}

// Returns -1 when the id is absent, so "count + 1" then expects 0 for a diary that had no entry
// before.
int CommentCountOf(const std::vector<jubo::NewDiaryComment>& diaries, int id) {
  const auto found = std::find_if(diaries.begin(), diaries.end(), [id](const auto& d) { return d.id == id; });
  return found == diaries.end() ? -1 : found->commentCount;
}

// The clock is fixed at 00:30, so the seed's history crosses into the previous day and year.
TEST_F(SiteTest, DemoAccountGainsADiaryACommentAVisitorAndAPostAtEveryStep) {
  const testing_pages::FixedClock clock(2010, 1, 3, 0, 30);  // the seed reaches back over midnight and the year
  site.WithModel(standin::SeedDemoAccount);
  const jubo::CAccount account(testsupport::kEmail, testsupport::kPassword);

  const Snapshot before = ReadAll(account);
  ASSERT_FALSE(before.home.diaries.empty());
  ASSERT_FALSE(before.home.diaryComments.empty());
  ASSERT_FALSE(before.home.communityLogs.empty());
  ASSERT_FALSE(before.visitors.visits.empty());
  EXPECT_TRUE(before.home.premium);
  EXPECT_TRUE(std::any_of(before.visitors.visits.begin(), before.visitors.visits.end(),
                          [](const auto& v) { return v.year == 2009 && v.month == 11; }));
  std::vector<jubo::TopicSummary> topics;
  jubo::ReadTopicBBSList(account, topics, before.posts.front().communityId);
  ASSERT_FALSE(topics.empty());
  // Topic bodies keep their CR LF line breaks.
  EXPECT_NE(topics.front().body.find(L"\r\n"), std::wstring::npos);

  // One step of the demo account. The checks below compare the state before and after it.
  site.WithModel(standin::AdvanceDemoAccount);
  const Snapshot after = ReadAll(account);

  const jubo::NewDiary& diary = after.home.diaries.front();
  // The newest diary is dated the clock's day and has an id that none of the earlier diaries had.
  EXPECT_EQ(std::make_pair(diary.date.month, diary.date.day), std::make_pair(1, 3));
  EXPECT_TRUE(std::none_of(before.home.diaries.begin(), before.home.diaries.end(),
                           [&diary](const auto& d) { return d.id == diary.id; }));

  const jubo::NewDiaryComment& commented = after.home.diaryComments.front();
  EXPECT_EQ(commented.commentCount, CommentCountOf(before.home.diaryComments, commented.id) + 1);

  // The step adds one access and one visit, listed first and stamped with the clock's time.
  EXPECT_EQ(after.visitors.totalAccesses, before.visitors.totalAccesses + 1);
  ASSERT_EQ(after.visitors.visits.size(), before.visitors.visits.size() + 1);
  const jubo::FootprintUser& visit = after.visitors.visits.front();
  EXPECT_EQ(std::make_tuple(visit.year, visit.month, visit.day, visit.hour, visit.minute),
            std::make_tuple(2010, 1, 3, 0, 30));

  // The new post goes in front, and the earlier posts follow unchanged and in the same order, so
  // nothing else in the list moved.
  ASSERT_EQ(after.posts.size(), before.posts.size() + 1);
  EXPECT_EQ(after.posts.front().date, jubo::DateTime(2010, 1, 3, 0, 30));
  EXPECT_TRUE(std::equal(before.posts.begin(), before.posts.end(), after.posts.begin() + 1));
}

TEST_F(SiteTest, DemoAccountGainsAMessageAndACommentOnItsNewestDiaryAtEveryStep) {
  const testing_pages::FixedClock clock(2010, 1, 3, 0, 30);
  site.WithModel(standin::SeedDemoAccount);
  const jubo::CAccount account(testsupport::kEmail, testsupport::kPassword);

  jubo::JuboProfile profile;
  profile.userId = site.WithModel([](standin::Model& model) { return model.userId; });
  jubo::ReadMyProfile(account, profile);
  EXPECT_EQ(profile.jobCode, 1);
  EXPECT_FALSE(profile.hobbyCodes.empty());
  std::vector<jubo::LastLoginTime> favourites;
  bool more = false;
  jubo::ReadLastLoginTimes(account, favourites, 1, more);
  EXPECT_FALSE(favourites.empty());
  jubo::DiaryList diaries;
  jubo::ReadMyDiaryList(account, diaries, 1);
  ASSERT_FALSE(diaries.items.empty());

  std::vector<jubo::MessageListItem> inbox;
  jubo::ReadInboxMessageList(account, inbox, 1, more);
  std::vector<std::wstring> unopened;
  jubo::ReadNewMessageList(account, unopened);
  jubo::CHomeInfo home;
  jubo::ReadHome(account, home);
  // The home page's count of new messages equals the length of the unopened list.
  EXPECT_EQ(static_cast<std::size_t>(home.newMessageCount), unopened.size());
  std::vector<jubo::DiarySummary> comments;
  jubo::ReadCommentList(account, comments);

  site.WithModel(standin::AdvanceDemoAccount);
  std::vector<jubo::MessageListItem> inboxAfter;
  jubo::ReadInboxMessageList(account, inboxAfter, 1, more);
  ASSERT_EQ(inboxAfter.size(), inbox.size() + 1);
  EXPECT_EQ(inboxAfter.front().state, 1);  // unopened
  jubo::ReceiveMessage message;
  // The wide message id is narrowed to a request id one character at a time.
  jubo::ReadMessage(account, std::string(inboxAfter.front().messageId.begin(), inboxAfter.front().messageId.end()),
                    message);
  EXPECT_EQ(message.subject, inboxAfter.front().subject);
  EXPECT_EQ(std::make_tuple(message.year, message.month, message.day, message.hour, message.minute),
            std::make_tuple(2010, 1, 3, 0, 30));

  std::vector<jubo::DiarySummary> commentsAfter;
  jubo::ReadCommentList(account, commentsAfter);
  ASSERT_EQ(commentsAfter.size(), comments.size() + 1);
  // The new comment is on the newest diary from the list read before the step.
  EXPECT_EQ(commentsAfter.front().diaryId, diaries.items.front().diaryId);
  EXPECT_EQ(commentsAfter.front().date, jubo::DateTime(2010, 1, 3, 0, 30));

  // The message just read is opened now: one unopened more than before the step, less the one read.
  std::vector<std::wstring> unopenedAfter;
  jubo::ReadNewMessageList(account, unopenedAfter);
  // With n unopened before, the step adds one (n + 1) and reading it opens it again, which leaves
  // n.
  EXPECT_EQ(unopenedAfter.size(), unopened.size());
  jubo::ReadHome(account, home);
  EXPECT_EQ(static_cast<std::size_t>(home.newMessageCount), unopenedAfter.size());
}

TEST(Ticker, StopEndsAPauseAtOnce) {
  bool ran = false;
  // With an hour-long interval the task could not run before the stop unless the pause were
  // skipped.
  standin::Ticker ticker(std::chrono::hours(1), [&ran] { ran = true; });
  ticker.Stop();  // would wait the hour if the pause ignored the stop
  EXPECT_FALSE(ran);
}

// The recording sleeper returns at once and only records each pause, so three runs arrive within
// the 10 s real wait.
TEST(Ticker, RunsTheTaskAfterEveryPauseOfTheInterval) {
  testsupport::RecordingSleeper sleeper;
  platform::ISleeper* const previous = platform::SetSleeper(&sleeper);
  std::mutex mutex;
  std::condition_variable ran;
  int runs = 0;
  {
    standin::Ticker ticker(std::chrono::minutes(3), [&] {
      std::lock_guard lock(mutex);
      ++runs;
      ran.notify_all();
    });
    std::unique_lock lock(mutex);
    EXPECT_TRUE(ran.wait_for(lock, std::chrono::seconds(10), [&] { return runs >= 3; }));
  }
  platform::SetSleeper(previous);
  const auto pauses = sleeper.Pauses();
  ASSERT_GE(pauses.size(), 3u);
  // Every recorded pause equals the three-minute interval the ticker was given.
  EXPECT_TRUE(std::all_of(pauses.begin(), pauses.end(), [](auto pause) { return pause == std::chrono::minutes(3); }));
}

}  // namespace
