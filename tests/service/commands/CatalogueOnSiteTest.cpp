// Every command of the catalogue against the stand-in: its own message with the code of how
// its request ended, on success, a failed login, the service's error page and a transport
// failure; the page numbers that commands write back or copy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RecordingMessageSink.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/DiaryPublishCommand.h"
#include "service/commands/DiffTopicListCommand.h"
#include "service/commands/ReadCommand.h"
#include "service/commands/ReadCommnetListCommand.h"
#include "service/commands/ReadCommunityCommand.h"
#include "service/commands/ReadDiaryResListCommand.h"
#include "service/commands/ReadFootprintCommand.h"
#include "service/commands/ReadInboxMessageListCommand.h"
#include "service/commands/ReadLastLoginTimeCommand.h"
#include "service/commands/ReadMessageCommand.h"
#include "service/commands/ReadMyDiaryListCommand.h"
#include "service/commands/ReadMyJuboCommand.h"
#include "service/commands/ReadMyProfileCommand.h"
#include "service/commands/ReadNewJuboDiaryListCommand.h"
#include "service/commands/ReadNewMessageCommand.h"
#include "service/commands/ReadTopicBBSListCommand.h"
#include "service/commands/ReadTopicListCommand.h"
#include "service/commands/ReadTopicListForInfoCommand.h"
#include "service/commands/SendMessageCommand.h"
#include "tests/TemporaryFolder.h"
#include "tests/service/SiteFixture.h"
#include "tests/service/tables/DatabaseFixture.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/DemoAccount.h"
#include "tools/standin/Messages.h"

using standin::Fault;
using standin::Model;

namespace {

// Every command in this file is built with this handle, and each expected posted message names it,
// so a message sent to any other window fails the comparison.
constexpr platform::WindowHandle kWindow = 0x51;

// Everything the main form and the instant window hand to the commands.
jubo::DetailTopic NewPost() {
  // A post with ids, comment count, date and title set; Containers puts it in posts by default, so
  // the topic list and diff commands start from a non-empty list.
  jubo::DetailTopic post;
  post.topicId = 7001;
  post.communityId = 6001;
  post.commentCount = 1;
  post.date = jubo::DateTime(2010, 8, 9, 10, 0);
  post.title = L"トピック";
  return post;
}

// Fresh targets for one command run: each factory points its command at the members it writes
// into, and a test reads the results here after Execute.
struct Containers {
  jubo::CHomeInfo home;
  std::vector<jubo::ReceiveMessage> messages;
  std::vector<jubo::MessageListItem> inbox;
  bool hasNext = false;
  jubo::ReceiveMessage message;
  jubo::FootprintList visitors;
  std::vector<jubo::LastLoginTime> logins;
  // Built with the id 100001, the same one handed to DiaryPublish and ReadCommunity.
  jubo::JuboProfile profile{100001, 0, 1, {}, L""};
  std::vector<jubo::DetailTopic> posts{NewPost()};  // as the new-posts read hands them on
  std::vector<jubo::DetailTopic> newPosts;
  // Starts at 1; the topic list commands write the next page number back through its address, and
  // ReadMyDiaryList receives it at construction.
  int page = 1;
  jubo::DiaryList diaries;
  std::vector<jubo::DiarySummary> summaries;
  std::vector<jubo::TopicSummary> topics;
  std::vector<jubo::MyJubo> friends;
  jubo::CCommunityList communities;
};

using Factory = std::function<std::unique_ptr<jubo::CCommand>(const jubo::CAccount&, std::string* error, Containers&)>;

// A catalogue row: the message identifier the command must post, the path that receives faults,
// and a factory that builds the command from an account, an error string and a Containers.
struct Entry {
  const char* name;
  std::uint32_t message;
  std::string path;  // where the faults go: the command's first request; none for a command without one
  Factory make;
  // False only for DiaryPublish: after the error page its path is expected to get one request
  // rather than five.
  bool repeatsAfterErrorPage = true;
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const Entry& entry, std::ostream* os) { *os << entry.name; }

template <class Command, class... Args>
std::unique_ptr<jubo::CCommand> Make(Args&&... args) {
  return std::make_unique<Command>(std::forward<Args>(args)...);
}

const std::vector<Entry>& Catalogue() {
  using jubo::CAccount;
  // Built once, on the first call, and kept for the program's life; ValuesIn copies the rows out
  // of it when the suite is instantiated.
  static const std::vector<Entry> entries{
      {"Read", jubo::kWmReadCommand, "/home.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadCommand>(&c.home, kWindow, a, e);
       }},
      {"SendMessage", jubo::kWmSendMessageCommand, "/send_message.pl",
       [](const CAccount& a, std::string* e, Containers&) {
         return Make<jubo::CSendMessageCommand>(kWindow, a, e, 2001, "subject", "body");
       }},
      {"ReplyMessage", jubo::kWmSendMessageCommand, "/reply_message.pl",
       [](const CAccount& a, std::string* e, Containers&) {
         // With the extra argument, the row expects the command's first request at
         // /reply_message.pl instead of /send_message.pl.
         return Make<jubo::CSendMessageCommand>(kWindow, a, e, 2001, "re", "body", "00000000000000a1");
       }},
      {"ReadNewMessage", jubo::kWmReadNewMessageCommand, "/list_message.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadNewMessageCommand>(&c.messages, kWindow, a, e);
       }},
      {"ReadInboxMessageList", jubo::kWmReadInboxMessageListCommand, "/list_message.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadInboxMessageListCommand>(&c.inbox, 1, &c.hasNext, kWindow, a, e);
       }},
      {"ReadMessage", jubo::kWmReadMessageCommand, "/view_message.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         // Uses the id that SetUp inserts into the inbox, so the read finds an existing message.
         return Make<jubo::CReadMessageCommand>(&c.message, L"00000000000000a1", kWindow, a, e);
       }},
      {"ReadFootprint", jubo::kWmReadFootprintCommand, "/show_log.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadFootprintCommand>(kWindow, a, e, &c.visitors);
       }},
      {"ReadLastLoginTime", jubo::kWmReadLastLoginTimeCommand, "/list_bookmark.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadLastLoginTimeCommand>(&c.logins, kWindow, a, e, 1, &c.hasNext);
       }},
      {"DiaryPublish", jubo::kWmDiaryPublishCommand, "/add_diary.pl",
       [](const CAccount& a, std::string* e, Containers&) {
         return Make<jubo::CDiaryPublishCommand>(kWindow, a, e, "title", "body", 100001);
       },
       false},
      {"ReadMyProfile", jubo::kWmReadMyProfileCommand, "/show_profile.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadMyProfileCommand>(kWindow, a, e, &c.profile);
       }},
      {"ReadTopicList", jubo::kWmReadTopicListCommand, "/new_bbs.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadTopicListCommand>(kWindow, a, e, &c.posts, &c.page);
       }},
      {"ReadMyDiaryList", jubo::kWmReadMyDiaryListCommand, "/list_diary.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadMyDiaryListCommand>(kWindow, a, e, &c.diaries, &c.page);
       }},
      {"ReadCommnetList", jubo::kWmReadCommnetListCommand, "/list_comment.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadCommnetListCommand>(kWindow, a, e, &c.summaries);
       }},
      {"ReadDiaryResList", jubo::kWmReadDiaryResListCommand, "/new_comment.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadDiaryResListCommand>(kWindow, a, e, &c.summaries);
       }},
      {"ReadNewJuboDiaryList", jubo::kWmReadNewJuboDiaryListCommand, "/new_friend_diary.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadNewJuboDiaryListCommand>(kWindow, a, e, &c.summaries);
       }},
      {"ReadTopicBBSList", jubo::kWmReadTopicBBSListCommand, "/list_bbs.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadTopicBBSListCommand>(kWindow, a, e, &c.topics, 6001);
       }},
      {"ReadTopicListForInfo", jubo::kWmReadTopicListForInfoCommand, "/new_bbs.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadTopicListForInfoCommand>(kWindow, a, e, &c.posts, &c.page);
       }},
      {"ReadMyJubo", jubo::kWmReadMyJuboCommand, "/list_friend_simple.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadMyJuboCommand>(&c.friends, kWindow, a, e);
       }},
      {"ReadCommunity", jubo::kWmReadCommunityCommand, "/list_community.pl",
       [](const CAccount& a, std::string* e, Containers& c) {
         return Make<jubo::CReadCommunityCommand>(kWindow, a, e, &c.communities, 100001);
       }},
      {"DiffTopicList", jubo::kWmDiffTopicListCommand, "",
       [](const CAccount&, std::string*, Containers& c) {
         // Works only on posts and newPosts and makes no request, so its path is empty; every
         // outcome is then expected to end as success, with no request reaching the site.
         return Make<jubo::CDiffTopicListCommand>(kWindow, &c.posts, &c.newPosts, false,
                                                  std::vector<int>{});
       }},
  };
  return entries;
}

// How a command's request is made to end: with a wrong password, with the site's error page, or
// with a connection dropped before the body.
enum class Outcome { Success, LoginFailure, ErrorPage, TransportFailure };

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Success:
      return "Success";
    case Outcome::LoginFailure:
      return "LoginFailure";
    case Outcome::ErrorPage:
      return "ErrorPage";
    case Outcome::TransportFailure:
      return "TransportFailure";
  }
  // Reached only with a value outside the four enumerators; it keeps every path returning a value.
  return "";
}

class CommandCatalogue : public testsupport::SiteTest {
 protected:
  void SetUp() override {
    // Runs first so that the site, cookies, host and time-outs are in place before the model is
    // seeded.
    SiteTest::SetUp();
    site.WithModel([](Model& model) {
      standin::SeedDemoAccount(model);
      auto& inbox = model.Part<standin::Messages>().inbox;
      // Inserted at the front of the seeded inbox as an unopened message from 2001, the recipient
      // the send rows use.
      inbox.insert(inbox.begin(),
                   {"00000000000000a1", 2001, "はなこ", "件名", "本文", {}, standin::MessageState::Unopened});
    });
  }

  // Counts by path alone, so the same path with different queries, such as ?page=2, is counted
  // together.
  std::size_t RequestsFor(const std::string& path) const {
    std::size_t count = 0;
    for (const standin::Request& request : site.Requests()) count += request.path == path ? 1 : 0;
    return count;
  }

  platform::RecordingMessageSink sink;
  const platform::ScopedMessageSink installed{sink};
  testing_support::TemporaryFolder folder;
  // Declared after folder, so the folder exists when the path is built and outlives the scoped
  // path, since members are destroyed in reverse order.
  const testsupport::ScopedDatabasePath database{(folder / "juboalert.db").wstring()};
};

class CommandOutcomes : public CommandCatalogue, public testing::WithParamInterface<std::tuple<Entry, Outcome>> {};

TEST_P(CommandOutcomes, PostsItsOwnMessageWithTheCodeOfTheOutcome) {
  // Each instance pairs one of the 20 catalogue rows with one of four outcomes, 80 in all.
  const auto& [entry, outcome] = GetParam();
  std::string password = testsupport::kPassword;
  platform::WParam code = jubo::kResultSuccess;
  std::string expectedError = "before";
  std::size_t requests = 0;  // to the faulty path; 0: not checked
  // A command that makes no request ends the same whatever the site would answer.
  switch (entry.path.empty() ? Outcome::Success : outcome) {
    case Outcome::Success:
      break;
    case Outcome::LoginFailure:
      // Only the password differs, so the login fails; exactly one request to the row's path is
      // expected.
      password = "wrong";
      code = jubo::kResultLoginFailed;
      expectedError = "ログインに失敗しました。アカウントを確認してください。";
      requests = 1;
      break;
    case Outcome::ErrorPage: {
      Fault fault = Fault::ErrorPage();
      fault.times = -1;
      site.SetFault(entry.path, fault);
      code = jubo::kResultServerError;
      expectedError = "500 Internal Server Error";
      // A repeating command is expected to meet the error page five times; DiaryPublish stops
      // after its first request.
      requests = entry.repeatsAfterErrorPage ? 5 : 1;
      break;
    }
    case Outcome::TransportFailure: {
      // Here no request count is checked, only the failure code and the error text.
      Fault fault = Fault::Drop(Fault::Transport::DropBeforeBody);
      fault.times = -1;
      site.SetFault(entry.path, fault);
      code = jubo::kResultFailed;
      expectedError = "HTTPからの読み込みに失敗しました";
      break;
    }
  }

  Containers containers;
  std::string error = "before";
  // Built and run in one statement; the posted message and the error text are read back afterwards
  // from the sink and from error.
  entry.make(jubo::CAccount(testsupport::kEmail, password), &error, containers)->Execute();

  EXPECT_EQ(sink.Messages(), (std::vector<platform::PostedMessage>{{kWindow, entry.message, code, 0}}));
  EXPECT_EQ(error, expectedError);
  // A command without a path must not reach the site at all, whatever the outcome.
  if (entry.path.empty()) {
    EXPECT_TRUE(site.Requests().empty());
  }
  // Skipped for success and for transport failure, where requests stays 0.
  if (requests != 0) {
    EXPECT_EQ(RequestsFor(entry.path), requests);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CommandOutcomes,
                         testing::Combine(testing::ValuesIn(Catalogue()),
                                          testing::Values(Outcome::Success, Outcome::LoginFailure, Outcome::ErrorPage,
                                                          Outcome::TransportFailure)),
                         [](const testing::TestParamInfo<std::tuple<Entry, Outcome>>& info) {
                           // Names instances by row and outcome, such as DiaryPublish_ErrorPage,
                           // for gtest filters.
                           return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param));
                         });

TEST_F(CommandCatalogue, TopicListCommandsWriteTheNextPageBack) {
  // Copies the first post until the list holds more than one page's worth, so the site has a
  // second page to offer.
  site.WithModel([](Model& model) {
    auto& posts = model.Part<standin::CommunityPosts>().posts;
    while (posts.size() <= static_cast<std::size_t>(standin::kNewPostsPerPage)) posts.push_back(posts.front());
  });
  Containers c;
  const jubo::CAccount account(testsupport::kEmail, testsupport::kPassword);
  jubo::CReadTopicListCommand(kWindow, account, nullptr, &c.posts, &c.page).Execute();
  // With more posts than one page holds, the command writes 2 back as the next page to read.
  EXPECT_EQ(c.page, 2);
  jubo::CReadTopicListForInfoCommand(kWindow, account, nullptr, &c.posts, &c.page).Execute();
  // The second command reads page 2, the last one, and writes 0 back because there is no further
  // page.
  EXPECT_EQ(c.page, 0);
  // Shows that the second command requested the page number the first one wrote back.
  EXPECT_EQ(site.Requests().back().target, "/new_bbs.pl?page=2");
  EXPECT_EQ(sink.Messages(),
            (std::vector<platform::PostedMessage>{{kWindow, jubo::kWmReadTopicListCommand, 0, 0},
                                                  {kWindow, jubo::kWmReadTopicListForInfoCommand, 0, 0}}));
}

// The main form's sequence: the new posts read, then compared with the topic log; a post is new
// once only.
TEST_F(CommandCatalogue, NewPostsReadFromTheSiteAreNewOnceOnly) {
  Containers c;
  // Emptied so that posts holds only what the site returns, and the diff meets each of those posts
  // for the first time.
  c.posts.clear();
  const jubo::CAccount account(testsupport::kEmail, testsupport::kPassword);
  jubo::CReadTopicListCommand(kWindow, account, nullptr, &c.posts, &c.page).Execute();
  ASSERT_FALSE(c.posts.empty());
  jubo::CDiffTopicListCommand(kWindow, &c.posts, &c.newPosts, false, {}).Execute();
  // On the first comparison every post read is new, so newPosts gets as many items as posts.
  EXPECT_EQ(c.newPosts.size(), c.posts.size());
  jubo::CDiffTopicListCommand(kWindow, &c.posts, &c.newPosts, false, {}).Execute();
  // A second comparison with the same posts finds none new, so what the first run kept is what
  // filters them out.
  EXPECT_TRUE(c.newPosts.empty());
  EXPECT_EQ(sink.Messages(), (std::vector<platform::PostedMessage>{{kWindow, jubo::kWmReadTopicListCommand, 0, 0},
                                                                   {kWindow, jubo::kWmDiffTopicListCommand, 0, 0},
                                                                   {kWindow, jubo::kWmDiffTopicListCommand, 0, 0}}));
}

TEST_F(CommandCatalogue, OwnDiaryListCommandKeepsThePageItWasBuiltWith) {
  Containers c;
  c.page = 2;
  jubo::CReadMyDiaryListCommand command(kWindow, jubo::CAccount(testsupport::kEmail, testsupport::kPassword), nullptr,
                                        &c.diaries, &c.page);
  // Changed after construction; the request for page 2 shows the command kept the value it was
  // built with rather than reading the pointer at Execute.
  c.page = 1;
  command.Execute();
  EXPECT_EQ(site.Requests().back().target, "/list_diary.pl?page=2");
}

TEST_F(CommandCatalogue, SendToRecipientZeroSendsAndAnswersNothing) {
  // Recipient 0 is expected to produce neither a request nor a posted message.
  jubo::CSendMessageCommand(kWindow, jubo::CAccount(testsupport::kEmail, testsupport::kPassword), nullptr, 0, "a", "b")
      .Execute();
  // A null target list likewise leaves the site untouched and posts nothing.
  jubo::CReadNewMessageCommand(nullptr, kWindow, jubo::CAccount(testsupport::kEmail, testsupport::kPassword), nullptr)
      .Execute();
  EXPECT_TRUE(site.Requests().empty());
  EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(CommandCatalogue, NewMessagesAreAppendedInPageOrderUntilAFailure) {
  const jubo::CAccount account(testsupport::kEmail, testsupport::kPassword);
  Containers c;
  // An item already in the list must survive, with the new messages appended after it.
  c.messages.emplace_back().subject = L"earlier";
  jubo::CReadNewMessageCommand(&c.messages, kWindow, account, nullptr).Execute();
  ASSERT_EQ(c.messages.size(), 1u + 3u);  // the unopened ones: the message added and the seed's two
  EXPECT_EQ(c.messages[0].subject, L"earlier");
  EXPECT_EQ(c.messages[1].messageId, "00000000000000a1");
  EXPECT_EQ(c.messages[1].body, L"本文");

  // Opened now; a new batch fails at its second message: the first stays, code 1.
  site.WithModel([](Model& model) {
    // Marks every message unopened again, so the second batch goes after the same three.
    for (auto& m : model.Part<standin::Messages>().inbox) m.state = standin::MessageState::Unopened;
  });
  Fault loginPage = Fault::LoginPage();
  // The first /view_message.pl request passes, and every later one gets the login page, so the
  // batch stops after one message.
  loginPage.skip = 1;
  loginPage.times = -1;
  site.SetFault("/view_message.pl", loginPage);
  std::vector<jubo::ReceiveMessage> batch;
  std::string error;
  jubo::CReadNewMessageCommand(&batch, kWindow, account, &error).Execute();
  // Messages read before the failure stay in the target list.
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].messageId, "00000000000000a1");
  // Only the last message is checked, since the first batch posted its own message earlier.
  EXPECT_EQ(sink.Messages().back(), (platform::PostedMessage{kWindow, jubo::kWmReadNewMessageCommand, 1, 0}));
  EXPECT_EQ(error, "ログインに失敗しました。アカウントを確認してください。");
}

TEST_F(CommandCatalogue, AMessageIdWithoutEucJpFormReadsNothingAndAnswersSuccess) {
  Containers c;
  c.message.subject = L"old";
  std::string error = "before";
  // The id contains a character outside EUC-JP. The command makes no request and resets the target
  // message to its default, yet still posts code 0.
  jubo::CReadMessageCommand(&c.message, L"a1🙂", kWindow, jubo::CAccount(testsupport::kEmail, testsupport::kPassword),
                            &error)
      .Execute();
  EXPECT_EQ(c.message, jubo::ReceiveMessage());
  EXPECT_TRUE(site.Requests().empty());
  EXPECT_EQ(sink.Messages(), (std::vector<platform::PostedMessage>{{kWindow, jubo::kWmReadMessageCommand, 0, 0}}));
}

TEST_F(CommandCatalogue, AMessageIdThatIsNotHexadecimalIsRefused) {
  Containers c;
  std::string error;
  // The id holds characters that are not hexadecimal digits; the command refuses it before any
  // request, sets its own error text and posts code 3.
  jubo::CReadMessageCommand(&c.message, L"a1&box=outbox", kWindow,
                            jubo::CAccount(testsupport::kEmail, testsupport::kPassword), &error)
      .Execute();
  EXPECT_TRUE(site.Requests().empty());
  EXPECT_EQ(error, "メッセージIDが正しくありません");
  EXPECT_EQ(sink.Messages(), (std::vector<platform::PostedMessage>{{kWindow, jubo::kWmReadMessageCommand, 3, 0}}));
}

}  // namespace
