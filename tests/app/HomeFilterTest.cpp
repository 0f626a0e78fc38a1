#include "app/HomeFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using jubo::CHomeInfo;
using jubo::CHomeLog;
using jubo::NewCommunityLog;

jubo::NewDiary Diary(int id) {
  jubo::NewDiary diary;
  diary.id = id;
  return diary;
}

jubo::NewDiaryComment Commented(int id, int comments) {
  jubo::NewDiaryComment diary;
  diary.id = id;
  diary.commentCount = comments;
  return diary;
}

NewCommunityLog Post(int topicId, int comments, std::int8_t kind, int communityId = 1) {
  NewCommunityLog post;
  post.topicId = topicId;
  post.commentCount = comments;
  post.kind = kind;
  post.communityId = communityId;
  return post;
}

// What is left of a result, as "d11 c42/3 p7/2:1 a5 r6 m8", in list order.
std::string Left(const CHomeInfo& info) {
  std::string text;
  const auto add = [&text](const std::string& piece) { text += (text.empty() ? "" : " ") + piece; };
  for (const auto& d : info.diaries) add(std::string("d") + std::to_string(d.id));
  for (const auto& c : info.diaryComments) add(std::string("c") + std::to_string(c.id) + "/" + std::to_string(c.commentCount));
  for (const auto& p : info.communityLogs) {
    add(std::string("p") + std::to_string(p.topicId) + "/" + std::to_string(p.commentCount) + ":" + std::to_string(p.kind));
  }
  for (const auto& a : info.albums) add(std::string("a") + std::to_string(a.id));
  for (const auto& r : info.reviews) add(std::string("r") + std::to_string(r.id));
  for (const auto& m : info.movies) add(std::string("m") + std::to_string(m.id));
  return text;
}

struct DifferentialCase {
  const char* name;
  CHomeLog log;
  CHomeInfo page;
  const char* left;
};

CHomeInfo Page(std::vector<jubo::NewDiary> diaries, std::vector<jubo::NewDiaryComment> commented = {},
               std::vector<NewCommunityLog> posts = {}) {
  CHomeInfo info;
  info.diaries = std::move(diaries);
  info.diaryComments = std::move(commented);
  info.communityLogs = std::move(posts);
  return info;
}

std::vector<DifferentialCase> DifferentialCases() {
  std::vector<DifferentialCase> cases;
  {
    CHomeLog log;
    log.diaryComments = {{42, 3}};
    cases.push_back({"ANewCommentMakesACommentedDiaryNewAgain", log, Page({}, {Commented(42, 4)}), "c42/4"});
    cases.push_back({"TheSameCountIsSeen", log, Page({}, {Commented(42, 3)}), ""});
  }
  {
    CHomeLog log;
    log.topics = {{7, 2}};
    cases.push_back({"ATopicEntryLeavesAnEventOfTheSameIdAlone", log,
                     Page({}, {}, {Post(7, 2, NewCommunityLog::kEvent), Post(7, 2, NewCommunityLog::kTopic)}),
                     "p7/2:1"});
  }
  {
    CHomeLog log;
    log.events = {{7, 2}};
    log.enquetes = {{8, 0}};
    cases.push_back({"EventsAndQuestionnairesByTheirOwnLists", log,
                     Page({}, {}, {Post(7, 2, NewCommunityLog::kEvent), Post(8, 0, NewCommunityLog::kEnquete),
                                   Post(8, 1, NewCommunityLog::kEnquete)}),
                     "p8/1:2"});
  }
  {
    CHomeLog log;
    log.diaries = {11, 0, 12};
    cases.push_back({"AnIdOfZeroEndsThePass", log, Page({Diary(11), Diary(12), Diary(13)}), "d12 d13"});
  }
  {
    CHomeLog log;
    log.diaries = {11};
    cases.push_back({"OneEntryErasesOneItemTheFirst", log, Page({Diary(11), Diary(5), Diary(11)}), "d5 d11"});
  }
  {
    CHomeLog log;
    log.albums = {5};
    log.reviews = {6};
    log.movies = {8};
    CHomeInfo page;
    page.albums.resize(2);
    page.albums[0].id = 5;
    page.albums[1].id = 9;
    page.reviews.resize(1);
    page.reviews[0].id = 6;
    page.movies.resize(1);
    page.movies[0].id = 8;
    cases.push_back({"AlbumsReviewsAndVideosById", log, page, "a9"});
  }
  cases.push_back({"AnEmptyLogErasesNothing", CHomeLog{}, Page({Diary(1)}, {Commented(2, 1)}), "d1 c2/1"});
  return cases;
}

class DifferentialHomeFilterTest : public testing::TestWithParam<DifferentialCase> {};

TEST_P(DifferentialHomeFilterTest, ErasesWhatTheLogHolds) {
  jubo::CDifferentialHomeFilter filter;
  filter.log = GetParam().log;
  CHomeInfo info = GetParam().page;
  info.newMessageCount = 2;
  info.newMovieCommentCount = 1;
  filter.Filter(info);
  EXPECT_EQ(Left(info), GetParam().left);
  EXPECT_EQ(info.newMessageCount, 2);  // counters are no items
  EXPECT_EQ(info.newMovieCommentCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DifferentialHomeFilterTest, testing::ValuesIn(DifferentialCases()),
                         [](const testing::TestParamInfo<DifferentialCase>& info) { return info.param.name; });

TEST(CommunityHomeFilter, KeepsOnlyTheListedCommunitiesAlsoWhenRejectsFollowEachOther) {
  CHomeInfo info = Page({Diary(1)}, {}, {Post(1, 0, 0, 10), Post(2, 0, 1, 20), Post(3, 0, 2, 20), Post(4, 0, 0, 30),
                                         Post(5, 0, 0, 20)});
  jubo::CCommunityHomeFilter filter;
  filter.communityIds = {30, 10};
  filter.Filter(info);
  EXPECT_EQ(Left(info), "d1 p1/0:0 p4/0:0");

  jubo::CCommunityHomeFilter none;  // an empty list lets no post through
  none.Filter(info);
  EXPECT_EQ(Left(info), "d1");
}

TEST(BooleanHomeFileter, EachSwitchDropsItsOwnPart) {
  CHomeInfo full = Page({Diary(1)}, {Commented(2, 1)},
                        {Post(3, 0, NewCommunityLog::kTopic), Post(4, 0, NewCommunityLog::kEvent),
                         Post(5, 0, NewCommunityLog::kEnquete), Post(6, 0, 7)});
  full.albums.resize(1);
  full.reviews.resize(1);
  full.movies.resize(1);
  full.newMessageCount = 1;
  full.newCommentDiaryCount = 2;
  full.newAlbumCommentCount = 3;
  full.newMovieCommentCount = 4;
  full.visitors.visits.resize(1);

  jubo::CBooleanHomeFileter keep;
  CHomeInfo kept = full;
  keep.Filter(kept);
  EXPECT_EQ(Left(kept), Left(full));

  jubo::CBooleanHomeFileter drop;
  for (bool* flag : {&drop.dropMessageCount, &drop.dropCommentCount, &drop.dropAlbumCommentCount, &drop.dropDiary,
                     &drop.dropDiaryRes, &drop.dropCommunity, &drop.dropEvent, &drop.dropEnquete, &drop.dropAlbum,
                     &drop.dropReview, &drop.dropMovie, &drop.dropMovieCommentCount}) {
    *flag = true;
  }
  CHomeInfo dropped = full;
  drop.Filter(dropped);
  // A post of an unknown kind is no switch's; the visitors are no filter's.
  EXPECT_EQ(Left(dropped), "p6/0:7");
  EXPECT_EQ(dropped.newMessageCount + dropped.newCommentDiaryCount + dropped.newAlbumCommentCount +
                dropped.newMovieCommentCount,
            0);
  EXPECT_EQ(dropped.visitors.visits.size(), 1u);
}

TEST(HomeInfo, WhollyEmptyLooksAtCountersItemsAndVisitorsOnly) {
  CHomeInfo info;
  info.premium = true;
  info.friendCount = 3;
  info.communityCount = 2;
  info.ownUserId = 100001;
  EXPECT_TRUE(jubo::IsWhollyEmpty(info));
  CHomeInfo visited = info;
  visited.visitors.visits.resize(1);
  EXPECT_FALSE(jubo::IsWhollyEmpty(visited));
  CHomeInfo counted = info;
  counted.newMovieCommentCount = 1;
  EXPECT_FALSE(jubo::IsWhollyEmpty(counted));
}

}  // namespace
