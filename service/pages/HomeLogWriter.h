#pragma once
// The monthly text log of what a check found new on the home page: one time-stamped line per
// non-zero counter and per item, in CP932 (Shift-JIS as Windows writes it, so ～ and ① have
// a place) with LF line ends, appended to the file.
#include <ostream>
#include <string>

#include "platform/Clock.h"
#include "service/pages/HomeInfo.h"

// Appends the lines of the record; every line of a call carries the one time stamp of the call.
// An item whose title or name has no CP932 form is left out. Reports nothing: a file that
// cannot be opened gets nothing, and after a failed write the rest of the call writes nothing.
void WriteHomeLog(const jubo::CHomeInfo& info, const std::string& path);

// "yyyy/mm/dd hh:mm:ss" of the time.
void WriteLogTimeStamp(std::ostream& out, const platform::LocalTime& time);
