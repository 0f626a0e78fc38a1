// The friend-list and community-list commands on the worker's side: what they hand the main
// form and how they end.
#include "platform/RecordingMessageSink.h"
#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/Exceptions.h"
#include "service/commands/ReadCommunityCommand.h"
#include "service/commands/ReadMyJuboCommand.h"
#include "service/pages/ListPageTexts.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/FriendList.h"
#include "tools/standin/JoinedCommunities.h"
#include "tools/standin/PageText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using standin::Model;

namespace {

constexpr platform::WindowHandle kOwner = 5;

class ListCommands : public testsupport::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    site.WithModel([](Model& model) {
      // Friend 2002 ("じろう") is the second entry; the friend-list test reads it back at index 1, so
      // this order matters.
      model.Part<standin::FriendList>().friends = {{2001, "はなこ", 3}, {2002, "じろう", 4}};
      model.Part<standin::JoinedCommunities>().communities = {{6001, "写真部", 40, true}};
    });
  }

  // The one message the command posted.
  platform::PostedMessage Run(jubo::CCommand& command) {
    // The sink is installed only around Execute, so only this command's posts are counted; if it
    // posted nothing, a default message is returned so the comparisons fail rather than reading an
    // empty vector.
    platform::RecordingMessageSink sink;
    const platform::ScopedMessageSink installed(sink);
    command.Execute();
    const auto messages = sink.Messages();
    EXPECT_EQ(messages.size(), 1u);
    return messages.empty() ? platform::PostedMessage{} : messages.front();
  }
};

TEST_F(ListCommands, FriendListCommandFillsTheVectorAndReportsSuccess) {
  std::vector<jubo::MyJubo> friends;
  // Preset so the test can show that a successful command leaves the error text unwritten.
  std::string error = "untouched";
  jubo::CReadMyJuboCommand command(&friends, kOwner, {testsupport::kEmail, testsupport::kPassword}, &error);
  EXPECT_EQ(Run(command), (platform::PostedMessage{kOwner, jubo::kWmReadMyJuboCommand, jubo::kResultSuccess, 0}));
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[1], jubo::MyJubo(2002, L"じろう"));
  EXPECT_EQ(friends[1].nickname, L"じろう");
  EXPECT_EQ(error, "untouched");
}

TEST_F(ListCommands, CommunityListCommandReadsTheUsersCommunities) {
  jubo::CCommunityList list;
  std::string error;
  // The number 100001 is passed into the request; the first request received must carry it as the
  // id of page 1 of the community list.
  jubo::CReadCommunityCommand command(kOwner, {testsupport::kEmail, testsupport::kPassword}, &error, &list, 100001);
  EXPECT_EQ(Run(command), (platform::PostedMessage{kOwner, jubo::kWmReadCommunityCommand, jubo::kResultSuccess, 0}));
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[1].name, L"写真部");
  EXPECT_TRUE(list.items[1].managed);
  EXPECT_EQ(Received().at(0), "GET /list_community.pl?page=1&id=100001");
}

TEST_F(ListCommands, WrongPasswordEndsAtOnceWithTheLoginCode) {
  std::vector<jubo::MyJubo> friends;
  std::string error;
  jubo::CReadMyJuboCommand command(&friends, kOwner, {testsupport::kEmail, "wrong"}, &error);
  // A wrong password yields the dedicated login result code, not the generic failure, and the
  // error text is the login message.
  EXPECT_EQ(Run(command).wParam, jubo::kResultLoginFailed);
  EXPECT_EQ(error, jubo::kLoginFailedMessage);
}

TEST_F(ListCommands, ListThatStaysIncompleteIsAFailureAfterEveryAttempt) {
  // Page 1 names a page 2 that never holds the list.
  site.AddPage("/list_friend_simple.pl", [](Model&, const standin::Request& request) {
    // Any page after the first answers without the list, so page 2 never holds the friends that
    // page 1 announces.
    if (standin::QueryNumber(request, "page", 1) > 1) return standin::Reply::Page("<p>メンテナンス中</p>\n");
    return standin::Reply::Page(
        "<div id=\"friendList\">\n<a href=\"show_friend.pl?id=7\"><p>なな(1)</p>\n"
        "<a href=\"list_friend_simple.pl?page=2&sort=id&tag_id=all\">次を表示</a>\n");
  });
  std::vector<jubo::MyJubo> friends;
  std::string error;
  jubo::CReadMyJuboCommand command(&friends, kOwner, {testsupport::kEmail, testsupport::kPassword}, &error);
  EXPECT_EQ(Run(command).wParam, jubo::kResultFailed);
  EXPECT_EQ(error, jubo::kMyJuboListIncompleteText);
  std::size_t secondPages = 0;
  // Each request for page 2 carries "page=2&" from the link on page 1. The count equals the
  // attempt limit, so every attempt reads page 2 once before the command gives up.
  for (const std::string& line : Received()) secondPages += line.find("page=2&") != std::string::npos ? 1 : 0;
  EXPECT_EQ(secondPages, static_cast<std::size_t>(jubo::kMaxAttempts));
}

}  // namespace
