// Each page reader against the stand-in's pages, logging in first: what the reader makes of
// a page equals the account data the page was made from, also after the data changed.
#include "tests/service/FixedClock.h"
#include "platform/CodePage.h"
#include "service/pages/FootprintReader.h"
#include "service/pages/HomeReader.h"
#include "service/pages/NewTopicListReader.h"
#include "service/pages/TopicBBSListReader.h"
#include "tests/service/SiteFixture.h"
#include "tests/service/pages/StandinTexts.h"
#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/Counters.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/PageText.h"
#include "tools/standin/Profile.h"
#include "tools/standin/Visitors.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using standin::CommunityPost;
using standin::Model;
using standin::PostKind;
using testing_pages::AsPage;
using testing_pages::At;
using testing_pages::FixedClock;
using testing_pages::W;

namespace {

// messages, diaries with comments, album comments, video comments, premium, friends, communities, own id
using HeadFields = std::tuple<int, int, int, int, bool, int, int, int>;
// month, day, title, id, owner id, owner name
using DiaryFields = std::tuple<int, int, std::wstring, int, int, std::wstring>;
// month, day, title, id, owner id, owner name, comment count
using CommentFields = std::tuple<int, int, std::wstring, int, int, std::wstring, int>;
// month, day, title, topic id, community id, community name, comment count, kind
using PostFields = std::tuple<int, int, std::wstring, int, int, std::wstring, int, int>;
// name, user id, year, month, day, hour, minute
using VisitFields = std::tuple<std::wstring, int, int, int, int, int, int>;

// Reader output and model data reduced to the same tuples, so one defaulted comparison checks
// both.
struct HomeFields {
  HeadFields head;
  std::vector<DiaryFields> diaries;
  std::vector<CommentFields> comments;
  std::vector<PostFields> posts;
  bool operator==(const HomeFields&) const = default;
};

// Projects the parsed home info onto each date's month and day, plus ids, names and counts.
HomeFields Read(const jubo::CHomeInfo& info) {
  HomeFields fields{{info.newMessageCount, info.newCommentDiaryCount, info.newAlbumCommentCount,
                     info.newMovieCommentCount, info.premium, info.friendCount, info.communityCount, info.ownUserId},
                    {}, {}, {}};
  for (const auto& d : info.diaries) {
    fields.diaries.emplace_back(d.date.month, d.date.day, d.title, d.id, d.ownerId, d.ownerName);
  }
  for (const auto& c : info.diaryComments) {
    fields.comments.emplace_back(c.date.month, c.date.day, c.title, c.id, c.ownerId, c.ownerName, c.commentCount);
  }
  for (const auto& p : info.communityLogs) {
    fields.posts.emplace_back(p.date.month, p.date.day, p.title, p.topicId, p.communityId, p.communityName,
                              p.commentCount, p.kind);
  }
  return fields;
}

// Builds the fields the home page should yield from the model parts. Titles and names go through
// AsPage to match the reader's text, and the post kind enum becomes its int.
HomeFields Expected(Model& model) {
  const auto& profile = model.Part<standin::Profile>();
  const auto& counters = model.Part<standin::Counters>();
  HomeFields fields{{counters.newMessages, counters.diariesWithNewComments, counters.newAlbumComments,
                     counters.newVideoComments, profile.premium, profile.friendCount, profile.communityCount,
                     model.userId},
                    {}, {}, {}};
  for (const auto& d : model.Part<standin::FriendDiaries>().entries) {
    fields.diaries.emplace_back(d.written.month, d.written.day, AsPage(d.title), d.id, d.ownerId, AsPage(d.ownerName));
  }
  for (const auto& c : model.Part<standin::CommentedDiaries>().entries) {
    fields.comments.emplace_back(c.lastComment.month, c.lastComment.day, AsPage(c.title), c.id, c.ownerId,
                                 AsPage(c.ownerName), c.commentCount);
  }
  for (const auto& p : model.Part<standin::CommunityPosts>().posts) {
    fields.posts.emplace_back(p.posted.month, p.posted.day, AsPage(p.title), p.id, p.communityId, AsPage(p.communityName),
                              p.commentCount, static_cast<int>(p.kind));
  }
  return fields;
}

// The author id is 3000 plus the id's last two digits, so post 5001 gets author 3001; every author
// has the same name.
CommunityPost Post(int id, int communityId, const char* communityName, PostKind kind, const char* title, int comments,
                   platform::LocalTime posted, const char* body = "") {
  return CommunityPost{id, communityId, communityName, kind, title, comments, posted, 3000 + id % 100, "ジュボ太郎",
                       body};
}

// The entry the new-topic reader should produce for a post, with the full date and the kind as
// int8_t.
jubo::DetailTopic Detail(const CommunityPost& p) {
  jubo::DetailTopic topic;
  topic.date = jubo::DateTime(p.posted.year, p.posted.month, p.posted.day, p.posted.hour, p.posted.minute);
  topic.title = AsPage(p.title);
  topic.topicId = p.id;
  topic.communityId = p.communityId;
  topic.communityName = AsPage(p.communityName);
  topic.commentCount = p.commentCount;
  topic.kind = static_cast<std::int8_t>(p.kind);
  return topic;
}

// Each test sets the site's model through site.WithModel, reads with the fixed account, and
// compares the result with what the model holds.
class ReadersOnSite : public testsupport::SiteTest {
 protected:
  // The first request found no session: the reader logged in and asked again.
  void ExpectLoggedInFor(const std::string& target) {
    EXPECT_EQ(Received(), (std::vector<std::string>{"GET " + target, "POST /login.pl", "GET " + target}));
  }

  const jubo::CAccount account{testsupport::kEmail, testsupport::kPassword};
};

TEST_F(ReadersOnSite, HomePageReadsAsTheAccountHasItAndFollowsItsChanges) {
  // The clock fixes today, which decides how each entry's date is written on the page.
  const FixedClock clock(2010, 8, 9);
  site.WithModel([](Model& model) {
    model.Part<standin::Profile>() = {true, 37, 12};
    model.Part<standin::Counters>() = {2, 5, 0, 4};
    model.Part<standin::FriendDiaries>().entries = {
        {1001, 2001, "はなこ", "今日の①ランチ", At(2010, 8, 9, 10, 42)},       // today: time only, one line
        {1002, 2002, "じろう&さぶろう", "㈱ジュボの新製品～速報", At(2010, 8, 8, 9, 0)},  // several lines
        {1003, 2003, "ゆき", "夏休み", At(2010, 8, 7, 22, 15)},
    };
    model.Part<standin::CommentedDiaries>().entries = {
        {3001, 4001, "やまだ", "①回目の登山", 7, At(2010, 8, 9, 11, 5)},
        {3002, 4002, "さとう", "映画～感想", 15, At(2010, 8, 6, 20, 0)},
    };
    model.Part<standin::CommunityPosts>().posts = {
        Post(5001, 6001, "㈱ジュボ愛好会", PostKind::Topic, "自己紹介トピ①", 23, At(2010, 8, 9, 9, 15)),
        Post(5002, 6002, "東京オフ会", PostKind::Event, "オフ会～夏", 4, At(2010, 8, 8, 18, 0)),
        Post(5003, 6003, "色&形", PostKind::Questionnaire, "好きな色は？", 0, At(2010, 8, 5, 7, 30)),
    };
  });

  // info is reused for the second read, so the expected lists also check that old entries are
  // replaced, not kept.
  jubo::CHomeInfo info;
  jubo::ReadHome(account, info);
  ExpectLoggedInFor("/home.pl");
  EXPECT_EQ(Read(info), site.WithModel(Expected));

  // The change turns premium off, puts a newer diary first and raises one comment count; the
  // second read must show each of these.
  site.WithModel([](Model& model) {
    model.Part<standin::Profile>().premium = false;
    auto& diaries = model.Part<standin::FriendDiaries>().entries;
    diaries.insert(diaries.begin(), {1004, 2004, "㈱ジュボ広報①", "新しい日記", At(2010, 8, 9, 11, 50)});
    model.Part<standin::CommentedDiaries>().entries[1].commentCount = 16;
  });
  jubo::ReadHome(account, info);
  // Four requests in all: the second read made one GET with the session from the first login.
  EXPECT_EQ(Received().size(), 4u);  // the session still holds
  EXPECT_EQ(Read(info), site.WithModel(Expected));
  ASSERT_EQ(info.diaries.size(), 4u);
  EXPECT_EQ(info.diaries.front().id, 1004);
  EXPECT_EQ(info.diaryComments.at(1).commentCount, 16);
}

TEST_F(ReadersOnSite, VisitorPageReadsAsTheAccountHasItAndShowsANewVisitor) {
  const FixedClock clock(2010, 1, 5);  // the December visit is last year's
  // Both lambdas reduce visits to name, user id and full time, paired with the total access count.
  auto expected = [](Model& model) {
    const auto& visitors = model.Part<standin::Visitors>();
    std::vector<VisitFields> visits;
    for (const auto& v : visitors.visits) {
      visits.emplace_back(AsPage(v.name), v.userId, v.when.year, v.when.month, v.when.day, v.when.hour, v.when.minute);
    }
    return std::make_pair(visitors.totalAccesses, visits);
  };
  auto read = [](const jubo::FootprintList& list) {
    std::vector<VisitFields> visits;
    for (const auto& v : list.visits) visits.emplace_back(v.name, v.userId, v.year, v.month, v.day, v.hour, v.minute);
    return std::make_pair(list.totalAccesses, visits);
  };
  site.WithModel([](Model& model) {
    model.Part<standin::Visitors>() = {98765,
                                       {{At(2010, 1, 5, 10, 5), 501, "はなこ"},
                                        {At(2010, 1, 1, 0, 0), 502, "㈱ジュボ広報①"},
                                        {At(2009, 12, 31, 23, 59), 503, "ゆき～&～"}}};
  });

  jubo::FootprintList list;
  jubo::ReadFootprints(account, list);
  ExpectLoggedInFor("/show_log.pl");
  EXPECT_EQ(read(list), site.WithModel(expected));

  // One more access and a newest visitor first; the second read must show both.
  site.WithModel([](Model& model) {
    auto& visitors = model.Part<standin::Visitors>();
    ++visitors.totalAccesses;
    visitors.visits.insert(visitors.visits.begin(), {At(2010, 1, 5, 11, 58), 504, "新しい人"});
  });
  jubo::ReadFootprints(account, list);
  EXPECT_EQ(read(list), site.WithModel(expected));
  ASSERT_EQ(list.visits.size(), 4u);
  EXPECT_EQ(list.visits.front().userId, 504);
}

TEST_F(ReadersOnSite, NewPostsReadAsTheAccountHasThemAndPageOnceMoreArrive) {
  auto expected = [](Model& model) {
    std::vector<jubo::DetailTopic> posts;
    for (const auto& p : model.Part<standin::CommunityPosts>().posts) posts.push_back(Detail(p));
    return posts;
  };
  site.WithModel([](Model& model) {
    model.Part<standin::CommunityPosts>().posts = {
        Post(1001, 501, "㈱ジュボ～同好会", PostKind::Topic, "①自己紹介トピック", 12, At(2008, 3, 7, 9, 5)),
        Post(2002, 502, "写真部", PostKind::Event, "春のオフ会～第(2)回～", 3, At(2008, 3, 6, 23, 59)),
        Post(3003, 501, "㈱ジュボ～同好会", PostKind::Questionnaire, "春&秋、どっち？", 0, At(2008, 3, 5, 0, 1)),
    };
  });

  std::vector<jubo::DetailTopic> posts;
  int page = 1;
  jubo::ReadNewTopicList(account, posts, page);
  ExpectLoggedInFor("/new_bbs.pl?page=1");
  // 0 means no next page: three posts fit on one page.
  EXPECT_EQ(page, 0);
  EXPECT_EQ(posts, site.WithModel(expected));

  site.WithModel([](Model& model) {
    auto& all = model.Part<standin::CommunityPosts>().posts;
    // A full page of newer posts pushes the three older ones to a second page. So the first read
    // returns exactly kNewPostsPerPage posts and page 2, and the second read appends the rest and
    // returns 0.
    for (int i = 1; i <= standin::kNewPostsPerPage; ++i) {
      all.insert(all.begin(), Post(4000 + i, 502, "写真部", PostKind::Topic, "撮影会", i, At(2008, 3, 8, 10, i)));
    }
  });
  // Both are reset because each read appends and requests the page it is given.
  posts.clear();
  page = 1;
  jubo::ReadNewTopicList(account, posts, page);
  ASSERT_EQ(page, 2);
  EXPECT_EQ(posts.size(), static_cast<std::size_t>(standin::kNewPostsPerPage));
  jubo::ReadNewTopicList(account, posts, page);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(posts, site.WithModel(expected));
  // The second read asked for the page number the first one returned.
  EXPECT_EQ(Received().back(), "GET /new_bbs.pl?page=2");
}

TEST_F(ReadersOnSite, TopicListReadsTheCommunitysTopicsWithTheirBodies) {
  site.WithModel([](Model& model) {
    model.Part<standin::CommunityPosts>().posts = {
        Post(1003, 501, "㈱ジュボ～同好会", PostKind::Event, "春のオフ会", 1, At(2008, 3, 8, 8, 0), "行きます"),
        Post(1001, 501, "㈱ジュボ～同好会", PostKind::Topic, "①自己紹介トピック", 12, At(2008, 3, 7, 9, 5),
             "はじめまして、太郎です。\n㈱ジュボで働いています～\n\nA & B <よろしく>"),
        Post(2001, 502, "写真部", PostKind::Topic, "撮影会", 0, At(2008, 3, 7, 8, 0), "明日です"),
        Post(1002, 501, "㈱ジュボ～同好会", PostKind::Topic, "雑談 <A&B>", 3, At(2008, 3, 6, 23, 59), "一行だけ"),
    };
  });

  std::vector<jubo::TopicSummary> topics;
  jubo::ReadTopicBBSList(account, topics, 501);
  ExpectLoggedInFor("/list_bbs.pl?id=501&type=bbs");

  // The topics of the community only, their body lines joined by CR LF and the text decoded.
  std::vector<jubo::TopicSummary> expected;
  site.WithModel([&expected](Model& model) {
    for (const auto& p : model.Part<standin::CommunityPosts>().posts) {
      // Only community 501's posts of kind Topic are expected, so the event 1003 and the topic of
      // community 502 must not appear.
      if (p.communityId != 501 || p.kind != PostKind::Topic) continue;
      jubo::TopicSummary topic;
      topic.date = jubo::DateTime(p.posted.year, p.posted.month, p.posted.day, p.posted.hour, p.posted.minute);
      topic.topicId = p.id;
      topic.communityId = p.communityId;
      topic.title = AsPage(p.title);
      // Body newlines become CR LF, and the body is decoded with W, while title and names go
      // through AsPage.
      for (const wchar_t c : W(p.body)) topic.body += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
      topic.authorName = AsPage(p.authorName);
      topic.authorId = p.authorId;
      topic.commentCount = p.commentCount;
      expected.push_back(topic);
    }
  });
  // Guards the expectation itself: two of the four posts are topics of community 501.
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(topics, expected);
}

}  // namespace
