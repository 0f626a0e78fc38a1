/*
 * Gives the local time from the installed clock if one is set, else from the system clock split
 * into local calendar fields.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace platform {
namespace {
std::atomic<IClock*> gClock{nullptr};

LocalTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  // The milliseconds past the whole second, taken from the epoch count: 1234 ms since the epoch
  // gives 234.
  t.millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}
}  // namespace

LocalTime Now() {
  if (IClock* clock = gClock.load(std::memory_order_acquire)) return clock->Now();
  return SystemNow();
}

// Acquire-release, so a clock installed here is seen whole by the acquire load in Now.
IClock* SetClock(IClock* clock) noexcept { return gClock.exchange(clock, std::memory_order_acq_rel); }

}  // namespace platform
