#pragma once
// Elapsed time goes through one replaceable monotonic clock, so tests can let a transfer's
// time limits run out without waiting for them.
#include <chrono>

namespace platform {

using SteadyTime = std::chrono::steady_clock::time_point;

class ISteadyClock {
 public:
  virtual ~ISteadyClock() = default;
  virtual SteadyTime Now() = 0;
};

// The installed clock's time (std::chrono::steady_clock unless replaced).
SteadyTime SteadyNow();

// Replaces the process-wide monotonic clock; null restores the real one. Returns the previous one.
ISteadyClock* SetSteadyClock(ISteadyClock* clock) noexcept;

}  // namespace platform
