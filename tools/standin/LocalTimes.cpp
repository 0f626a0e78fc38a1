/*
 * Subtracts minutes from a broken-down local time by using std::chrono calendar types.
 */
#include "tools/standin/LocalTimes.h"

namespace standin {

platform::LocalTime MinutesBefore(const platform::LocalTime& time, std::chrono::minutes minutes) {
  using namespace std::chrono;
  const sys_days start = year_month_day(year(time.year), month(static_cast<unsigned>(time.month)),
                                        day(static_cast<unsigned>(time.day)));
  // Example: 2010-03-01 00:10 minus 20 minutes lands before that day's midnight.
  const sys_time<std::chrono::minutes> moment = start + hours(time.hour) + std::chrono::minutes(time.minute) - minutes;
  // floor, not truncation, turns that moment into 2010-02-28, and the remainder gives 23:50.
  const sys_days earlierDay = floor<days>(moment);
  const year_month_day date(earlierDay);
  const hh_mm_ss clock(moment - earlierDay);
  platform::LocalTime earlier;
  earlier.year = static_cast<int>(date.year());
  earlier.month = static_cast<int>(static_cast<unsigned>(date.month()));
  earlier.day = static_cast<int>(static_cast<unsigned>(date.day()));
  earlier.hour = static_cast<int>(clock.hours().count());
  earlier.minute = static_cast<int>(clock.minutes().count());
  return earlier;
}

}  // namespace standin
