// The friend list, the own profile and the community list against the stand-in: the friends
// who left, the caches and their tables, the profile's retries and what its result starts.
#include "app/AlertUnit.h"

#include "components/ModelObs.h"
#include "service/commands/CommandMessages.h"
#include "service/tables/MyCommunityTable.h"
#include "service/tables/UserTable.h"
#include "shop/ShopEnvironment.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/AlertProgramTest.h"
#include "tools/standin/FriendList.h"
#include "tools/standin/JoinedCommunities.h"
#include "tools/standin/Profile.h"
#include "windows/InfoRankingPanel.h"
#include "windows/InfoUnit.h"

namespace {

using platform::ShownMessageBox;

// Fixture for the friend, profile and community reads: it empties the shop environment around each
// test and puts the saved one back after. Its helpers fill the site's model, start one read and
// wait for its command, and flatten read lists into plain values for comparison.
class AlertFriendsTest : public testsupport::AlertProgramTest {
 protected:
  void SetUp() override {
    AlertProgramTest::SetUp();
    // The profile and the communities start the shop's rankings: no shop request leaves.
    savedShopEnvironment_ = GetShopEnvironment();
    // The environment is saved before it is emptied so that TearDown can hand the same value back.
    SetShopEnvironment({});
  }

  void TearDown() override {
    AlertProgramTest::TearDown();
    // Puts back the environment saved in SetUp, so tests that run later see it as it was.
    SetShopEnvironment(savedShopEnvironment_);
  }

  void SetFriends(std::vector<standin::Friend> friends) {
    // Replaces the site's whole friend list; the vector is moved into the model inside the lambda,
    // which runs while WithModel holds the model.
    site.WithModel([&](standin::Model& model) { model.Part<standin::FriendList>().friends = std::move(friends); });
  }

  void SetCommunities(std::vector<standin::JoinedCommunity> communities) {
    site.WithModel([&](standin::Model& model) {
      model.Part<standin::JoinedCommunities>().communities = std::move(communities);
    });
  }

  // Counting handled commands before the start means that a command handled earlier cannot satisfy
  // the wait. The result is false when no new command is handled within 20 seconds.
  bool ReadFriends() {
    const std::size_t before = HandledCount(jubo::kWmReadMyJuboCommand);
    Form_Alert->FollowUps().StartReadMyJuboList();
    return PumpUntilHandled(jubo::kWmReadMyJuboCommand, std::chrono::seconds(20), before + 1);
  }

  // Same scheme as ReadFriends: a new community command must be handled within 20 seconds.
  bool ReadCommunities() {
    const std::size_t before = HandledCount(jubo::kWmReadCommunityCommand);
    Form_Alert->FollowUps().StartReadCommunityList();
    return PumpUntilHandled(jubo::kWmReadCommunityCommand, std::chrono::seconds(20), before + 1);
  }

  // Keeps the items' order, so comparing against an expected vector also checks how the list is
  // sorted.
  static std::vector<std::pair<int, std::wstring>> Friends(const jubo::CMyJubos& friends) {
    std::vector<std::pair<int, std::wstring>> list;
    for (const jubo::MyJubo& person : friends.items) list.emplace_back(person.userId, person.nickname);
    return list;
  }

  // Only ids are kept, in list order, so expectations can be written as plain sorted vectors.
  static std::vector<int> CommunityIds(const jubo::CCommunityList& communities) {
    std::vector<int> ids;
    for (const jubo::CommunityItem& community : communities.items) ids.push_back(community.id);
    return ids;
  }

  // Counts every request the site has recorded whose path matches exactly; query strings or other
  // paths do not count.
  std::size_t Requests(const std::string& path) const {
    std::size_t count = 0;
    for (const standin::Request& request : site.Requests()) count += request.path == path ? 1 : 0;
    return count;
  }

 private:
  ShopEnvironment savedShopEnvironment_;
};

// ---- Friends

TEST_F(AlertFriendsTest, FriendsWhoLeftAreNamedOnceAndTheCacheAndItsTableTakeTheNewList) {
  // Each test writes the same account settings with EnableLoggingFootprint=0 before the program
  // starts.
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  // The cache holds 9, 3 and 5 and the site holds 7 and 5, so 3 and 9 are the friends who left;
  // the box names them as A [3] and C [9], lowest id first.
  OptionContainer->MyJubos.items = {{9, L"C"}, {3, L"A"}, {5, L"B"}};
  // Saving puts the old list in the table as well, so the later table read shows that the new list
  // replaced it.
  OptionContainer->SaveMyJubos();
  SetFriends({{7, "D", 1}, {5, "B2", 1}});  // 5 only changed the nickname
  int notified = 0;
  // The observer counts updates of the option model; the read must notify exactly once.
  TObserver observer(&OptionContainer->OptionModel);
  observer.SetOnUpdate([&](TObserver*) { ++notified; });

  ASSERT_TRUE(ReadFriends());
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(
                            "A [3] さん、C [9] さんがマイジュからいなくなりました。", "マイジュさんについて")}));
  // The site lists 7 before 5, but both the cache and the table hold the new list by ascending id,
  // with 5 carrying its changed nickname.
  const std::vector<std::pair<int, std::wstring>> expected{{5, L"B2"}, {7, L"D"}};
  EXPECT_EQ(Friends(OptionContainer->MyJubos), expected);
  jubo::CMyJubos stored;
  jubo::UserTable::ReadAll(stored, true);
  EXPECT_EQ(Friends(stored), expected);
  EXPECT_EQ(notified, 1);
  // The read is no longer pending once its handler has run.
  EXPECT_FALSE(Form_Alert->Reads().myJuboList.Pending());
  EXPECT_EQ(ConsoleLinesWith("マイジュリスト").back(), "Info : マイジュリストを取得しました。");
}

TEST_F(AlertFriendsTest, TheFirstReadFillsTheCacheWithoutABoxAndAnEmptyReadKeepsIt) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  // Listed 12 before 11 on purpose; the cache ends up as 11 then 12.
  SetFriends({{12, "はなこ", 3}, {11, "じろう", 4}});
  ASSERT_TRUE(ReadFriends());
  // With an empty cache, nobody can have left, so no box appears.
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_EQ(Friends(OptionContainer->MyJubos),
            (std::vector<std::pair<int, std::wstring>>{{11, L"じろう"}, {12, L"はなこ"}}));

  // A read that finds nobody changes neither the cache nor the table, and still notifies.
  SetFriends({});
  int notified = 0;
  TObserver observer(&OptionContainer->OptionModel);
  observer.SetOnUpdate([&](TObserver*) { ++notified; });
  ASSERT_TRUE(ReadFriends());
  EXPECT_TRUE(ui.Shown().empty());
  // The two friends from the first read are still cached after the empty read.
  EXPECT_EQ(OptionContainer->MyJubos.items.size(), 2u);
  jubo::CMyJubos stored;
  jubo::UserTable::ReadAll(stored, true);
  EXPECT_EQ(stored.items.size(), 2u);
  EXPECT_EQ(notified, 1);
}

TEST_F(AlertFriendsTest, AFailedFriendReadIsOnlyLogged) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  OptionContainer->MyJubos.items = {{3, L"A"}};
  // Every failure code from 1 to 3 is expected to give the same single warning line and nothing
  // more.
  for (const int code : {1, 2, 3}) {
    // Take puts the read in its pending state, as if its command had been started.
    Form_Alert->Reads().myJuboList.Take();
    Form_Alert->Reads().myJuboList.Error() = "エラーの文";
    // A result is planted so the test can show that a failed read never applies it: the cache
    // keeps its single friend.
    Form_Alert->Reads().myJuboList.Result() = {{4, L"x"}};
    // The handler is called directly with the result code instead of waiting for a command.
    Form_Alert->OnMyJuboListRead(code);
    EXPECT_FALSE(Form_Alert->Reads().myJuboList.Pending());
    EXPECT_EQ(ConsoleLines().back(), "Warn : マイジュリスト取得エラー エラーの文");
  }
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_EQ(OptionContainer->MyJubos.items.size(), 1u);
}

// ---- Profile

TEST_F(AlertFriendsTest, AProfileReadThatKeepsFailingIsTriedFiveTimesThenReported) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  // Setting times to -1 makes every request for the profile page fail in this test; the five start
  // lines below show the read being retried.
  standin::Fault fault = standin::Fault::Drop(standin::Fault::Transport::DropBeforeBody);
  fault.times = -1;
  site.SetFault("/show_profile.pl", fault);
  // A profile known from before (the reader empties its record before it asks the page).
  TempInfoContainer->MyProfile.userId = 100001;
  TempInfoContainer->MyProfile.name = L"はなこ";
  TempInfoContainer->MyProfile.jobCode = 3;
  const jubo::JuboProfile known = TempInfoContainer->MyProfile;
  Form_Alert->FollowUps().StartReadMyProfile();
  // The box appears only after the last attempt fails, so waiting for it covers all five tries.
  ASSERT_TRUE(PumpUntil([&] { return !ui.Shown().empty(); }));
  EXPECT_EQ(ConsoleLinesWith("プロフィールの読込みを開始しました。").size(), 5u);
  EXPECT_EQ(ConsoleLinesWith("Warn : プロフィール取得エラー ").size(), 5u);
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(
                            "プロフィールページからIDの取得が出来ませんでした。", "Jubo Alert - エラー")}));
  EXPECT_FALSE(Form_Alert->Reads().profile.Pending());
  // A failed profile read starts no community read.
  EXPECT_EQ(Requests("/list_community.pl"), 0u);
  // The failed reads filled the main form's own record, never the working state.
  EXPECT_EQ(TempInfoContainer->MyProfile, known);
}

TEST_F(AlertFriendsTest, ALoginFailureOfTheProfileIsReportedAtOnce) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  // A different password on the site makes the login fail.
  site.WithModel([](standin::Model& model) { model.password = "another"; });
  TempInfoContainer->MyProfile.userId = 100001;
  Form_Alert->FollowUps().StartReadMyProfile();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMyProfileCommand));
  EXPECT_EQ(ConsoleLinesWith("プロフィールの読込みを開始しました。").size(), 1u);
  EXPECT_EQ(ConsoleLinesWith("Warn : プロフィール取得エラー ログインに失敗しました。").size(), 1u);
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(
                            "プロフィールページからIDの取得が出来ませんでした。", "Jubo Alert - エラー")}));
  // The retry count already reads 5 after a single start line, so a login failure ends the retries
  // at once instead of trying again.
  EXPECT_EQ(Form_Alert->Reads().profile.Result().retryCount, 5);
}

TEST_F(AlertFriendsTest, AReadProfileReachesTheWorkingStateAndTheWindowWithTheCachedCommunities) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  // One cached community; its being cached is enough for the window to be told the list is ready
  // without another read.
  OptionContainer->Communities.items = {jubo::CommunityItem(6001, false)};
  TempInfoContainer->MyProfile.userId = 100001;
  Form_Alert->FollowUps().StartReadMyProfile();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMyProfileCommand));
  // The record the read filled reaches the working state with the result.
  EXPECT_EQ(TempInfoContainer->MyProfile, Form_Alert->Reads().profile.Result().profile);
  EXPECT_FALSE(TempInfoContainer->MyProfile.name.empty());
  EXPECT_EQ(ConsoleLinesWith("プロフィールを取得しました").back(), "Info : プロフィールを取得しました");
  // The window title carries the profile's user id.
  EXPECT_EQ(Form_Info->windowTitle().toStdString(), "Instant Jubo - 100001");
  EXPECT_TRUE(Form_Info->Panel_CM->profileReady);
  EXPECT_TRUE(Form_Info->Panel_CM->communityListReady);
  // No community read is left pending after the profile is handled.
  EXPECT_FALSE(Form_Alert->Reads().communityList.Pending());
  EXPECT_TRUE(ui.Shown().empty());
}

// ---- Communities

TEST_F(AlertFriendsTest, ChecksReadTheCommunitiesOnceTheCachedCountMatchesThePage) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  site.WithModel([](standin::Model& model) { model.Part<standin::Profile>() = {false, 0, 3}; });
  // The communities are out of id order, and one name contains markup; the cache and the table
  // both end up sorted as 6001, 6002, 6003.
  SetCommunities({{6003, "写真部", 40, false}, {6001, "猫の会", 12, true}, {6002, "<b>犬</b>の会", 8, false}});
  AddFriendDiary(1101, "旅行");  // a page with nothing on it is taken as no page
  StartQuietly();
  // A check starts both the community and the profile reads, and the wait below lasts until
  // neither is pending.
  ASSERT_TRUE(RunCheck());
  ASSERT_TRUE(PumpUntil(
      [] { return !Form_Alert->Reads().communityList.Pending() && !Form_Alert->Reads().profile.Pending(); }));
  // The reader's placeholder is no community.
  EXPECT_EQ(CommunityIds(OptionContainer->Communities), (std::vector<int>{6001, 6002, 6003}));
  jubo::CCommunityList stored;
  jubo::MyCommunityTable::ReadAll(stored, true);
  EXPECT_EQ(CommunityIds(stored), (std::vector<int>{6001, 6002, 6003}));
  EXPECT_TRUE(Form_Info->Panel_CM->communityListReady);
  EXPECT_EQ(ConsoleLinesWith("Info : コミュニティーリストを取得しました。").size(), 1u);

  // In the second check, the start line and the request count both stay at one: the cached count
  // now matches the page, so the list is not read again.
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(ConsoleLinesWith("コミュニティーリストの読込みを開始しました。").size(), 1u);
  EXPECT_EQ(Requests("/list_community.pl"), 1u);
}

TEST_F(AlertFriendsTest, ACommunityReadThatFindsNoneKeepsTheCacheAndStillCallsTheWindowBack) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  TempInfoContainer->MyProfile.userId = 100001;
  OptionContainer->Communities.items = {jubo::CommunityItem(5, false)};
  // The site returns no communities, yet the cache keeps its single item and the window is still
  // told the list is ready.
  SetCommunities({});
  ASSERT_TRUE(ReadCommunities());
  EXPECT_EQ(CommunityIds(OptionContainer->Communities), std::vector<int>{5});
  EXPECT_TRUE(Form_Info->Panel_CM->communityListReady);
  EXPECT_FALSE(Form_Alert->Reads().communityList.Pending());
}

TEST_F(AlertFriendsTest, ASecondCommunityReadWhilePendingDoesNothingAndAFailureIsOnlyLogged) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  TempInfoContainer->MyProfile.userId = 100001;
  OptionContainer->Communities.items = {jubo::CommunityItem(5, false)};
  site.WithModel([](standin::Model& model) { model.password = "another"; });
  Form_Alert->FollowUps().StartReadCommunityList();
  // The second start comes while the first read is still pending; only one start line is written,
  // so it does nothing.
  Form_Alert->FollowUps().StartReadCommunityList();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadCommunityCommand));
  EXPECT_EQ(ConsoleLinesWith("コミュニティーリストの読込みを開始しました。").size(), 1u);
  EXPECT_EQ(ConsoleLines().back(),
            "Warn : コミュニティーリスト取得エラー ログインに失敗しました。アカウントを確認してください。");
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_EQ(CommunityIds(OptionContainer->Communities), std::vector<int>{5});
  // After a failed read, the window is not told that the community list is ready.
  EXPECT_FALSE(Form_Info->Panel_CM->communityListReady);
  EXPECT_FALSE(Form_Alert->Reads().communityList.Pending());
}

}  // namespace
