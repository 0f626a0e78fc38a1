// The topic log's own look-up and the start-up purge, used on the main thread.
#include "service/tables/TopicLogTable.h"
#include "sqlite3plus/SqliteExceptions.h"
#include "tests/service/FixedClock.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using jubo::DateTime;

namespace {

jubo::DetailTopic Post(int topicId, int comments, DateTime date) {
  jubo::DetailTopic post;
  post.topicId = topicId;
  post.communityId = 10;
  post.commentCount = comments;
  post.date = date;
  return post;
}

jubo::DetailTopic Event(int topicId, DateTime date) {
  jubo::DetailTopic event = Post(topicId, 0, date);
  event.kind = jubo::DetailTopic::kEvent;
  return event;
}

std::vector<int> Ids(const std::vector<jubo::DetailTopic>& posts) {
  std::vector<int> ids;
  for (const auto& post : posts) ids.push_back(post.topicId);
  return ids;
}

class TopicLog : public testsupport::DatabaseTest {
 protected:
  // A comparison of the list read, as the command makes it: what it reports, logged with the list.
  std::vector<int> Compare(const std::vector<jubo::DetailTopic>& listed) {
    std::vector<jubo::DetailTopic> found;
    EXPECT_TRUE(jubo::TopicLogTable::Diff(listed, found));
    if (!found.empty()) {
      EXPECT_TRUE(jubo::TopicLogTable::Store(found, listed));
    }
    return Ids(found);
  }

  std::vector<std::wstring> Logged() const { return Rows(L"SELECT topic_id FROM jubo_topic_logs ORDER BY topic_id;"); }
};

TEST_F(TopicLog, TopicIsLoggedOnlyWithItsCountAndDate) {
  const auto post = Post(1, 3, DateTime(2010, 8, 9, 10, 0));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(post));  // and the table is made
  EXPECT_TRUE(HasTable(L"jubo_topic_logs"));
  ASSERT_TRUE(jubo::TopicLogTable::Store({post}));
  EXPECT_TRUE(jubo::TopicLogTable::IsLogged(post));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(Post(1, 4, DateTime(2010, 8, 9, 10, 0))));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(Post(1, 3, DateTime(2010, 8, 9, 10, 1))));
}

// A start forgets the posts dated a week before the newest date of the log, by the minute, but
// none the list of the last store still showed, however old; and one read without a date only
// once that list no longer showed it. It answers the date it forgot before. Nothing is forgotten
// where the log is missing or empty (a first scan that never ended made the table and nothing
// more).
TEST_F(TopicLog, PurgeForgetsAWeekBeforeTheNewestPostOnlyWhatTheListNoLongerShowed) {
  EXPECT_EQ(jubo::TopicLogTable::Purge(), DateTime());
  EXPECT_FALSE(HasTable(L"jubo_topic_logs"));
  Run(L"CREATE TABLE jubo_topic_logs ( topic_id integer primary key, community_id integer not null, "
      L"number_of_comment integer not null, date_time text not null);");
  EXPECT_EQ(jubo::TopicLogTable::Purge(), DateTime());

  const std::vector<jubo::DetailTopic> posts = {Post(1, 0, DateTime(2008, 2, 29, 23, 59)),
                                                Post(2, 0, DateTime(2008, 3, 1, 0, 0)),
                                                Post(3, 0, DateTime(2008, 3, 8, 0, 0)), Post(4, 0, DateTime())};
  ASSERT_TRUE(jubo::TopicLogTable::Store(posts, posts));
  EXPECT_EQ(jubo::TopicLogTable::Purge().value_or(DateTime()).ToText(), L"2008/03/01 00:00");
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
  EXPECT_FALSE(jubo::TopicLogTable::LeftOutThrough());

  ASSERT_TRUE(jubo::TopicLogTable::Store({posts[2]}, {posts[3], posts[2], posts[1]}));
  for (int start = 0; start < 2; ++start) {  // a second start forgets no more
    EXPECT_EQ(jubo::TopicLogTable::Purge().value_or(DateTime()).ToText(), L"2008/03/01 00:00");
    EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"2", L"3", L"4"}));
  }
  EXPECT_EQ(jubo::TopicLogTable::LeftOutThrough(), DateTime(2008, 2, 29, 23, 59));
  ASSERT_TRUE(jubo::TopicLogTable::Store({posts[2]}, {posts[2]}));
  EXPECT_EQ(jubo::TopicLogTable::Purge().value_or(DateTime()).ToText(), L"2008/03/01 00:00");
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"2", L"3"}));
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
    // the list showed only the newest post: it bounds nothing here
    const auto newest =
        std::max_element(posts.begin(), posts.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    ASSERT_TRUE(jubo::TopicLogTable::Store(posts, {*newest}));
  }
  const testing_pages::FixedClock clock(Clock(c.start));
  const std::optional<DateTime> horizon = jubo::TopicLogTable::Purge();
  ASSERT_TRUE(horizon);
  EXPECT_EQ(horizon->ToText(), At(c.horizon).ToText());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicLogHorizon,
    testing::Values(
        HorizonCase{"ThePostsAsTheyCame", {-60, -10 * kDay}, 0, kDay, -60 - 7 * kDay},
        HorizonCase{"TenDaysAway", {-60}, 0, 10 * kDay, -60 - 7 * kDay},
        HorizonCase{"APostDatedAYearAhead", {-60, 365 * kDay}, 0, kDay, -60 - 7 * kDay},
        HorizonCase{"APostDatedFiveDaysAheadAndTenDaysAway", {-60, 5 * kDay}, 0, 10 * kDay, -60 - 7 * kDay},
        HorizonCase{"APostDatedHoursAheadInJapansTime", {-60, 9 * 60}, 0, kDay, 9 * 60 - 7 * kDay},
        HorizonCase{"EveryPostDatedAhead", {30 * kDay, 31 * kDay}, 0, kDay, -7 * kDay},
        HorizonCase{"TheClockAYearAheadAtTheComparison", {-60}, 365 * kDay, 366 * kDay, -60 - 7 * kDay},
        HorizonCase{"TheClockAYearBehindAtTheComparison", {-60}, -365 * kDay, kDay, -372 * kDay},
        HorizonCase{"TheClockAYearAheadAtTheStart", {-60}, 0, 365 * kDay, -60 - 7 * kDay},
        HorizonCase{"TheClockTenDaysBehindAtTheStart", {-60}, 0, -10 * kDay, -17 * kDay},
        HorizonCase{"APostDatedAheadAndTheClockAYearAheadAtTheComparison", {-60, 30 * kDay}, 365 * kDay, kDay,
                    -60 - 7 * kDay}),
    [](const testing::TestParamInfo<HorizonCase>& info) { return std::string(info.param.name); });

std::vector<int> New(const std::vector<jubo::DetailTopic>& read) {
  std::vector<jubo::DetailTopic> found;
  EXPECT_TRUE(jubo::TopicLogTable::Diff(read, found));
  return Ids(found);
}

// What a start forgot stays left out of the comparisons, also where a later start takes an
// earlier horizon (here the clock was a year behind when the log took its last post), so no
// post forgotten is reported again.
TEST_F(TopicLog, WhatAStartForgotStaysLeftOut) {
  {
    const testing_pages::FixedClock clock(Clock(0));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, At(-9 * kDay)), Post(2, 0, At(-60))}, {Post(2, 0, At(-60))}));
  }
  const testing_pages::FixedClock clock(Clock(kDay));
  ASSERT_EQ(jubo::TopicLogTable::Purge()->ToText(), At(-60 - 7 * kDay).ToText());
  {
    const testing_pages::FixedClock behind(Clock(-365 * kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(3, 0, At(kDay))}, {Post(3, 0, At(kDay)), Post(2, 0, At(-60))}));
  }
  EXPECT_EQ(jubo::TopicLogTable::Purge()->ToText(), At(-372 * kDay).ToText());
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"2", L"3"}));
  EXPECT_EQ(jubo::TopicLogTable::LeftOutThrough(), At(-9 * kDay));
  EXPECT_EQ(New({Post(1, 0, At(-9 * kDay)), Post(2, 0, At(-60)), Post(4, 0, At(-9 * kDay + 1))}), std::vector<int>{4});
}

// The service lists two events dated a month and forty days ahead; the clock is a year ahead at
// the next two starts, each logging a post. No start forgets a post the list still shows, so
// what the comparisons leave out never lies ahead: each post written later is new, with the clock
// ahead or right again.
TEST_F(TopicLog, TwoPostsDatedAheadAndTheClockAheadAtTwoStartsLeaveOutNoPostWrittenLater) {
  std::vector<jubo::DetailTopic> listed = {Event(2, At(40 * kDay)), Event(1, At(30 * kDay)), Post(3, 0, At(-60))};
  {
    const testing_pages::FixedClock clock(Clock(0));
    EXPECT_EQ(Compare(listed), (std::vector<int>{2, 1, 3}));
  }
  for (int day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    const testing_pages::FixedClock clock(Clock(day * kDay + (day < 3 ? 366 * kDay : 0)));
    ASSERT_TRUE(jubo::TopicLogTable::Purge());
    const std::optional<DateTime> through = jubo::TopicLogTable::LeftOutThrough();
    EXPECT_FALSE(through && *through > At(day * kDay)) << testing::PrintToString(through->ToText());
    listed.insert(listed.begin() + 2, Post(10 + day, 0, At(day * kDay - 60)));
    EXPECT_EQ(Compare(listed), std::vector<int>{10 + day});
  }
}

// The list comes to show only events dated ahead (the topics on it were deleted), with the clock
// a year ahead at that store and at the next start. Only topics, which the service dates when
// they are written, bound what a start forgets: no post written later is left out.
TEST_F(TopicLog, AListOfEventsDatedAheadAndTheClockAheadLeaveOutNoPostWrittenLater) {
  std::vector<jubo::DetailTopic> listed = {Event(1, At(40 * kDay)), Event(2, At(30 * kDay)), Event(3, At(20 * kDay)),
                                           Post(4, 0, At(-60))};
  {
    const testing_pages::FixedClock clock(Clock(0));
    ASSERT_EQ(Compare(listed), (std::vector<int>{1, 2, 3, 4}));
  }
  listed = {Event(5, At(50 * kDay)), Event(1, At(40 * kDay)), Event(2, At(30 * kDay))};
  {
    const testing_pages::FixedClock ahead(Clock(366 * kDay));
    ASSERT_EQ(Compare(listed), std::vector<int>{5});
  }
  for (const int start : {367 * kDay, 2 * kDay}) {
    const testing_pages::FixedClock clock(Clock(start));
    ASSERT_TRUE(jubo::TopicLogTable::Purge());
  }
  const std::optional<DateTime> through = jubo::TopicLogTable::LeftOutThrough();
  EXPECT_FALSE(through && *through > At(2 * kDay)) << testing::PrintToString(through->ToText());
  listed.insert(listed.begin(), Post(6, 0, At(2 * kDay - 60)));
  EXPECT_EQ(Compare(listed), std::vector<int>{6});
}

// A post read without a date (the reader's 0/1/1 00:00) is reported once, after a start forgot
// older posts as before, and never again; a start forgets it only once the list of the last
// store no longer showed it.
TEST_F(TopicLog, APostReadWithoutADateIsReportedOnceAndForgottenOnlyOffTheList) {
  const jubo::DetailTopic undated = Post(4, 0, DateTime());
  {
    const testing_pages::FixedClock clock(Clock(0));
    EXPECT_EQ(Compare({Post(2, 0, At(-60)), Post(1, 0, At(-9 * kDay))}), (std::vector<int>{2, 1}));
    EXPECT_EQ(Compare({Post(3, 0, At(-30)), Post(2, 0, At(-60))}), std::vector<int>{3});
  }
  const testing_pages::FixedClock clock(Clock(kDay));
  ASSERT_TRUE(jubo::TopicLogTable::Purge());
  ASSERT_EQ(jubo::TopicLogTable::LeftOutThrough(), At(-9 * kDay));
  EXPECT_EQ(Compare({undated, Post(3, 0, At(-30)), Post(2, 0, At(-60))}), std::vector<int>{4});
  EXPECT_EQ(Compare({undated, Post(3, 0, At(-30)), Post(2, 0, At(-60))}), std::vector<int>{});
  const testing_pages::FixedClock aMonthLater(Clock(30 * kDay));
  ASSERT_TRUE(jubo::TopicLogTable::Purge());
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"2", L"3", L"4"}));
  EXPECT_EQ(Compare({undated}), std::vector<int>{});
  EXPECT_EQ(Compare({Post(5, 0, At(30 * kDay - 60)), Post(3, 0, At(-30))}), std::vector<int>{5});
  ASSERT_TRUE(jubo::TopicLogTable::Purge());
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"3", L"5"}));
}

// The page's date line comes and goes: a post read without a date matches its row whatever the
// row's date, one read with a date matches a row logged without one, and a store keeps the date a
// row has, or gives it the date the list shows. A post is reported once for each comment count.
TEST_F(TopicLog, APostIsReportedOnceForEachCommentCountWithOrWithoutItsDateLine) {
  const testing_pages::FixedClock clock(Clock(0));
  const auto dated = [](int id, int comments) { return Post(id, comments, At(-60 * id)); };
  const auto undated = [](int id, int comments) { return Post(id, comments, DateTime()); };
  EXPECT_EQ(Compare({dated(1, 0), dated(2, 0)}), (std::vector<int>{1, 2}));
  EXPECT_EQ(Compare({undated(1, 0), undated(2, 0)}), std::vector<int>{});
  EXPECT_EQ(Compare({undated(1, 1), undated(2, 0), undated(3, 0)}), (std::vector<int>{1, 3}));
  EXPECT_EQ(Compare({dated(1, 1), dated(2, 0), dated(3, 0)}), std::vector<int>{});
  EXPECT_TRUE(jubo::TopicLogTable::IsLogged(undated(2, 0)));
  EXPECT_TRUE(jubo::TopicLogTable::IsLogged(dated(3, 0)));
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(dated(3, 1)));
  const std::wstring rows = L"SELECT topic_id, number_of_comment, date_time FROM jubo_topic_logs ORDER BY topic_id;";
  EXPECT_EQ(Rows(rows), (std::vector<std::wstring>{L"1|1|" + At(-60).ToText(), L"2|0|" + At(-120).ToText(),
                                                    L"3|0|" + DateTime().ToText()}));
  EXPECT_EQ(Compare({Post(4, 0, At(0)), dated(1, 1), dated(2, 0), dated(3, 0)}), std::vector<int>{4});
  EXPECT_EQ(Rows(rows).at(2), L"3|0|" + At(-180).ToText());
}

struct TwoMonthsCase {
  const char* name;
  bool pinned;   // a topic a year old listed first every day, commented once a week
  bool undated;  // every post read without a date
};

class TopicLogOverTwoMonths : public TopicLog, public testing::WithParamInterface<TwoMonthsCase> {};

// Sixty daily runs, five posts a day, the first page read (ten posts). Each post is reported once
// for each comment count, and the log keeps no more than that page and a week's posts, whatever
// the date of a post the service keeps listing.
TEST_P(TopicLogOverTwoMonths, ReportsEachPostOncePerCommentCountAndStaysBounded) {
  constexpr int kPage = 10;
  constexpr int kPostsADay = 5;
  constexpr int kDays = 60;
  const TwoMonthsCase& c = GetParam();
  jubo::DetailTopic pinned = Post(1, 0, At(-365 * kDay));
  std::vector<jubo::DetailTopic> written;  // oldest first
  std::map<int, int> reports;
  int comments = 0;
  for (int day = 0; day < kDays; ++day) {
    SCOPED_TRACE(day);
    const testing_pages::FixedClock clock(Clock(day * kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Purge());
    for (int i = 0; i < kPostsADay; ++i) {
      written.push_back(Post(100 + static_cast<int>(written.size()), 0, At(day * kDay - 60 + 10 * i)));
    }
    if (c.pinned && day % 7 == 3) {
      ++pinned.commentCount;
      ++comments;
    }
    std::vector<jubo::DetailTopic> page;
    if (c.pinned) page.push_back(pinned);
    for (auto post = written.rbegin(); post != written.rend() && page.size() < kPage; ++post) page.push_back(*post);
    if (c.undated) {
      for (jubo::DetailTopic& post : page) post.date = DateTime();
    }
    for (const int id : Compare(page)) ++reports[id];
  }
  for (const jubo::DetailTopic& post : written) EXPECT_EQ(reports[post.topicId], 1) << post.topicId;
  if (c.pinned) {
    EXPECT_EQ(reports[pinned.topicId], 1 + comments);
  }
  EXPECT_LE(Logged().size(), static_cast<std::size_t>(kPage + (jubo::TopicLogTable::kKeptDays + 1) * kPostsADay));
}

INSTANTIATE_TEST_SUITE_P(Cases, TopicLogOverTwoMonths,
                         testing::Values(TwoMonthsCase{"APostListedFirstEveryDay", true, false},
                                         TwoMonthsCase{"TheDateLineGone", false, true},
                                         TwoMonthsCase{"APostListedFirstEveryDayTheDateLineGone", true, true}),
                         [](const testing::TestParamInfo<TwoMonthsCase>& info) {
                           return std::string(info.param.name);
                         });

// The first start of this build on a log an earlier build wrote. It forgot post 1 (its purge),
// logged post 2, and post 3 was written after its last comparison. The start forgets nothing;
// only post 3 is new, whatever the lock at that start, and post 4, written later in the same run;
// from then on nothing the earlier build forgot is new. The earlier build's mark, or the oldest
// post it kept where it kept none, may have been taken while the clock or the service's dates
// were ahead: it counts no further than this build's horizon, nor than the oldest topic on the
// list that it logged (post 2). So with the clock behind at that start, a post the earlier build
// forgot is reported once more, never lost.
enum class EarlierBuild {
  Older,           // kept no marks
  HorizonKept,     // kept the horizon of its last purge
  ForgottenKept,   // kept the newest date it forgot
  ListedFromKept,  // the same, and the oldest date on its last list (here the oldest post it kept)
};

struct EarlierLogCase {
  const char* name;
  EarlierBuild build;
  std::vector<int> logged;    // the posts it left in the log: their dates
  int mark;                   // the date it kept
  int loggedAt;               // its clock when the log last took posts
  int start;                  // the clock at this start
  bool locked;                // another program holds the write lock at this start
  int written;                // post 3's date
  std::vector<int> firstNew;  // what the first comparison reports
};

class TopicLogOfAnEarlierBuild : public TopicLog, public testing::WithParamInterface<EarlierLogCase> {};

TEST_P(TopicLogOfAnEarlierBuild, LosesNothingAndRepeatsNothingTwice) {
  const EarlierLogCase& c = GetParam();
  {
    const testing_pages::FixedClock clock(Clock(c.loggedAt));
    std::vector<jubo::DetailTopic> posts;
    for (const int date : c.logged) posts.push_back(Post(2 + static_cast<int>(posts.size()), 0, At(date)));
    ASSERT_TRUE(jubo::TopicLogTable::Store(posts));
  }
  Run(L"DROP TABLE jubo_topic_log_listed;");
  if (c.build == EarlierBuild::Older) {
    Run(L"DROP TABLE jubo_topic_log_marks;");
  } else {
    Run(L"DELETE FROM jubo_topic_log_marks WHERE name = 'newest_listed_topic';");
    Run(std::wstring(L"INSERT INTO jubo_topic_log_marks (name, date_time) VALUES ('") +
        (c.build == EarlierBuild::HorizonKept ? L"horizon" : L"newest_forgotten") + L"', '" + At(c.mark).ToText() +
        L"');");
    if (c.build == EarlierBuild::ListedFromKept) {
      Run(L"INSERT INTO jubo_topic_log_marks (name, date_time) VALUES ('listed_from', '" +
          At(c.logged.front()).ToText() + L"');");
    }
  }
  const std::vector<std::wstring> kept = Logged();
  const testing_pages::FixedClock clock(Clock(c.start));
  {
    const auto holder = c.locked ? HoldLock(Hold::Write) : nullptr;
    EXPECT_EQ(jubo::TopicLogTable::Purge().has_value(), !c.locked);
  }
  EXPECT_EQ(Logged(), kept);
  std::vector<jubo::DetailTopic> listed = {Post(3, 0, At(c.written)), Post(2, 0, At(c.logged.front())),
                                           Post(1, 0, At(-10 * kDay))};
  EXPECT_EQ(Compare(listed), c.firstNew);
  listed.insert(listed.begin(), Post(4, 0, At(c.written + 10)));
  EXPECT_EQ(Compare(listed), std::vector<int>{4});
  ASSERT_TRUE(jubo::TopicLogTable::Purge());  // a later start, the lock gone
  EXPECT_EQ(Compare(listed), std::vector<int>{});
}

constexpr int kWritten = 12 * 60;  // after the earlier build's last comparison

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicLogOfAnEarlierBuild,
    testing::Values(
        EarlierLogCase{"OlderBuild", EarlierBuild::Older, {-60}, 0, 0, kDay, false, kWritten, {3}},
        EarlierLogCase{"OlderBuildWhileAnotherProgramHoldsTheLock", EarlierBuild::Older, {-60}, 0, 0, kDay, true,
                       kWritten, {3}},
        EarlierLogCase{"OlderBuildTheClockTenDaysBehind", EarlierBuild::Older, {-60}, 0, 0, -10 * kDay, false, kWritten,
                       {3, 1}},
        EarlierLogCase{"OlderBuildTheClockAYearAhead", EarlierBuild::Older, {-60}, 0, 0, 365 * kDay, false, kWritten,
                       {3}},
        // Its last start came after ten days away, forgot every post but one dated a month ahead, and
        // ended before a check.
        EarlierLogCase{"OlderBuildThatKeptOnlyAPostDatedAhead", EarlierBuild::Older, {30 * kDay}, 0, 0, 11 * kDay,
                       false, 11 * kDay - 60, {3}},
        EarlierLogCase{"HorizonKept", EarlierBuild::HorizonKept, {-60}, -60 - 7 * kDay, 0, kDay, false, kWritten, {3}},
        EarlierLogCase{"HorizonKeptWhileAnotherProgramHoldsTheLock", EarlierBuild::HorizonKept, {-60},
                       -60 - 7 * kDay, 0, kDay, true, kWritten, {3}},
        EarlierLogCase{"HorizonKeptTakenAhead", EarlierBuild::HorizonKept, {30 * kDay}, 23 * kDay, 366 * kDay, kDay,
                       false, kWritten, {3}},
        EarlierLogCase{"ForgottenKept", EarlierBuild::ForgottenKept, {-60}, -10 * kDay, 0, kDay, false, kWritten, {3}},
        // Two posts dated ahead and the clock a year ahead at two starts: it forgot every post
        // but the one dated forty days ahead, and kept the other's date as forgotten.
        EarlierLogCase{"ForgottenKeptTakenAhead", EarlierBuild::ForgottenKept, {40 * kDay}, 30 * kDay, 366 * kDay,
                       2 * kDay, false, 2 * kDay - 60, {3}},
        EarlierLogCase{"ListedFromKept", EarlierBuild::ListedFromKept, {-60}, -10 * kDay, 0, kDay, false, kWritten,
                       {3}},
        // Its last list showed only a post dated forty days ahead, with the clock a year ahead at that
        // store and at the next start, which forgot a post dated a month ahead.
        EarlierLogCase{"ListedFromKeptTakenAhead", EarlierBuild::ListedFromKept, {40 * kDay}, 30 * kDay, 366 * kDay,
                       2 * kDay, false, 2 * kDay - 60, {3}}),
    [](const testing::TestParamInfo<EarlierLogCase>& info) { return std::string(info.param.name); });

// The first start of this build on an earlier build's log whose left-out date lies ahead: an older
// build whose last start, after ten days away, forgot every post but an event dated forty days
// ahead; or the last build's log latched on such an event (what it forgot taken a month ahead).
// The clock is a year ahead at that start, and its comparison logs a new event. No post written
// after the earlier build's last comparison is left out, then or once the clock is right again;
// a post it forgot comes once more at most.
class TopicLogUpgradedWhileTheClockIsAhead : public TopicLog, public testing::WithParamInterface<bool> {};

TEST_P(TopicLogUpgradedWhileTheClockIsAhead, LeavesOutNoPostWrittenLater) {
  Run(L"CREATE TABLE jubo_topic_logs (topic_id integer primary key, community_id integer not null, "
      L"number_of_comment integer not null, date_time text not null);");
  Run(L"INSERT INTO jubo_topic_logs VALUES (9, 10, 0, '" + At(40 * kDay).ToText() + L"');");
  if (GetParam()) {
    Run(L"CREATE TABLE jubo_topic_log_marks (name text primary key, date_time text not null);");
    Run(L"INSERT INTO jubo_topic_log_marks VALUES ('last_logged', '" + At(366 * kDay).ToText() + L"');");
    Run(L"INSERT INTO jubo_topic_log_marks VALUES ('newest_forgotten', '" + At(30 * kDay).ToText() + L"');");
  }
  // Posts 1 and 2 were reported by the earlier build and forgotten; 3 and 4 came while it was away.
  std::vector<jubo::DetailTopic> listed = {Event(10, At(50 * kDay)), Event(9, At(40 * kDay)),
                                           Post(4, 0, At(11 * kDay - 60)), Post(3, 0, At(10 * kDay - 60)),
                                           Post(2, 0, At(-60)), Post(1, 0, At(-10 * kDay))};
  {
    const testing_pages::FixedClock ahead(Clock(376 * kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Purge());
    const std::vector<int> found = Compare(listed);
    EXPECT_THAT(found, testing::IsSupersetOf({10, 4, 3}));
    EXPECT_THAT(found, testing::Not(testing::Contains(9)));
  }
  for (int day = 12; day <= 14; ++day) {
    SCOPED_TRACE(day);
    const testing_pages::FixedClock clock(Clock(day * kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Purge());
    listed.insert(listed.begin(), Post(day, 0, At(day * kDay - 60)));
    EXPECT_EQ(Compare(listed), std::vector<int>{day});
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TopicLogUpgradedWhileTheClockIsAhead, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TheLastBuildsLatched" : "AnOlderBuilds");
                         });

// Another program makes and drops a table while the comparisons run (as the first store of a
// table made on first use does, or VACUUM): no comparison reports the logged post, or the one a
// start forgot, as new, and none fails for it (a statement prepared before a change is prepared
// again). The comparisons go on until twenty have answered while the schema changed under them,
// however long that takes on a busy machine. The other program leaves the file free between its
// changes, and a comparison waits for it as long as the test may run, so that only a failure of
// its own is a failure here.
TEST_F(TopicLog, AComparisonIsTheSameWhileAnotherProgramChangesTheSchema) {
  {
    const testing_pages::FixedClock clock(Clock(0));
    ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, At(-10 * kDay)), Post(2, 0, At(-60))}, {Post(2, 0, At(-60))}));
  }
  {
    const testing_pages::FixedClock clock(Clock(kDay));
    ASSERT_TRUE(jubo::TopicLogTable::Purge());  // forgets post 1
  }
  jubo::SetDatabaseBusyTimeout(std::chrono::seconds(60));
  std::atomic<bool> stop{false};
  std::atomic<int> changes{0};
  std::thread other([&] {
    sqlite3plus::SqliteConnection connection(path, std::chrono::seconds(60));
    while (!stop) {
      connection.prepare(L"CREATE TABLE scratch (x integer);")->execute();
      ++changes;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      connection.prepare(L"DROP TABLE scratch;")->execute();
      ++changes;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const std::vector<jubo::DetailTopic> listed = {Post(3, 0, At(60)), Post(2, 0, At(-60)), Post(1, 0, At(-10 * kDay))};
  constexpr int kUnderAChange = 20;
  int underAChange = 0;
  int comparisons = 0;
  std::vector<std::vector<int>> answers;  // the wrong ones; {-1} where none came
  while (underAChange < kUnderAChange && comparisons < 100 * kUnderAChange) {
    ++comparisons;
    const int before = changes;
    std::vector<jubo::DetailTopic> found;
    const bool answered = jubo::TopicLogTable::Diff(listed, found);
    if (changes != before) ++underAChange;
    if (!answered) {
      answers.push_back({-1});
    } else if (Ids(found) != std::vector<int>{3}) {
      answers.push_back(Ids(found));
    }
  }
  stop = true;
  other.join();
  EXPECT_EQ(underAChange, kUnderAChange) << "in " << comparisons << " comparisons";
  EXPECT_TRUE(answers.empty()) << answers.size() << " of " << comparisons << " comparisons answered "
                               << testing::PrintToString(answers.front());
}

// A purge that cannot take the write lock forgets nothing and says so.
TEST_F(TopicLog, APurgeThatCannotRunForgetsNothing) {
  ASSERT_TRUE(jubo::TopicLogTable::Store({Post(1, 0, At(-9 * kDay)), Post(2, 0, At(-60))}));
  {
    const auto holder = HoldLock(Hold::Write);
    EXPECT_FALSE(jubo::TopicLogTable::Purge());
  }
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"1", L"2"}));
}

}  // namespace
