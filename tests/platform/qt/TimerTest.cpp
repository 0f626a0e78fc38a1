/*
 * Tests TTimer: it counts only when it is enabled, has a handler and has a nonzero interval, and
 * otherwise RemainingTime is -1. Setting a value it already has keeps the countdown, a new
 * interval restarts it, and enabling it again counts the full interval. A handler that throws is
 * shown through the installed UI services, and ticking goes on.
 */
#include "platform/qt/Timer.h"

#include "platform/RecordingUiServices.h"
#include "platform/ExceptionDisplay.h"
#include "tests/QtApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kLong = 600000;  // never ticks during a test

class TimerTest : public testing::Test {
 protected:
  // A timer counting down kLong that has been running for a moment, and its time left then.
  int StartAndLetTimePass(platform::TTimer& timer) {
    timer.SetOnTimer([] {});
    timer.SetInterval(kLong);
    timer.SetEnabled(true);
    // 30 ms of sleep lower the time left below kLong, so later checks can tell a restart from a
    // kept countdown.
    std::this_thread::sleep_for(30ms);
    return timer.RemainingTime();
  }

  testing_support::QtApplication app;
};

TEST_F(TimerTest, StartsEnabledWithOneSecondButCountsOnlyWithAHandler) {
  platform::TTimer timer;
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  // -1 because no handler is set yet, although the timer is enabled with 1000 ms.
  EXPECT_EQ(timer.RemainingTime(), -1);
  timer.SetOnTimer([] {});
  EXPECT_GT(timer.RemainingTime(), 0);
}

TEST_F(TimerTest, SettingTheValuesItHasLeavesTheCountdownAlone) {
  platform::TTimer timer;
  const int left = StartAndLetTimePass(timer);
  ASSERT_LE(left, kLong - 25);
  timer.SetEnabled(true);
  timer.SetInterval(kLong);
  // Neither call restarts the countdown: the time left is no greater than before.
  EXPECT_LE(timer.RemainingTime(), left);
}

TEST_F(TimerTest, ANewIntervalRestartsAnEnabledTimer) {
  platform::TTimer timer;
  StartAndLetTimePass(timer);
  timer.SetInterval(kLong + 1000);
  // A kept countdown would be below kLong; more than kLong left means a restart.
  EXPECT_GT(timer.RemainingTime(), kLong);
}

TEST_F(TimerTest, EnablingAStoppedTimerCountsTheFullInterval) {
  platform::TTimer timer;
  StartAndLetTimePass(timer);
  timer.SetEnabled(false);
  EXPECT_EQ(timer.RemainingTime(), -1);
  timer.SetEnabled(true);
  EXPECT_GT(timer.RemainingTime(), kLong - 20);
}

TEST_F(TimerTest, SettingTheIntervalNeverEnablesIt) {
  platform::TTimer timer;
  timer.SetOnTimer([] {});
  timer.SetEnabled(false);
  timer.SetInterval(3000);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.RemainingTime(), -1);
  timer.SetInterval(0);
  timer.SetEnabled(true);  // enabled, but an interval of 0 does not count
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.RemainingTime(), -1);
}

TEST_F(TimerTest, TicksAndShowsWhatItsHandlerThrows) {
  platform::RecordingUiServices ui;
  platform::ScopedUiServices installed(ui);
  platform::SetApplicationTitle("Jubo Alert");
  platform::TTimer timer;
  int ticks = 0;
  // With a 1 ms interval the handler disables the timer on its second tick, which ends the wait
  // loop.
  timer.SetInterval(1);
  timer.SetOnTimer([&] {
    if (++ticks == 2) timer.SetEnabled(false);
    throw "Fatal error occur";
  });
  QElapsedTimer waited;
  waited.start();
  while (timer.Enabled() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(ticks, 2);  // it goes on after a handler threw
  ASSERT_EQ(ui.Shown().size(), 2u);
  // Both throws are shown, each with a period added to the text.
  EXPECT_EQ(ui.Shown()[0].text, "Fatal error occur.");
}

}  // namespace
