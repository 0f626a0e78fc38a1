/*
 * Checks how platform::ExceptionMessage turns a thrown value into text, and how RunHandler shows
 * an exception from a handler in an error box, then returns normally. A RecordingUiServices
 * installed through ScopedUiServices records each box. With no UI services set, Ask must answer
 * Failed, so a question is never taken for a yes.
 */
#include "platform/ExceptionDisplay.h"

#include "platform/RecordingUiServices.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Wraps any thrown value in an exception_ptr the way a catch site would hold it.
template <class E>
std::string MessageOf(E thrown) {
  return platform::ExceptionMessage(std::make_exception_ptr(thrown));
}

TEST(ExceptionDisplay, TellsTheTextWithAFinalPeriodAfterACharacterAboveIt) {
  EXPECT_EQ(MessageOf("Fatal error occur"), "Fatal error occur.");
  EXPECT_EQ(MessageOf(std::runtime_error("Unknown error occur")), "Unknown error occur.");
  // The period is added after a multi-byte character as well, but not after text that already ends
  // in '.' or '!'.
  EXPECT_EQ(MessageOf(std::runtime_error("データ取得失敗")), "データ取得失敗.");  // a multi-byte last character
  EXPECT_EQ(MessageOf("done."), "done.");
  EXPECT_EQ(MessageOf("why!"), "why!");
  EXPECT_EQ(MessageOf(std::runtime_error("")), "");
  // An int is neither a string nor a std::exception, so the message is empty.
  EXPECT_EQ(MessageOf(42), "");  // neither text nor standard exception: an empty message
}

TEST(ExceptionDisplay, AHandlerThatThrowsShowsTheErrorAndReturns) {
  platform::RecordingUiServices ui;
  platform::ScopedUiServices installed(ui);
  platform::SetApplicationTitle("Jubo Alert");

  bool after = false;
  // Throws a string literal; RunHandler must catch it, show it, and let the next line run.
  platform::RunHandler([] { throw "Fatal error occur"; });
  after = true;
  platform::RunHandler([] {});

  EXPECT_TRUE(after);
  // Only the throwing handler shows a box, so exactly one box is recorded.
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0], (platform::ShownMessageBox{"Fatal error occur.", "Jubo Alert", platform::MessageBoxButtons::Ok,
                                                       platform::MessageBoxIcon::Error}));
}

TEST(ExceptionDisplay, WithoutUiServicesABoxAnswersNothingAQuestionCouldTakeForYes) {
  // Keeps the previous services so the last line can put them back for later tests.
  platform::IUiServices* previous = platform::SetUiServices(nullptr);
  std::vector<platform::MessageBoxResult> answers;
  platform::Ask("終了しますか？", "終了確認", [&](platform::MessageBoxResult answer) { answers.push_back(answer); });
  EXPECT_EQ(answers, std::vector<platform::MessageBoxResult>{platform::MessageBoxResult::Failed});
  platform::SetUiServices(previous);
}

}  // namespace
