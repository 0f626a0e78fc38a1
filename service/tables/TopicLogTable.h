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
// Forgets the posts dated before the value (a text comparison, which orders in time). A failure
// throws sqlite3plus::QueryException, so that the purge's transaction is not committed half done.
void DeleteBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date);

// Each on its own connection.

// Records every post of the list, and the machine's clock as the time the log last took posts
// (TopicLogMarks), in one transaction; true only when it was committed.
// A post whose topic id is logged under another community is not stored (the topic id is the
// key) and keeps counting as new.
bool Store(const std::vector<DetailTopic>& posts);
// Appends to output a copy of every input post that the log does not hold with the same
// comment count and date, and answers true; stores nothing and never clears output. A missing
// table is created and every post is new. Where the table exists, a post dated no later than
// LeftOutThrough is left out: the log may have held it and forgotten it.
// Where a read of the log fails (the file busy past the time-out, or failing), nothing is
// appended and the answer is false: the comparison is to be made again, not taken for one that
// found every post absent, or present.
bool Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output);
// The log holds the post with the same comment count and date.
bool IsLogged(const DetailTopic& post);
// Posts dated this many days before the newest post the log took are forgotten at a start.
constexpr int kKeptDays = 7;
// The start-up purge: forgets, in one transaction, the posts dated before its horizon, and
// keeps the newest date among them for the comparisons (LeftOutThrough). The horizon is
// kKeptDays before the newest post dated no later than a day after the earlier of the clock now
// and the time the log last took posts (by the clock then); where none is, kKeptDays before
// that time. A day: the service dates in Japan's time, the clock keeps the machine's zone.
// A post the service dates ahead moves the horizon only while the clock is ahead both now and
// when the log took posts. Even then it forgets posts seen, not posts unseen: the comparisons
// leave out the dates forgotten, not the horizon, and a post written after the last comparison
// is dated after every post seen. A date forgotten lies ahead only where, besides, a post dated
// a week further ahead was logged.
// Answers the horizon (the earliest date where the log holds nothing), or none where the purge
// could not run (the database busy or failing): then nothing was forgotten, and the comparisons
// keep to what they left out before.
std::optional<DateTime> Purge();
// The newest date of a post the comparisons leave out, as Diff reads it; none where they leave
// out nothing, or the log cannot be read. Where no purge of this build has run yet, what an
// earlier build may have forgotten: an older build, which kept no marks, only posts dated
// before every post it kept; the last build, posts dated before the horizon it kept, counted
// no further than this build's own purge would go (that horizon may have been taken while the
// clock was ahead, and it never came back).
std::optional<DateTime> LeftOutThrough();

}  // namespace jubo::TopicLogTable
