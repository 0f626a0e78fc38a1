/*
 * Gives the process one system steady clock, a function-local static made on its first use.
 */
#include "platform/SteadyClock.h"

namespace platform {
namespace {
class SystemClock final : public ISteadyClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return std::chrono::steady_clock::now(); }
};
}  // namespace

ISteadyClock& SystemSteadyClock() noexcept {
  static SystemClock clock;
  return clock;
}

}  // namespace platform
