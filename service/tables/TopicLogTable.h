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
// Forgets the posts dated before the value (a text comparison, which orders in time); posts read
// without a date stay. A failure throws sqlite3plus::QueryException, so that the purge's
// transaction is not committed half done.
void DeleteBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date);

// Each on its own connection.

// Records every post of posts, taken from the list read (every page, before any filter), in one
// transaction with the marks (TopicLogMarks): the machine's clock as the time the log last took
// posts, and the oldest date on the list. True only when it was committed. The first store into
// an earlier build's log also keeps in the marks what the comparisons left out there.
// A post whose topic id is logged under another community is not stored (the topic id is the
// key) and keeps counting as new.
bool Store(const std::vector<DetailTopic>& posts, const std::vector<DetailTopic>& listed);
// The same where the list read held the posts alone.
bool Store(const std::vector<DetailTopic>& posts);
// Appends to output a copy of every input post that the log does not hold with the same
// comment count and date, and answers true; stores nothing and never clears output. A missing
// table is created and every post is new. Where the table exists, a dated post no later than
// LeftOutThrough is left out: the log may have held it and forgotten it.
// Where a read of the log fails (the file busy past the time-out, or failing), nothing is
// appended and the answer is false: the comparison is to be made again, not taken for one that
// found every post absent, or present.
bool Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output);
// The log holds the post with the same comment count and date.
bool IsLogged(const DetailTopic& post);
// Posts dated this many days before the newest post the log took, and no longer listed, are
// forgotten at a start.
constexpr int kKeptDays = 7;
// The start-up purge: forgets, in one transaction, the dated posts before the earlier of its
// horizon and the oldest date on the list the last store read, and keeps the newest date among
// them for the comparisons (LeftOutThrough). So a start forgets only posts the service no longer
// listed then, and what the comparisons leave out lies before a date the service listed, whatever
// the clock and whatever posts it dated ahead (but where every post it listed was dated ahead and
// the clock was ahead at that store and at the start). Where no store of this build has run, it
// forgets nothing.
// The horizon is kKeptDays before the newest post dated no later than a day after the earlier of
// the clock now and the time the log last took posts (by the clock then); where none is, kKeptDays
// before that time. A day: the service dates in Japan's time, the clock keeps the machine's zone.
// Answers the date it forgot before, or none where the purge could not run (the database busy or
// failing): then nothing was forgotten, and the comparisons keep to what they left out before.
std::optional<DateTime> Purge();
// The newest date of a post the comparisons leave out, as Diff reads it; none where they leave
// out nothing, or the log cannot be read. In an earlier build's log, what it may have forgotten,
// counted no further than a minute before this build's horizon now: an older build, which kept no
// marks, forgot only posts dated before every post it kept; the last two, posts dated no later
// than the mark they kept.
std::optional<DateTime> LeftOutThrough();

}  // namespace jubo::TopicLogTable
