#pragma once
// Time that only moves forward: for telling apart events by their distance (a click from a
// double click) and for the time limits of a transfer. Components take a clock, so tests can
// move it by hand; transfers read the process-wide one, which tests may replace to let a
// limit run out without waiting for it.
#include <chrono>

namespace platform {

using SteadyTime = std::chrono::steady_clock::time_point;

class ISteadyClock {
 public:
  virtual ~ISteadyClock() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
};

// The system's steady clock.
ISteadyClock& SystemSteadyClock() noexcept;

// The process-wide clock's time (the system's unless replaced).
SteadyTime SteadyNow();

// Replaces the process-wide clock; null restores the system's. Returns the previous one.
ISteadyClock* SetSteadyClock(ISteadyClock* clock) noexcept;

}  // namespace platform
