// The friend and community list readers against the stand-in's paged lists: every page read,
// one second apart, up to the page cap; a later page that fails or holds no list fails the read.
#include "platform/CodePage.h"
#include "service/commands/Exceptions.h"
#include "service/http/CookieStore.h"
#include "service/pages/CommunityListReader.h"
#include "service/pages/ListPageTexts.h"
#include "service/pages/MyJuboListReader.h"
#include "tests/service/SiteFixture.h"
#include "tests/service/pages/StandinTexts.h"
#include "tools/standin/FriendList.h"
#include "tools/standin/JoinedCommunities.h"
#include "tools/standin/PageText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using standin::Fault;
using standin::Model;
using testing_pages::W;

namespace {

// The pause each reader takes between page requests; no pause comes before the first request.
constexpr std::chrono::milliseconds kPagePause{1000};
// A page carrying none of the list markers, served instead of a later list page.
const std::string kMaintenance = "<html><body><p>ただいまメンテナンス中です。</p></body></html>\n";

// Each test gets a site with 35 friends and 19 communities behind a logged-in session;
// sleeper.Pauses() lists every pause a reader took.
class ListReadersOnSite : public testsupport::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    // Logged in already, so every request is a page of the list.
    jubo::SetServiceCookie("BF_SESSION", site.WithModel([](Model& model) { return model.OpenSession(); }));
    site.WithModel([](Model& model) {
      auto& friends = model.Part<standin::FriendList>().friends;
      // Friends go in with descending ids and names holding <&>, so the tests check that the list
      // comes back sorted by id and still escaped.
      for (int i = 35; i >= 1; --i) friends.push_back({1000 + i, "友人" + std::to_string(i) + "<&>", i});
      auto& communities = model.Part<standin::JoinedCommunities>().communities;
      // Every fifth community is managed, and the names carry brackets and an ampersand, which
      // must not be taken as the member count.
      for (int i = 1; i <= 19; ++i) communities.push_back({6000 + i, "コミュ(" + std::to_string(i) + ")&", 10 * i, i % 5 == 0});
    });
  }

  // Every pause comes after the page before it was read: the pause number equals the pages
  // requested so far.
  void ExpectPausesAfterEachPage() {
    sleeper.onPause = [this](int number) { EXPECT_EQ(static_cast<int>(site.Requests().size()), number); };
  }

  const jubo::CAccount account{testsupport::kEmail, testsupport::kPassword};
};

// The stale entry is gone after the read, so ReadMyJuboList replaces the list passed in rather
// than appending to it.
TEST_F(ListReadersOnSite, FriendListReadsEveryPageInIdOrder) {
  ExpectPausesAfterEachPage();
  std::vector<jubo::MyJubo> friends{{1, L"stale"}};
  jubo::ReadMyJuboList(account, friends);

  ASSERT_EQ(friends.size(), 35u);
  for (int i = 1; i <= 35; ++i) {
    EXPECT_EQ(friends[i - 1].userId, 1000 + i);
    EXPECT_EQ(friends[i - 1].nickname, W("友人" + std::to_string(i) + "&lt;&amp;&gt;"));
  }
  // Four pages: the next-page links of pages 1 to 3 come in three letter cases.
  EXPECT_EQ(Received(), (std::vector<std::string>{"GET /list_friend_simple.pl?page=1&sort=id&tag_id=all",
                                                  "GET /list_friend_simple.pl?page=2&sort=id&tag_id=all",
                                                  "GET /list_friend_simple.pl?page=3&sort=id&tag_id=all",
                                                  "GET /list_friend_simple.pl?page=4&sort=id&tag_id=all"}));
  // Four pages take three pauses, one after each page but the last.
  EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>(3, kPagePause));
}

// The read puts a placeholder item with id 0 and an empty name first, replacing the item passed
// in, and the 19 communities follow over three pages.
TEST_F(ListReadersOnSite, CommunityListReadsEveryPageAfterThePlaceholder) {
  ExpectPausesAfterEachPage();
  jubo::CCommunityList list{{jubo::CommunityItem(99, true)}};
  jubo::ReadCommunityList(account, 100001, list);

  ASSERT_EQ(list.items.size(), 20u);
  EXPECT_EQ(list.items[0].id, 0);
  EXPECT_EQ(list.items[0].name, L"");
  for (int i = 1; i <= 19; ++i) {
    const jubo::CommunityItem& c = list.items[i];
    EXPECT_EQ(c.id, 6000 + i);
    EXPECT_EQ(c.name, W("コミュ(" + std::to_string(i) + ")&amp;"));
    EXPECT_EQ(c.memberCount, 10 * i);
    EXPECT_EQ(c.managed, i % 5 == 0);
    EXPECT_EQ(c.iconUrl, L"http://img.jubo.example/photo/comm/" + std::to_wstring(6000 + i) + L"s.jpg");
  }
  EXPECT_EQ(Received(), (std::vector<std::string>{"GET /list_community.pl?page=1&id=100001",
                                                  "GET /list_community.pl?page=2&id=100001",
                                                  "GET /list_community.pl?page=3&id=100001"}));
  EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>(2, kPagePause));
}

// With no entries, friends stays empty and the community list holds only the placeholder; each
// read fetches one page, so no pause is taken.
TEST_F(ListReadersOnSite, UserWithoutEntriesHasAnEmptyList) {
  site.WithModel([](Model& model) {
    model.Part<standin::FriendList>().friends.clear();
    model.Part<standin::JoinedCommunities>().communities.clear();
  });
  std::vector<jubo::MyJubo> friends;
  jubo::ReadMyJuboList(account, friends);
  EXPECT_TRUE(friends.empty());
  jubo::CCommunityList list;
  jubo::ReadCommunityList(account, 100001, list);
  EXPECT_EQ(list.items.size(), 1u);
  EXPECT_TRUE(sleeper.Pauses().empty());
}

// Each page links the next one forever. The friend read stops after 26 requests and the community
// read after 21, with one pause before each request but the first: 25, then 20 more.
TEST_F(ListReadersOnSite, PagesThatNeverEndStopAtTheCap) {
  site.AddPage("/list_friend_simple.pl", [](Model&, const standin::Request& request) {
    const std::string next = std::to_string(standin::QueryNumber(request, "page", 1) + 1);
    return standin::Reply::Page("<div id=\"friendList\">\n<a href=\"list_friend_simple.pl?page=" + next +
                                "&sort=id&tag_id=all\">次を表示</a>\n");
  });
  site.AddPage("/list_community.pl", [](Model&, const standin::Request& request) {
    const std::string next = std::to_string(standin::QueryNumber(request, "page", 1) + 1);
    return standin::Reply::Page("<!--[MessageArea]-->\n<a href=\"list_community.pl?page=" + next +
                                "&id=1\">次を表示</a>\n");
  });

  std::vector<jubo::MyJubo> friends;
  jubo::ReadMyJuboList(account, friends);
  EXPECT_EQ(site.Requests().size(), 26u);
  EXPECT_EQ(site.Requests().back().target, "/list_friend_simple.pl?page=26&sort=id&tag_id=all");
  EXPECT_EQ(sleeper.Pauses().size(), 25u);

  site.ClearRequests();
  jubo::CCommunityList list;
  jubo::ReadCommunityList(account, 1, list);
  EXPECT_EQ(site.Requests().size(), 21u);
  EXPECT_EQ(sleeper.Pauses().size(), 25u + 20u);
}

// skip = 1 lets the first page through and fails the second. The error page throws
// CInternalServerErrorException, and the friends read from page one stay in the list.
TEST_F(ListReadersOnSite, LaterPageThatFailsFailsTheRead) {
  std::vector<jubo::MyJubo> friends;
  site.SetFault("/list_friend_simple.pl", [] {
    Fault fault = Fault::ErrorPage();
    fault.skip = 1;
    return fault;
  }());
  EXPECT_THROW(jubo::ReadMyJuboList(account, friends), jubo::CInternalServerErrorException);
  EXPECT_EQ(friends.size(), static_cast<std::size_t>(standin::kFriendsPerPage));

  // A page without the list after one that named it: the service could not show it.
  Fault maintenance = Fault::Serve(kMaintenance);
  maintenance.skip = 1;
  site.SetFault("/list_friend_simple.pl", maintenance);
  try {
    jubo::ReadMyJuboList(account, friends);
    ADD_FAILURE() << "a partial friend list was taken as whole";
  } catch (const char* text) {
    EXPECT_STREQ(text, jubo::kMyJuboListIncompleteText);
  }
  EXPECT_EQ(friends.size(), static_cast<std::size_t>(standin::kFriendsPerPage));

  // The same fault fails the community read with its own text, leaving the placeholder plus the
  // first page's communities.
  site.SetFault("/list_community.pl", maintenance);
  jubo::CCommunityList list;
  try {
    jubo::ReadCommunityList(account, 100001, list);
    ADD_FAILURE() << "a partial community list was taken as whole";
  } catch (const char* text) {
    EXPECT_STREQ(text, jubo::kCommunityListIncompleteText);
  }
  EXPECT_EQ(list.items.size(), 1u + standin::kCommunitiesPerPage);
}

}  // namespace
