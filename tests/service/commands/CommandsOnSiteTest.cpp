// Commands on the worker against the stand-in: what reaches the service and what the main
// form is told when a POST goes unanswered or the program closes during a read.
#include "platform/RecordingMessageSink.h"
#include "service/commands/AttemptLoop.h"
#include "service/commands/BasicCommand.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/HttpReadThread.h"
#include "service/http/Session.h"
#include "tests/service/SiteFixture.h"
#include "tests/service/http/StalledResolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using standin::Fault;

namespace {

constexpr platform::WindowHandle kOwner = 7;
constexpr std::chrono::seconds kBound{5};

class CommandsOnSite : public testsupport::SiteTest {
 protected:
  std::size_t RequestsFor(const std::string& target) const {
    std::size_t count = 0;
    for (const standin::Request& request : site.Requests()) count += request.target == target ? 1 : 0;
    return count;
  }

  const jubo::CAccount account{testsupport::kEmail, testsupport::kPassword};
};

TEST_F(CommandsOnSite, PostThatMayHaveArrivedIsReportedOnceNeverSentAgain) {
  AddPublicPage("/send.pl", "sent\n");
  site.SetFault("/send.pl", Fault::Drop(Fault::Transport::DropAfterBody));

  std::string error = "before";
  const platform::WParam code =
      jubo::RunAttempts([&] { jubo::CSession::PostPageWithLogin(account, "/send.pl", "body=1"); }, &error);

  EXPECT_EQ(code, jubo::kResultFailed);
  EXPECT_EQ(error, "HTTPからの読み込みに失敗しました");
  EXPECT_EQ(RequestsFor("/send.pl"), 1u);
}

// A login form lost on its way posts nothing when it goes again: the next attempt logs in.
TEST_F(CommandsOnSite, UnansweredLoginIsTriedAgainByTheAttemptLoop) {
  site.SetFault("/login.pl", Fault::Drop(Fault::Transport::DropAfterBody));

  std::string error = "before";
  const platform::WParam code = jubo::RunAttempts([&] { jubo::CSession::ReadPage(account, "/home.pl"); }, &error);

  EXPECT_EQ(code, jubo::kResultSuccess);
  EXPECT_EQ(error, "before");
  EXPECT_EQ(Received(), (std::vector<std::string>{"GET /home.pl", "POST /login.pl", "GET /home.pl", "POST /login.pl",
                                                  "GET /home.pl"}));
}

class StalledRead : public jubo::CBasicCommand {
 public:
  StalledRead(std::string* error, jubo::CAccount account)
      : CBasicCommand(kOwner, error, jubo::kWmReadCommand), account_(std::move(account)) {}

 protected:
  void Run() override { jubo::CSession::ReadPage(account_, "/slow.pl"); }

 private:
  jubo::CAccount account_;
};

TEST_F(CommandsOnSite, StopEndsAReadInTheMiddleOfItsAnswer) {
  AddPublicPage("/slow.pl", std::string(100000, 'x') + "\n");
  site.SetFault("/slow.pl", Fault::Drop(Fault::Transport::Stall));
  platform::RecordingMessageSink sink;
  const platform::ScopedMessageSink installed(sink);
  std::string error;

  THttpReadThread worker(kOwner);
  worker.PushCommand(std::make_unique<StalledRead>(&error, account));
  worker.Wake();
  ASSERT_TRUE(site.WaitForRequests(1, kBound));
  worker.Terminate();

  // The stalled answer would hold the read for the whole idle time-out, five times over.
  ASSERT_TRUE(worker.Join(kBound));
  EXPECT_EQ(RequestsFor("/slow.pl"), 1u);
  // A stopped read is a failed read, reported once like any other.
  EXPECT_EQ(sink.Messages(), (std::vector<platform::PostedMessage>{
                                 {kOwner, jubo::kWmReadCommand, jubo::kResultFailed, 0},
                                 {kOwner, jubo::kWmHttpReadThreadTerminated, 0, 0}}));
  EXPECT_EQ(error, "HTTPからの読み込みに失敗しました");
}

// A name look-up that hangs (a resolver held for seconds) holds neither the connect time-out
// nor the stop: the transfer gives up at its time-out and sends again, and a stop ends the
// worker at once, before anything its command was handed could be destroyed.
TEST_F(CommandsOnSite, StopDuringAHungNameLookUpEndsTheWorkerPromptly) {
  const testsupport::StalledResolver resolver;
  jubo::SetServiceHost({testsupport::kStalledHost, port});
  jubo::SetSessionTimeouts({std::chrono::milliseconds(200), std::chrono::milliseconds(10000)});
  platform::RecordingMessageSink sink;
  const platform::ScopedMessageSink installed(sink);
  std::string error;

  THttpReadThread worker(kOwner);
  worker.PushCommand(std::make_unique<StalledRead>(&error, account));
  worker.Wake();
  // A second look-up begins only once the first send has given up at its time-out.
  ASSERT_TRUE(resolver.WaitForLookups(2, kBound));
  worker.Terminate();

  EXPECT_TRUE(worker.Join(std::chrono::seconds(1)));
  EXPECT_TRUE(site.Requests().empty());
}

}  // namespace
