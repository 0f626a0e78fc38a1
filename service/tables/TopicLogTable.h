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
// A row with the topic, community and comment count, and the date; a post read without a date
// (the page's date line missing) matches whatever the row's date, and a row logged without one
// matches whatever the post's.
bool Matches(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
             const DateTime& date);
// Sets the row's comment count and, where the post was read with one, its date.
void Update(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
            const DateTime& date);
void Insert(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
            const DateTime& date);
// Forgets the rows the list of the last store no longer showed (TopicLogListed) that are dated
// before the value (a text comparison, which orders in time) or were read without a date. A
// failure throws sqlite3plus::QueryException, so that the purge's transaction is not committed
// half done.
void DeleteBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date);

// Each on its own connection.

// Records every post of posts, taken from the list read (every page, before any filter), in one
// transaction with the list's ids (TopicLogListed) and the marks (TopicLogMarks): the machine's
// clock as the time the log last took posts, and the newest topic on the list. A row logged
// without a date takes the date the list shows. True only when it was committed. The first store
// into an earlier build's log also keeps in the marks what the comparisons left out there; where
// that build forgot posts and the list shows no topic it logged, the log stays that build's.
// A post whose topic id is logged under another community is not stored (the topic id is the
// key) and keeps counting as new.
bool Store(const std::vector<DetailTopic>& posts, const std::vector<DetailTopic>& listed);
// The same where the list read held the posts alone.
bool Store(const std::vector<DetailTopic>& posts);
// Appends to output a copy of every input post that the log does not hold with the same
// comment count and date (Matches), and answers true; stores nothing and never clears output. A
// missing table is created and every post is new. Where the table exists, a dated post no later
// than what the comparisons leave out (LeftOutThrough) is left out unless the log holds its row:
// the log may have held it and forgotten it.
// Where a read of the log fails (the file busy past the time-out, or failing), nothing is
// appended and the answer is false: the comparison is to be made again, not taken for one that
// found every post absent, or present.
bool Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output);
// The log holds the post with the same comment count and date (Matches).
bool IsLogged(const DetailTopic& post);
// Posts dated this many days before the newest post the log took, and no longer listed, are
// forgotten at a start.
constexpr int kKeptDays = 7;
// The start-up purge: forgets, in one transaction, the rows the list of the last store no longer
// showed that were read without a date or are dated before its bound, and keeps the newest date
// among the dated ones for the comparisons (LeftOutThrough). The bound is the earlier of its
// horizon and kKeptDays before the newest community topic on that list: topics are dated when
// written, so what the comparisons leave out lies a week before a date the service gave a post it
// listed, whatever the clock and whatever it dated ahead. Where that list showed no dated topic,
// no dated row is forgotten. So the log keeps what one scan read (21 pages at most) and a week's
// posts, whatever the date of a post the service keeps listing.
// The horizon is kKeptDays before the newest post dated no later than a day after the earlier of
// the clock now and the time the log last took posts (by the clock then); where none is, kKeptDays
// before that time. A day: the service dates in Japan's time, the clock keeps the machine's zone.
// Where no store of this build has run, it forgets nothing. Answers the bound (the undated value
// where dated rows stay), or none where the purge could not run (the database busy or failing):
// then nothing was forgotten, and the comparisons keep to what they left out before.
std::optional<DateTime> Purge();
// The newest date of a post the comparisons leave out; none where they leave out nothing, or the
// log cannot be read. In an earlier build's log, what it may have forgotten, counted no further
// than a minute before this build's horizon now; a comparison also counts it no further than a
// minute before the oldest topic on its list that the log holds, and leaves out nothing where
// the list shows none.
std::optional<DateTime> LeftOutThrough();

}  // namespace jubo::TopicLogTable
