#pragma once
// Times relative to a given local time (calendar arithmetic only), so that the pages can be
// filled relative to the injected now: the visitor page, for one, shows no year, and its
// reader takes the year from the client's now.
#include "platform/Clock.h"

#include <chrono>

namespace standin {

// The local time that lies the minutes before the given one (seconds are dropped).
platform::LocalTime MinutesBefore(const platform::LocalTime& time, std::chrono::minutes minutes);

constexpr std::chrono::minutes Days(int days) { return std::chrono::minutes(days * 24 * 60); }

}  // namespace standin
