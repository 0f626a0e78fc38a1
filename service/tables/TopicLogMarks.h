#pragma once
// Two dates kept beside the topic log (table jubo_topic_log_marks, one row for each), each
// written in the transaction of the log change it marks:
// - when the last comparison logged posts, by the machine's clock then;
// - the horizon of the last start-up purge: every post the log ever forgot is dated before it.
// The log's own table is left as it was, so older databases work as they are.
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"

#include <optional>

namespace jubo::TopicLogMarks {

// On the caller's connection, inside the transaction of the change they mark. A missing table
// or row reads as none; a write makes the table when it is missing. A failure throws
// sqlite3plus::QueryException, so that the change is not committed without its mark.
std::optional<DateTime> LastLogged(sqlite3plus::SqliteConnection& connection);
void SetLastLogged(sqlite3plus::SqliteConnection& connection, const DateTime& date);
std::optional<DateTime> Horizon(sqlite3plus::SqliteConnection& connection);
void SetHorizon(sqlite3plus::SqliteConnection& connection, const DateTime& date);

}  // namespace jubo::TopicLogMarks
