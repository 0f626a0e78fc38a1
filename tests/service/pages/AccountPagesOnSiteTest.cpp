// The message, profile, favourite and diary readers against the stand-in's pages, logging in
// first: what a reader makes of a page equals the account data the page was made from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "service/pages/DiarySummaryReaders.h"
#include "service/pages/InboxListReader.h"
#include "service/pages/LastLoginReader.h"
#include "service/pages/MessageReader.h"
#include "service/pages/MyDiaryListReader.h"
#include "service/pages/ProfileReader.h"
#include "tests/service/FixedClock.h"
#include "tests/service/SiteFixture.h"
#include "tests/service/pages/StandinTexts.h"
#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/Favourites.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/Messages.h"
#include "tools/standin/OwnDiaries.h"
#include "tools/standin/OwnProfile.h"
#include "tools/standin/PageText.h"

using standin::Model;
using testing_pages::AsPage;
using testing_pages::At;
using testing_pages::FixedClock;
using testing_pages::W;

namespace {

// Builds a DateTime to the minute from a LocalTime, because DiarySummary compares at that
// precision.
jubo::DateTime Date(const platform::LocalTime& t) { return jubo::DateTime(t.year, t.month, t.day, t.hour, t.minute); }

class AccountPagesOnSite : public testsupport::SiteTest {
 protected:
  // Checks the exact request sequence: the target, a login post, then the target again. This is
  // the sequence when a reader, not yet logged in, logs in and retries the same page.
  void ExpectLoggedInFor(const std::string& target) {
    EXPECT_EQ(Received(), (std::vector<std::string>{"GET " + target, "POST /login.pl", "GET " + target}));
  }

  const jubo::CAccount account{testsupport::kEmail, testsupport::kPassword};
};

TEST_F(AccountPagesOnSite, InboxPagesListEveryMessageWithItsState) {
  site.WithModel([](Model& model) {
    auto& messages = model.Part<standin::Messages>();
    // kMessagesPerPage + 2 messages fill page 1 and leave two for page 2. States cycle through i %
    // 3, and one sender holds "&" to test escaping.
    for (int i = 0; i < standin::kMessagesPerPage + 2; ++i) {
      messages.inbox.push_back({messages.NewId(), 2000 + i, i == 1 ? "じろう&さぶろう" : "はなこ①",
                                "件名～" + std::to_string(i), "本文", At(2010, 8, 9 - i % 9, 10, i),
                                static_cast<standin::MessageState>(i % 3)});
    }
  });
  auto expected = [](Model& model) {
    std::vector<jubo::MessageListItem> items;
    for (const auto& m : model.Part<standin::Messages>().inbox) {
      items.push_back({m.received.month, m.received.day, AsPage(m.subject), AsPage(m.senderName), W(m.id),
                       static_cast<std::int8_t>(m.state)});
    }
    return items;
  };

  std::vector<jubo::MessageListItem> items;
  bool hasNext = false;
  jubo::ReadInboxMessageList(account, items, 1, hasNext);
  ExpectLoggedInFor("/list_message.pl?page=1&box=inbox");
  EXPECT_TRUE(hasNext);
  std::vector<jubo::MessageListItem> all = items;
  // The second call reuses items, so page 1 was copied into all first.
  jubo::ReadInboxMessageList(account, items, 2, hasNext);
  EXPECT_FALSE(hasNext);
  all.insert(all.end(), items.begin(), items.end());
  // WithModel returns what the lambda returns, here the expected list for both pages.
  EXPECT_EQ(all, site.WithModel(expected));
}

TEST_F(AccountPagesOnSite, UnopenedMessagesReadWithTheirBodiesAndReadingOpensThem) {
  site.WithModel([](Model& model) {
    auto& messages = model.Part<standin::Messages>();
    messages.inbox = {
        {"00a1", 2001, "はなこ", "週末①の予定", "こんにちは。\n<土曜日> & 日曜日～", At(2010, 8, 9, 10, 5),
         standin::MessageState::Unopened},
        {"00b2", 2002, "じろう", "既読", "x", At(2010, 8, 8, 9, 0), standin::MessageState::Opened},
        {"00c3", 2003, "ゆき", "二通目", "一行", At(2010, 8, 7, 23, 59), standin::MessageState::Unopened},
    };
  });

  std::vector<std::wstring> ids;
  jubo::ReadNewMessageList(account, ids);
  ExpectLoggedInFor("/list_message.pl");
  // Only unopened messages are listed, in inbox order, so 00b2 is left out.
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"00a1", L"00c3"}));

  jubo::ReceiveMessage message;
  jubo::ReadMessage(account, "00a1", message);
  EXPECT_EQ(Received().back(), "GET /view_message.pl?id=00a1&box=inbox");
  // The body's "\n" comes back as "\r\n", while "<", ">" and "&" arrive as plain text.
  EXPECT_EQ(message, (jubo::ReceiveMessage{2001, L"はなこ", L"週末①の予定", L"こんにちは。\r\n<土曜日> & 日曜日～",
                                           "00a1", 2010, 8, 9, 10, 5}));

  jubo::ReadNewMessageList(account, ids);
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"00c3"}));
}

TEST_F(AccountPagesOnSite, OwnProfileReadsTheStatedIdNameJobAndHobbies) {
  site.WithModel([](Model& model) {
    model.nickname = "ジュボ&太郎";
    model.Part<standin::OwnProfile>() = {"東京都", {"読書", "スポーツ観戦", "映画鑑賞"}, "専門職", "よろしく"};
  });
  jubo::JuboProfile profile;
  // The reader needs the user id beforehand; it forms the show_profile.pl?id=100001 request
  // checked below.
  profile.userId = site.WithModel([](Model& model) { return model.userId; });
  jubo::ReadMyProfile(account, profile);
  ExpectLoggedInFor("/show_profile.pl?id=100001");
  // The nickname's "&" comes back escaped as "&amp;", unlike the message body above.
  EXPECT_EQ(profile, (jubo::JuboProfile{100001, 10, 1, {0, 1, 2, 16}, L"ジュボ&amp;太郎"}));
}

TEST_F(AccountPagesOnSite, FavouritesPageByPageWithTheirLastLogin) {
  // Pins the clock at 2010-08-09 12:00. User i last logged in on day 9 - i at 11:30. So i=0 is 30
  // minutes ago ("1時間以内"), i=2 is two days and 30 minutes ago ("3日以内") and i=4 is four days ago
  // ("3日以上").
  const FixedClock clock(2010, 8, 9, 12, 0);
  site.WithModel([](Model& model) {
    auto& users = model.Part<standin::Favourites>().users;
    // One more user than a page holds, so page 2 carries a single entry.
    for (int i = 0; i < standin::kFavouritesPerPage + 1; ++i) {
      users.push_back({3000 + i, i == 0 ? "ゆき～&" : "友達" + std::to_string(i), At(2010, 8, 9 - i, 11, 30)});
    }
  });
  auto expected = [](Model& model) {
    std::vector<jubo::LastLoginTime> users;
    for (const auto& u : model.Part<standin::Favourites>().users) {
      users.push_back({u.userId, AsPage(u.name), W(standin::LastLoginText(u.lastLogin, platform::Now()))});
    }
    return users;
  };

  std::vector<jubo::LastLoginTime> users;
  bool hasNext = false;
  jubo::ReadLastLoginTimes(account, users, 1, hasNext);
  ExpectLoggedInFor("/list_bookmark.pl?kind=friend&page=1");
  EXPECT_TRUE(hasNext);
  std::vector<jubo::LastLoginTime> all = users;
  jubo::ReadLastLoginTimes(account, users, 2, hasNext);
  EXPECT_FALSE(hasNext);
  all.insert(all.end(), users.begin(), users.end());
  EXPECT_EQ(all, site.WithModel(expected));
  EXPECT_EQ(all.at(0).lastLogin, L"1時間以内");
  EXPECT_EQ(all.at(2).lastLogin, L"3日以内");
  EXPECT_EQ(all.at(4).lastLogin, L"3日以上");
}

TEST_F(AccountPagesOnSite, DiarySummaryListsReadAsTheAccountHasThem) {
  site.WithModel([](Model& model) {
    auto& own = model.Part<standin::OwnDiaries>().entries;
    own = {{9002, "㈱ジュボに入社", "", At(2010, 8, 1, 9, 0), {{2001, "はなこ", At(2010, 8, 9, 10, 5)}}},
           {9001,
            "はじめて&日記",
            "",
            At(2010, 7, 1, 9, 0),
            {{2002, "じろう (2)", At(2010, 8, 8, 23, 59)}, {2003, "ゆき", At(2010, 8, 9, 11, 0)}}}};
    model.Part<standin::CommentedDiaries>().entries = {
        {3001, 4001, "やまだ", "第(2)回(登山)", 7, At(2010, 8, 9, 11, 5)},
        {3002, 4002, "さとう", "映画～感想", 15, At(2010, 8, 6, 20, 0)}};
    model.Part<standin::FriendDiaries>().entries = {{1001, 2001, "はなこ", "今日の①ランチ", At(2010, 8, 9, 10, 42)},
                                                    {1002, 2002, "(じろう)", "<速報>", At(2010, 8, 8, 9, 0)}};
  });

  std::vector<jubo::DiarySummary> list;
  jubo::ReadCommentList(account, list);
  ExpectLoggedInFor("/list_comment.pl");
  // Each comment on an own diary is its own entry, newest comment first: 11:00 on 9001, 10:05 on
  // 9002, then 23:59 the day before on 9001. The owner is the account itself (100001), with a
  // count of 0.
  EXPECT_EQ(list, (std::vector<jubo::DiarySummary>{
                      {Date(At(2010, 8, 9, 11, 0)), 9001, L"ゆき", 100001, L"はじめて&amp;日記", 0},
                      {Date(At(2010, 8, 9, 10, 5)), 9002, L"はなこ", 100001, L"㈱ジュボに入社", 0},
                      {Date(At(2010, 8, 8, 23, 59)), 9001, L"じろう (2)", 100001, L"はじめて&amp;日記", 0},
                  }));

  jubo::ReadDiaryResList(account, list);
  // Diaries commented on keep their comment counts, 7 and 15, and their writers' ids.
  EXPECT_EQ(list, (std::vector<jubo::DiarySummary>{
                      {Date(At(2010, 8, 9, 11, 5)), 3001, L"やまだ", 4001, L"第(2)回(登山)", 7},
                      {Date(At(2010, 8, 6, 20, 0)), 3002, L"さとう", 4002, L"映画～感想", 15},
                  }));

  jubo::ReadNewFriendDiaryList(account, list);
  // "<速報>" comes back as "&lt;速報&gt;", while parentheses in the name pass unchanged.
  EXPECT_EQ(list, (std::vector<jubo::DiarySummary>{
                      {Date(At(2010, 8, 9, 10, 42)), 1001, L"はなこ", 2001, L"今日の①ランチ", 0},
                      {Date(At(2010, 8, 8, 9, 0)), 1002, L"(じろう)", 2002, L"&lt;速報&gt;", 0},
                  }));
}

TEST_F(AccountPagesOnSite, OwnDiaryListPageByPage) {
  site.WithModel([](Model& model) {
    auto& own = model.Part<standin::OwnDiaries>().entries;
    // Entry i gets id 9100 - i, day 20 - i, hour i, minute 59 - i and i empty comments. Entry 3 is
    // therefore 9097, with 3 comments, on 8/17 at 3:56.
    for (int i = 0; i <= standin::kDiariesPerPage; ++i) {
      own.push_back({9100 - i, "日記&" + std::to_string(i), "", At(2010, 8, 20 - i, i, 59 - i), {}});
      own.back().comments.resize(static_cast<std::size_t>(i));
    }
  });
  jubo::DiaryList list;
  jubo::ReadMyDiaryList(account, list, 1);
  ExpectLoggedInFor("/list_diary.pl?page=1");
  EXPECT_TRUE(list.hasNext);
  EXPECT_EQ(list.ownId, 100001);
  ASSERT_EQ(list.items.size(), static_cast<std::size_t>(standin::kDiariesPerPage));
  EXPECT_EQ(list.items[3], (jubo::DiaryItem{L"日記&amp;3", 9097, 3, 2010, 8, 17, 3, 56}));

  jubo::ReadMyDiaryList(account, list, 2);
  EXPECT_FALSE(list.hasNext);
  // Only entry i = kDiariesPerPage spills onto page 2: 9090, with 10 comments, on 8/10 at 10:49.
  EXPECT_EQ(list.items, (std::vector<jubo::DiaryItem>{{L"日記&amp;10", 9090, 10, 2010, 8, 10, 10, 49}}));
}

}  // namespace
