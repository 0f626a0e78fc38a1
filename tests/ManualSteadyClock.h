#pragma once
// A steady clock that moves only when the test moves it, for components that take a clock.
#include "platform/SteadyClock.h"

#include <chrono>

namespace testing_support {

class ManualSteadyClock : public platform::ISteadyClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  std::chrono::steady_clock::time_point now{};
};

}  // namespace testing_support
