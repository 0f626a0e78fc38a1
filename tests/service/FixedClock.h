/*
 * Installs itself as the clock that platform::Now() reads for as long as it lives, and its
 * destructor puts back the clock it replaced. Nested instances therefore have to be destroyed in
 * reverse order of creation.
 */
#pragma once
// Fixes platform::Now() for the lifetime of the object.
#include "platform/Clock.h"

namespace testing_pages {

class FixedClock : public platform::IClock {
 public:
  FixedClock(int year, int month, int day, int hour = 12, int minute = 0) : previous_(nullptr) {
    now_.year = year;
    now_.month = month;
    now_.day = day;
    now_.hour = hour;
    now_.minute = minute;
    // Registered only after every field above is set; fields not given here keep LocalTime's
    // defaults.
    previous_ = platform::SetClock(this);
  }
  explicit FixedClock(const platform::LocalTime& now) : now_(now), previous_(platform::SetClock(this)) {}
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
  ~FixedClock() override { platform::SetClock(previous_); }

  platform::LocalTime Now() const override { return now_; }

 private:
  platform::LocalTime now_;
  platform::IClock* previous_;
};

}  // namespace testing_pages
