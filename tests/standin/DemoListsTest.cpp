// The demo account's friend and community lists as the client reads them: over several pages,
// in step with the home page's counts, and changing now and then.
#include "service/pages/CommunityListReader.h"
#include "service/pages/HomeReader.h"
#include "service/pages/MyJuboListReader.h"
#include "tests/service/FixedClock.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/DemoAccount.h"
#include "tools/standin/FriendList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testsupport::SiteTest;

namespace {

struct Lists {
  jubo::CHomeInfo home;
  std::vector<jubo::MyJubo> friends;
  jubo::CCommunityList communities;
};

Lists ReadLists(const jubo::CAccount& account) {
  Lists lists;
  jubo::ReadHome(account, lists.home);
  jubo::ReadMyJuboList(account, lists.friends);
  jubo::ReadCommunityList(account, lists.home.ownUserId, lists.communities);
  EXPECT_EQ(lists.home.friendCount, static_cast<int>(lists.friends.size()));
  EXPECT_EQ(lists.home.communityCount + 1, static_cast<int>(lists.communities.items.size()));
  return lists;
}

TEST_F(SiteTest, DemoListsSpanPagesFollowTheHomeCountsAndChangeSlowly) {
  const testing_pages::FixedClock clock(2010, 1, 3, 0, 30);
  site.WithModel(standin::SeedDemoAccount);
  const jubo::CAccount account(testsupport::kEmail, testsupport::kPassword);

  const Lists before = ReadLists(account);
  EXPECT_GE(sleeper.Pauses().size(), 3u);  // more than one page of each
  // The people of the other pages are friends, and the communities of the posts are joined.
  EXPECT_TRUE(std::any_of(before.friends.begin(), before.friends.end(), [](const auto& f) { return f.userId == 2001; }));
  const auto& communities = before.communities.items;
  EXPECT_TRUE(std::any_of(communities.begin(), communities.end(), [](const auto& c) { return c.id == 6001; }));
  EXPECT_TRUE(std::any_of(communities.begin(), communities.end(), [](const auto& c) { return c.managed; }));

  site.WithModel(standin::AdvanceDemoAccount);
  EXPECT_EQ(ReadLists(account).friends.size(), before.friends.size());  // one step changes little
  for (int step = 2; step <= 12; ++step) site.WithModel(standin::AdvanceDemoAccount);
  const Lists after = ReadLists(account);
  EXPECT_NE(after.friends, before.friends);
  EXPECT_GT(after.communities.items.size(), before.communities.items.size());
}

TEST_F(SiteTest, ADemoFriendLeavesOnceARunAFewMinutesAfterTheStart) {
  // The demo steps every 30 s for an hour; the friends-left box is to show once, not every
  // few minutes.
  const testing_pages::FixedClock start(2010, 1, 3, 0, 30);
  site.WithModel(standin::SeedDemoAccount);
  const auto friendIds = [this] {
    std::vector<int> ids;
    site.WithModel([&ids](standin::Model& model) {
      for (const standin::Friend& person : model.Part<standin::FriendList>().friends) ids.push_back(person.userId);
    });
    return ids;
  };
  std::vector<int> before = friendIds();
  std::vector<int> leftAtMinute;
  for (int minute = 0; minute < 60; ++minute) {
    const testing_pages::FixedClock now(2010, 1, 3, (30 + minute) / 60, (30 + minute) % 60);
    for (int half = 0; half < 2; ++half) {
      site.WithModel(standin::AdvanceDemoAccount);
      const std::vector<int> after = friendIds();
      for (const int id : before) {
        if (std::find(after.begin(), after.end(), id) == after.end()) leftAtMinute.push_back(minute);
      }
      before = after;
    }
  }
  EXPECT_EQ(leftAtMinute, std::vector<int>{3});
}

}  // namespace
