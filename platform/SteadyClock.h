#pragma once
// Time that only moves forward, for telling apart events by their distance (a click
// from a double click). Components take one, so tests can move it by hand.
#include <chrono>

namespace platform {

class ISteadyClock {
 public:
  virtual ~ISteadyClock() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
};

// The system's steady clock.
ISteadyClock& SystemSteadyClock() noexcept;

}  // namespace platform
