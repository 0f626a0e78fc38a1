#include "platform/Event.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Event, StaysSetForEveryWaiterUntilReset) {
  platform::TEvent event;
  EXPECT_FALSE(event.WaitFor(0ms));
  std::thread setter([&] { event.Set(); });
  event.Wait();
  setter.join();
  EXPECT_TRUE(event.WaitFor(0ms));  // manual reset: a second wait returns as well
  event.Reset();
  EXPECT_FALSE(event.WaitFor(0ms));
}

}  // namespace
