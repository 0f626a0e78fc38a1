#pragma once
// The topic log (table jubo_topic_logs): for every community post already reported, its comment
// count and date as last seen, so that only new and changed posts are alerted.
#include "service/pages/DetailTopic.h"
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"

#include <vector>

namespace jubo::TopicLogTable {

// On the caller's connection; the community id comes first, then the topic id.
bool Exists(sqlite3plus::SqliteConnection& connection);
bool Create(sqlite3plus::SqliteConnection& connection);
bool Contains(sqlite3plus::SqliteConnection& connection, int communityId, int topicId);
bool Matches(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
             const DateTime& date);
void Update(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
            const DateTime& date);
void Insert(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
            const DateTime& date);
// Forgets the posts dated before the value (a text comparison, which orders in time).
void DeleteBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date);

// Each on its own connection.

// Records every post of the list in one transaction; true only when it was committed.
// A post whose topic id is logged under another community is not stored (the topic id is the
// key) and keeps counting as new.
bool Store(const std::vector<DetailTopic>& posts);
// Appends to output a copy of every input post that the log does not hold with the same
// comment count and date; stores nothing and never clears output. A missing table is created
// and every post is new. Where the table exists, a post dated before forgottenBefore (the
// horizon of the start-up purge, Purge) is left out: the log may have held it and forgotten it.
void Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output, const DateTime& forgottenBefore);
// The log holds the post with the same comment count and date.
bool IsLogged(const DetailTopic& post);
// Posts dated this many days before the newest date of the log are forgotten at a start.
constexpr int kKeptDays = 7;
// The start-up purge: forgets the posts dated kKeptDays before the newest date the log holds,
// and returns that horizon, for the comparisons of the run. The machine's clock plays no part:
// the dates are the service's, and the newest is no later than the last comparison that
// logged anything, so a post written after it is never left out. The earliest date (nothing
// forgotten, nothing left out) when the log is empty or missing, or the purge failed.
DateTime Purge();

}  // namespace jubo::TopicLogTable
