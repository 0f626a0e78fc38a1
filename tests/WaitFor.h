#pragma once
// Polls until a condition holds, within a bound far above what it takes on a busy machine (a
// minute, unless the caller gives its own).
#include <chrono>
#include <thread>

namespace testing_support {

template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds bound = std::chrono::minutes(1),
             std::chrono::milliseconds every = std::chrono::milliseconds(50)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}

}  // namespace testing_support
