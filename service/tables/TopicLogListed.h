#pragma once
// The topic ids on the list the last store of the topic log read (table jubo_topic_log_listed),
// written in that store's transaction. A start forgets only posts the service no longer listed
// then, so a post it keeps listing (a pinned topic, an event still commented on) keeps its row,
// however old its date, and the rows stay bounded by what one scan reads and the week.
#include "service/pages/DetailTopic.h"
#include "sqlite3plus/SqliteConnection.h"

#include <string>
#include <vector>

namespace jubo::TopicLogListed {

const std::wstring& Table();
// On the caller's connection. A failure throws sqlite3plus::QueryException.
bool Exist(sqlite3plus::SqliteConnection& connection);
// Makes the table when missing and holds the ids of the list in place of the last one's.
void Replace(sqlite3plus::SqliteConnection& connection, const std::vector<DetailTopic>& listed);

}  // namespace jubo::TopicLogListed
