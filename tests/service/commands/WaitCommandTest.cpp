/*
 * Checks that the wait command pauses exactly once, for one second, through the platform sleeper
 * and posts no message. A recording sleeper takes the place of the real one, so the test does not
 * actually wait.
 */
#include "service/commands/WaitCommand.h"

#include "platform/RecordingMessageSink.h"
#include "platform/Sleeper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSleeper : public platform::ISleeper {
 public:
  void Sleep(std::chrono::milliseconds duration) override { pauses.push_back(duration); }
  std::vector<std::chrono::milliseconds> pauses;
};

TEST(WaitCommand, PausesOneSecondAndPostsNothing) {
  platform::RecordingMessageSink sink;
  platform::ScopedMessageSink installed(sink);
  RecordingSleeper sleeper;
  // SetSleeper returns the sleeper it replaces, which is put back before the checks.
  platform::ISleeper* previous = platform::SetSleeper(&sleeper);

  jubo::CWaitCommand().Execute();

  platform::SetSleeper(previous);
  EXPECT_EQ(sleeper.pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)}));
  EXPECT_TRUE(sink.Messages().empty());
}

}  // namespace
