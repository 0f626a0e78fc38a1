#pragma once
// The local time goes through one replaceable clock, so tests can fix "now".
namespace platform {

struct LocalTime {
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalTime Now() const = 0;
};

// The current local time from the installed clock (the system's unless replaced).
LocalTime Now();

// Replaces the process-wide clock; null restores the system clock. Returns the previous one.
IClock* SetClock(IClock* clock) noexcept;

}  // namespace platform
