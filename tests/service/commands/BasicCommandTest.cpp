/*
 * Drives CBasicCommand's attempt loop with a scripted Run that throws one chosen kind of failure
 * per run. A table checks how many runs happen and what error text is left. It also checks that
 * Execute posts exactly one message carrying the result code to the window. ScriptedCommand counts
 * the runs, and a recording message sink installed for the test's length captures what is posted.
 * Each row pairs an outcome script with the expected run count, code and text.
 */
#include "service/commands/BasicCommand.h"

#include "platform/RecordingMessageSink.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace jubo;

enum class Outcome { Success, LoginFailure, ErrorPage, Text, StdException, OtherException };

// Plays one outcome per run; runs past the script succeed.
class ScriptedCommand : public CBasicCommand {
 public:
  ScriptedCommand(std::string* errorText, std::vector<Outcome> script)
      : CBasicCommand(kWindow, errorText, kWmReadFootprintCommand), script_(std::move(script)) {}

  static constexpr platform::WindowHandle kWindow = 42;
  int runs = 0;

 protected:
  void Run() override {
    // Runs beyond the script's end succeed, so a script of four Text outcomes gives success on the
    // fifth run.
    const Outcome outcome = runs < static_cast<int>(script_.size()) ? script_[runs] : Outcome::Success;
    ++runs;
    switch (outcome) {
      case Outcome::Success:
        return;
      case Outcome::LoginFailure:
        throw CLoginException(kLoginFailedMessage);
      case Outcome::ErrorPage:
        throw CInternalServerErrorException();
      case Outcome::Text:
        // A string literal is thrown as a char pointer, unlike the exception objects of the other
        // outcomes; after five such runs its text is what the table expects in errorText.
        throw "HTTPからの読み込みに失敗しました";
      case Outcome::StdException:
        throw std::runtime_error("broken record");
      case Outcome::OtherException:
        // An int is neither a std::exception nor a string: the table expects one run, the failure
        // code and the error text left as it was.
        throw 7;
    }
  }

 private:
  std::vector<Outcome> script_;
};

struct RetryCase {
  const char* name;
  std::vector<Outcome> script;
  int runs;
  platform::WParam code;
  std::string errorText;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class BasicCommandRetry : public testing::TestWithParam<RetryCase> {};

TEST_P(BasicCommandRetry, RunsAndPostsExactlyOnce) {
  const RetryCase& c = GetParam();
  platform::RecordingMessageSink sink;
  platform::ScopedMessageSink installed(sink);
  // Set beforehand so rows where the command leaves the text alone, such as Success and
  // OtherException, show it unchanged.
  std::string errorText = "previous";

  ScriptedCommand command(&errorText, c.script);
  command.Execute();

  EXPECT_EQ(command.runs, c.runs);
  EXPECT_EQ(errorText, c.errorText);
  const std::vector<platform::PostedMessage> expected{
      {ScriptedCommand::kWindow, kWmReadFootprintCommand, c.code, 0}};
  EXPECT_EQ(sink.Messages(), expected);
}

using O = Outcome;
// A login failure or any other exception stops after one run, while error pages and text failures
// are retried up to five runs. The last failure decides the code: ErrorPage, Text, ErrorPage,
// Text, Text gives kResultFailed with the text's message.
INSTANTIATE_TEST_SUITE_P(
    Table, BasicCommandRetry,
    testing::Values(
        RetryCase{"Success", {}, 1, kResultSuccess, "previous"},
        RetryCase{"LoginFailure", {O::LoginFailure, O::Success}, 1, kResultLoginFailed, kLoginFailedMessage},
        RetryCase{"ErrorPageFiveTimes", {O::ErrorPage, O::ErrorPage, O::ErrorPage, O::ErrorPage, O::ErrorPage},
                  5, kResultServerError, "500 Internal Server Error"},
        RetryCase{"TextFourTimesThenSuccess", {O::Text, O::Text, O::Text, O::Text}, 5, kResultSuccess, "previous"},
        RetryCase{"TextFiveTimes", {O::Text, O::Text, O::Text, O::Text, O::Text}, 5, kResultFailed,
                  "HTTPからの読み込みに失敗しました"},
        RetryCase{"ErrorPageThenTextToTheEnd", {O::ErrorPage, O::Text, O::ErrorPage, O::Text, O::Text}, 5,
                  kResultFailed, "HTTPからの読み込みに失敗しました"},
        RetryCase{"StandardException", {O::Text, O::StdException, O::Success}, 2, kResultFailed, "broken record"},
        RetryCase{"OtherException", {O::OtherException, O::Success}, 1, kResultFailed, "previous"}),
    [](const testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

}  // namespace
