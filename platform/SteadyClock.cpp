#include "platform/SteadyClock.h"

#include <atomic>

namespace platform {
namespace {
class SystemClock final : public ISteadyClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return std::chrono::steady_clock::now(); }
};

std::atomic<ISteadyClock*> gClock{nullptr};
}  // namespace

ISteadyClock& SystemSteadyClock() noexcept {
  static SystemClock clock;
  return clock;
}

SteadyTime SteadyNow() {
  if (ISteadyClock* clock = gClock.load(std::memory_order_acquire)) return clock->Now();
  return std::chrono::steady_clock::now();
}

ISteadyClock* SetSteadyClock(ISteadyClock* clock) noexcept { return gClock.exchange(clock, std::memory_order_acq_rel); }

}  // namespace platform
