/*
 * Checks that CHomeLog::Update copies the ids and comment counts from a home page into lists by
 * kind, and that an empty page resets the log to its default.
 */
#include "service/pages/HomeInfo.h"
#include "service/pages/HomeLog.h"

#include <gtest/gtest.h>

namespace {

TEST(HomeLogUpdate, LogsEveryItemOfThePageByKind) {
  jubo::CHomeInfo page;
  for (int id = 1; id <= 30; ++id) {
    page.diaries.emplace_back();
    page.diaries.back().id = id;
  }
  page.diaryComments.emplace_back();
  page.diaryComments.back().id = 42;
  page.diaryComments.back().commentCount = 3;
  for (std::int8_t kind : {0, 1, 2, 5}) {
    page.communityLogs.emplace_back();
    page.communityLogs.back().topicId = 70 + kind;
    page.communityLogs.back().commentCount = kind;
    page.communityLogs.back().kind = kind;
  }
  page.movies.emplace_back();
  page.movies.back().id = 8;

  jubo::CHomeLog log;
  log.albums = {99};
  log.Update(page);
  EXPECT_EQ(log.diaries.size(), 30u);
  EXPECT_EQ(log.GetDiaryId(29), 30);
  EXPECT_EQ(log.GetDiaryId(30), 0);
  EXPECT_EQ(log.GetDiaryResIDCount(0), (CIDCount{42, 3}));
  // Posts are filed by kind: kind 0 as a topic, 1 as an event, 2 as an enquete, each with id 70 +
  // kind. The seeded album is gone because the page has none.
  EXPECT_EQ(log.topics, (std::vector<CIDCount>{{70, 0}}));
  EXPECT_EQ(log.GetEventIDCount(0), (CIDCount{71, 1}));
  EXPECT_EQ(log.GetEnqueteIDCount(0), (CIDCount{72, 2}));
  EXPECT_EQ(log.GetEnqueteIDCount(1), (CIDCount{}));  // the post of kind 5 is not logged
  EXPECT_TRUE(log.albums.empty());
  EXPECT_EQ(log.GetMovieId(0), 8);
  // An index out of range, negative or past the end, gives 0.
  EXPECT_EQ(log.GetMovieId(-1), 0);

  log.Update(jubo::CHomeInfo{});
  EXPECT_EQ(log, jubo::CHomeLog{});
}

}  // namespace
