#pragma once
// What the topic log knows of its own past (table jubo_topic_log_marks): when a comparison
// with the service's list last went through, and the date before which the start-up purge has
// forgotten the posts. A missing table or mark (a database of an older build, or no
// comparison completed yet) reads as no mark.
//
// From them comes the one horizon that the start-up purge forgets before and the comparisons
// of the run leave out before: only a post that the log could have held is left out.
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"

#include <optional>

namespace jubo::TopicLogMarks {

struct Marks {
  std::optional<DateTime> compared;   // the last completed comparison, by the program's clock then
  std::optional<DateTime> forgotten;  // the log holds no post dated before it
};

// Posts dated this many days before the last comparison (or the start) are forgotten.
constexpr int kKeptDays = 7;

// On the caller's connection and transaction; QueryException passes, so that a mark is
// written with the rest of its transaction or not at all.
Marks Read(sqlite3plus::SqliteConnection& connection);
void WriteCompared(sqlite3plus::SqliteConnection& connection, const DateTime& compared);
void WriteForgotten(sqlite3plus::SqliteConnection& connection, const DateTime& forgotten);

// kKeptDays before the last comparison or the start, whichever is earlier (a clock that was
// ahead at the comparison, or is behind now); never before what was forgotten already, so a
// post forgotten once stays left out whatever the clock says now. With no comparison yet, the
// earliest date: nothing is left out.
DateTime Horizon(const Marks& marks, const DateTime& start);

}  // namespace jubo::TopicLogMarks
