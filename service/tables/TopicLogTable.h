#pragma once
// The topic log (table jubo_topic_logs): for every community post already reported, its comment
// count and date as last seen, so that only new and changed posts are alerted.
#include "service/pages/DetailTopic.h"
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"

#include <optional>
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

// Records every post of the list, and the machine's clock as the time the log last took posts
// (TopicLogMarks), in one transaction; true only when it was committed.
// A post whose topic id is logged under another community is not stored (the topic id is the
// key) and keeps counting as new.
bool Store(const std::vector<DetailTopic>& posts);
// Appends to output a copy of every input post that the log does not hold with the same
// comment count and date; stores nothing and never clears output. A missing table is created
// and every post is new. Where the table exists, a post dated before the horizon of the last
// start-up purge that ran (Purge) is left out: the log may have held it and forgotten it.
void Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output);
// The log holds the post with the same comment count and date.
bool IsLogged(const DetailTopic& post);
// Posts dated this many days before the newest post the log took are forgotten at a start.
constexpr int kKeptDays = 7;
// The start-up purge: forgets the posts dated before its horizon and keeps the horizon for the
// comparisons (Diff), in one transaction. The horizon is kKeptDays before the newest post
// dated no later than a day after the time the log last took posts, by the machine's clock
// then (a day: the service dates in Japan's time, the clock keeps the machine's zone); or,
// where none is, kKeptDays before that time.
// A post written after that comparison is dated after it, so no post nobody saw is left out,
// whether one date on the service's pages is wrong (ahead) or the clock was; the clock of the
// start plays no part, nor the time the program was away. Where that time was never kept (a
// log of an older build), the clock of the start stands in for it. The horizon never comes before the last one, so no post
// the log forgot is compared, and alerted, again. With nothing logged, nothing changes.
// Answers the horizon (the earliest date where there is none), or none where the purge could
// not run (the database busy or failing): then nothing was forgotten, and the comparisons keep
// to the last horizon.
std::optional<DateTime> Purge();

}  // namespace jubo::TopicLogTable
