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

// Each on its own connection.

// Records every post of the list in one transaction; true only when it was committed.
// A post whose topic id is logged under another community is not stored (the topic id is the
// key) and keeps counting as new.
bool Store(const std::vector<DetailTopic>& posts);
// Appends to output a copy of every input post that the log does not hold with the same
// comment count and date; stores nothing and never clears output. A missing table is created
// and every post is new. Where the table exists, a post dated before forgottenBefore (the
// start-up purge's horizon) is left out: the purge forgot it, it was reported before.
void Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output, const DateTime& forgottenBefore);
// The log holds the post with the same comment count and date.
bool IsLogged(const DetailTopic& post);
// Forgets the posts dated before the value (a text comparison, which orders in time); false
// when there is no log yet.
bool DeleteBefore(const DateTime& date);

}  // namespace jubo::TopicLogTable
