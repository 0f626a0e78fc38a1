#pragma once
// Dates kept beside the topic log (table jubo_topic_log_marks, one row for each), each written
// in the transaction of the log change it marks:
// - when the last comparison logged posts, by the machine's clock then;
// - the newest date of a community topic on the list that comparison read, as the service dated
//   it (the undated value where it listed no dated topic): topics are dated when written, so it is
//   no later than the service's time then, where events and questionnaires may be dated ahead.
//   The row, with the ids of that list (TopicLogListed), tells this build's log from an earlier one's;
// - the newest date of a post the comparisons leave out, as the service dated it.
// Earlier builds kept other rows. The last one kept the oldest date on its list (listed_from) and
// the third row, both bounded by whatever the service dated ahead; the one before it kept the
// third row bounded only by the clock and the service's dates; the one before that kept, in its
// place, the horizon of its last purge: every post it forgot is dated before it. They are read
// until this build's first store writes its own rows. The log's own table is left as it was, so
// older databases work as they are.
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"

#include <optional>

namespace jubo::TopicLogMarks {

// On the caller's connection, inside the transaction of the change they mark. A missing row
// reads as none; a write makes the table when it is missing. A failure, of a read too, throws
// sqlite3plus::QueryException: a change is not committed without its mark, and a read that
// failed is not taken for "none".

// True when the table exists: the log was written by this build or one of the last three.
bool Exist(sqlite3plus::SqliteConnection& connection);
std::optional<DateTime> LastLogged(sqlite3plus::SqliteConnection& connection);
void SetLastLogged(sqlite3plus::SqliteConnection& connection, const DateTime& date);
std::optional<DateTime> NewestListedTopic(sqlite3plus::SqliteConnection& connection);
void SetNewestListedTopic(sqlite3plus::SqliteConnection& connection, const DateTime& date);
std::optional<DateTime> NewestForgotten(sqlite3plus::SqliteConnection& connection);
void SetNewestForgotten(sqlite3plus::SqliteConnection& connection, const DateTime& date);
void EraseNewestForgotten(sqlite3plus::SqliteConnection& connection);
// The horizon the build before the last two kept.
std::optional<DateTime> EarlierHorizon(sqlite3plus::SqliteConnection& connection);
// Erases the rows only earlier builds wrote.
void EraseEarlierMarks(sqlite3plus::SqliteConnection& connection);

}  // namespace jubo::TopicLogMarks
