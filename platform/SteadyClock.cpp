#include "platform/SteadyClock.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<ISteadyClock*> gClock{nullptr};
}

SteadyTime SteadyNow() {
  if (ISteadyClock* clock = gClock.load(std::memory_order_acquire)) return clock->Now();
  return std::chrono::steady_clock::now();
}

ISteadyClock* SetSteadyClock(ISteadyClock* clock) noexcept { return gClock.exchange(clock, std::memory_order_acq_rel); }

}  // namespace platform
