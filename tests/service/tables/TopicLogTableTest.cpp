// The topic log's own look-up and the start-up purge, used on the main thread.
#include "service/tables/TopicLogTable.h"
#include "sqlite3plus/SqliteExceptions.h"
#include "tests/service/FixedClock.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// A start forgets the posts dated a week before the newest date of the log, by the minute; the
// horizon it answers is the one the comparisons leave out before. Nothing is forgotten where
// the log is missing or empty (a first scan that never ended made the table and nothing more).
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
    EXPECT_EQ(jubo::TopicLogTable::Purge().value_or(DateTime()).ToText(), L"2008/03/01 00:00");
    EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs ORDER BY topic_id;"), (std::vector<std::wstring>{L"2", L"3"}));
  }
}

// The dates below are minutes from 2010/08/09 12:00, back when negative.
constexpr int kDay = 1440;

DateTime At(int minutes) {
  DateTime date(2010, 8, 9, 0, 0);
  int minute = 12 * 60 + minutes % kDay;
  int days = minutes / kDay;
  if (minute < 0) {
    minute += kDay;
    --days;
  } else if (minute >= kDay) {
    minute -= kDay;
    ++days;
  }
  date.AddDays(days);
  date.hour = minute / 60;
  date.minute = minute % 60;
  return date;
}

platform::LocalTime Clock(int minutes) {
  const DateTime date = At(minutes);
  return {date.year, date.month, date.day, date.hour, date.minute};
}

struct HorizonCase {
  const char* name;
  std::vector<int> posts;  // the dates of the posts the log took
  int loggedAt;            // the clock when it took them
  int start;               // the clock at the start
  bool olderLog;           // a log from before the time it took posts was kept
  int horizon;
};

class TopicLogHorizon : public TopicLog, public testing::WithParamInterface<HorizonCase> {};

// Neither one post dated ahead nor a clock that is wrong, at the comparison or at the start,
// puts the horizon after the time the log last took posts, less the week: a post written after
// that comparison is never left out, however long the program was away.
TEST_P(TopicLogHorizon, IsAWeekBeforeTheNewestPostNotAheadOfTheTimeTheLogTookIt) {
  const HorizonCase& c = GetParam();
  {
    const testing_pages::FixedClock clock(Clock(c.loggedAt));
    std::vector<jubo::DetailTopic> posts;
    for (const int date : c.posts) posts.push_back(Post(static_cast<int>(posts.size()) + 1, 0, At(date)));
    ASSERT_TRUE(jubo::TopicLogTable::Store(posts));
  }
  if (c.olderLog) Run(L"DROP TABLE jubo_topic_log_marks;");
  const testing_pages::FixedClock clock(Clock(c.start));
  const std::optional<DateTime> horizon = jubo::TopicLogTable::Purge();
  ASSERT_TRUE(horizon);
  EXPECT_EQ(horizon->ToText(), At(c.horizon).ToText());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicLogHorizon,
    testing::Values(
        HorizonCase{"ThePostsAsTheyCame", {-60, -10 * kDay}, 0, kDay, false, -60 - 7 * kDay},
        HorizonCase{"TenDaysAway", {-60}, 0, 10 * kDay, false, -60 - 7 * kDay},
        HorizonCase{"APostDatedAYearAhead", {-60, 365 * kDay}, 0, kDay, false, -60 - 7 * kDay},
        HorizonCase{"APostDatedFiveDaysAheadAndTenDaysAway", {-60, 5 * kDay}, 0, 10 * kDay, false, -60 - 7 * kDay},
        HorizonCase{"APostDatedHoursAheadInJapansTime", {-60, 9 * 60}, 0, kDay, false, 9 * 60 - 7 * kDay},
        HorizonCase{"EveryPostDatedAhead", {30 * kDay, 31 * kDay}, 0, kDay, false, -7 * kDay},
        HorizonCase{"TheClockAYearAheadAtTheComparison", {-60}, 365 * kDay, 366 * kDay, false, -60 - 7 * kDay},
        HorizonCase{"TheClockAYearBehindAtTheComparison", {-60}, -365 * kDay, kDay, false, -372 * kDay},
        HorizonCase{"TheClockAYearAheadAtTheStart", {-60}, 0, 365 * kDay, false, -60 - 7 * kDay},
        HorizonCase{"TheClockTenDaysBehindAtTheStart", {-60}, 0, -10 * kDay, false, -17 * kDay},
        HorizonCase{"APostDatedAheadAndTheClockAYearAheadAtTheComparison", {-60, 30 * kDay}, 365 * kDay, kDay, false,
                    -60 - 7 * kDay},
        HorizonCase{"AnOlderLogTenDaysAway", {-60, 365 * kDay}, 0, 10 * kDay, true, -60 - 7 * kDay}),
    [](const testing::TestParamInfo<HorizonCase>& info) { return std::string(info.param.name); });

std::vector<int> New(const std::vector<jubo::DetailTopic>& read) {
  std::vector<jubo::DetailTopic> found;
  EXPECT_TRUE(jubo::TopicLogTable::Diff(read, found));
  std::vector<int> ids;
  for (const auto& post : found) ids.push_back(post.topicId);
  return ids;
}

// What a start forgot stays left out of the comparisons, also where a later start takes an
// earlier horizon (here the clock was a year behind when the log took its last post), so no
// post forgotten is reported again.
TEST_F(TopicLog, WhatAStartForgotStaysLeftOut) {
  {
    const testing_pages::FixedClock clock(Clock(0));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, At(-9 * kDay)), Post(2, 0, At(-60))}));
  }
  const testing_pages::FixedClock clock(Clock(kDay));
  ASSERT_EQ(jubo::TopicLogTable::Purge()->ToText(), At(-60 - 7 * kDay).ToText());
  {
    const testing_pages::FixedClock behind(Clock(-365 * kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(3, 0, At(kDay))}));
  }
  EXPECT_EQ(jubo::TopicLogTable::Purge()->ToText(), At(-372 * kDay).ToText());
  EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs ORDER BY topic_id;"), (std::vector<std::wstring>{L"2", L"3"}));
  EXPECT_EQ(jubo::TopicLogTable::LeftOutThrough(), At(-9 * kDay));
  EXPECT_EQ(New({Post(1, 0, At(-9 * kDay)), Post(2, 0, At(-60)), Post(4, 0, At(-9 * kDay + 1))}), std::vector<int>{4});
}

// A post dated a month ahead is logged; weeks later the clock is a year ahead while the log
// takes a post and at the next start, so that start's horizon lies three weeks ahead and it
// forgets every post seen. With the clock right again, a post written since is new: what the
// comparisons leave out is the dates forgotten, not the horizon.
TEST_F(TopicLog, AHorizonTakenAheadLeavesOutNoPostWrittenLater) {
  {
    const testing_pages::FixedClock clock(Clock(0));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, At(-60)), Post(2, 0, At(30 * kDay))}));
  }
  {
    const testing_pages::FixedClock ahead(Clock(366 * kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(3, 0, At(kDay))}));
  }
  {
    const testing_pages::FixedClock ahead(Clock(367 * kDay));
    ASSERT_EQ(jubo::TopicLogTable::Purge()->ToText(), At(23 * kDay).ToText());
  }
  const testing_pages::FixedClock right(Clock(2 * kDay));
  ASSERT_TRUE(jubo::TopicLogTable::Purge());
  EXPECT_EQ(jubo::TopicLogTable::LeftOutThrough(), At(kDay));
  EXPECT_EQ(New({Post(4, 0, At(2 * kDay - 60)), Post(2, 0, At(30 * kDay)), Post(3, 0, At(kDay)), Post(1, 0, At(-60))}),
            std::vector<int>{4});
}

// The first start of this build on a log an earlier build wrote. It forgot post 1 (its purge),
// logged post 2, and post 3 was written after its last comparison: only post 3 is new, whatever
// the clock or the lock at that start. The last build kept its horizon, which may have been
// taken while the clock was ahead, and never came back: it counts no further than this build's
// purge would go.
struct EarlierLogCase {
  const char* name;
  bool lastBuild;             // the marks with the last build's horizon; else none (an older build)
  std::vector<int> logged;    // the posts it left in the log: their dates
  int horizon;                // the last build's horizon
  int loggedAt;               // its clock when the log last took posts
  int start;                  // the clock at this start
  bool locked;                // another program holds the write lock at this start
};

class TopicLogOfAnEarlierBuild : public TopicLog, public testing::WithParamInterface<EarlierLogCase> {};

TEST_P(TopicLogOfAnEarlierBuild, LosesNothingAndRepeatsNothing) {
  const EarlierLogCase& c = GetParam();
  {
    const testing_pages::FixedClock clock(Clock(c.loggedAt));
    std::vector<jubo::DetailTopic> posts;
    for (const int date : c.logged) posts.push_back(Post(2 + static_cast<int>(posts.size()), 0, At(date)));
    ASSERT_TRUE(jubo::TopicLogTable::Store(posts));
  }
  if (c.lastBuild) {
    Run(L"INSERT INTO jubo_topic_log_marks (name, date_time) VALUES ('horizon', '" + At(c.horizon).ToText() + L"');");
  } else {
    Run(L"DROP TABLE jubo_topic_log_marks;");
  }
  const testing_pages::FixedClock clock(Clock(c.start));
  {
    const auto holder = c.locked ? HoldLock(Hold::Write) : nullptr;
    EXPECT_EQ(jubo::TopicLogTable::Purge().has_value(), !c.locked);
  }
  const std::vector<jubo::DetailTopic> listed = {Post(3, 0, At(12 * 60)), Post(2, 0, At(c.logged.front())),
                                                 Post(1, 0, At(-10 * kDay))};
  EXPECT_EQ(New(listed), std::vector<int>{3});
  ASSERT_TRUE(jubo::TopicLogTable::Purge());  // a later start, the lock gone
  EXPECT_EQ(New(listed), std::vector<int>{3});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicLogOfAnEarlierBuild,
    testing::Values(
        EarlierLogCase{"OlderBuild", false, {-60}, 0, 0, kDay, false},
        EarlierLogCase{"OlderBuildWhileAnotherProgramHoldsTheLock", false, {-60}, 0, 0, kDay, true},
        EarlierLogCase{"OlderBuildTheClockTenDaysBehind", false, {-60}, 0, 0, -10 * kDay, false},
        EarlierLogCase{"OlderBuildTheClockAYearAhead", false, {-60}, 0, 0, 365 * kDay, false},
        EarlierLogCase{"LastBuild", true, {-60}, -60 - 7 * kDay, 0, kDay, false},
        EarlierLogCase{"LastBuildWhileAnotherProgramHoldsTheLock", true, {-60}, -60 - 7 * kDay, 0, kDay, true},
        EarlierLogCase{"LastBuildWhoseHorizonWasTakenAhead", true, {30 * kDay}, 23 * kDay, 366 * kDay, kDay, false}),
    [](const testing::TestParamInfo<EarlierLogCase>& info) { return std::string(info.param.name); });

// Another program makes and drops a table while the comparisons run (as the first store of a
// table made on first use does, or VACUUM): no comparison reports the logged post, or the one
// a start forgot, as new. One that cannot read the log says so, and reports nothing.
TEST_F(TopicLog, AComparisonIsTheSameWhileAnotherProgramChangesTheSchema) {
  {
    const testing_pages::FixedClock clock(Clock(0));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, At(-10 * kDay)), Post(2, 0, At(-60))}));
  }
  {
    const testing_pages::FixedClock clock(Clock(kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Purge());  // forgets post 1
  }
  std::atomic<bool> stop{false};
  std::thread other([&] {
    sqlite3plus::SqliteConnection connection(path, std::chrono::seconds(2));
    while (!stop) {
      try {
        connection.prepare(L"CREATE TABLE scratch (x integer);")->execute();
        connection.prepare(L"DROP TABLE scratch;")->execute();
      } catch (const sqlite3plus::QueryException&) {
      }
    }
  });
  const std::vector<jubo::DetailTopic> listed = {Post(3, 0, At(60)), Post(2, 0, At(-60)), Post(1, 0, At(-10 * kDay))};
  int answered = 0;
  std::vector<std::vector<int>> wrong;
  for (int comparison = 0; comparison < 30; ++comparison) {
    std::vector<jubo::DetailTopic> found;
    if (!jubo::TopicLogTable::Diff(listed, found)) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ++answered;
    std::vector<int> ids;
    for (const auto& post : found) ids.push_back(post.topicId);
    if (ids != std::vector<int>{3}) wrong.push_back(ids);
  }
  stop = true;
  other.join();
  EXPECT_GT(answered, 0);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << answered << " comparisons reported "
                             << testing::PrintToString(wrong.front());
}

// A purge that cannot take the write lock forgets nothing and says so.
TEST_F(TopicLog, APurgeThatCannotRunForgetsNothing) {
  ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, At(-9 * kDay)), Post(2, 0, At(-60))}));
  {
    const auto holder = HoldLock(Hold::Write);
    EXPECT_FALSE(jubo::TopicLogTable::Purge());
  }
  EXPECT_EQ(Rows(L"SELECT topic_id FROM jubo_topic_logs ORDER BY topic_id;"), (std::vector<std::wstring>{L"1", L"2"}));
}

}  // namespace
