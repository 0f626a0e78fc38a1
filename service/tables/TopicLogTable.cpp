#include "service/tables/TopicLogTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"

#include <string>

namespace jubo::TopicLogTable {
namespace {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_topic_logs";
  return name;
}

const std::wstring& Columns() {
  static const std::wstring columns =
      L"topic_id integer primary key, community_id integer not null, number_of_comment integer not null, "
      L"date_time text not null";
  return columns;
}

// The newest date of the log; false when it holds none.
bool Newest(sqlite3plus::SqliteConnection& connection, DateTime& date) {
  sqlite3plus::SqliteStatementPtr statement = connection.prepare(L"SELECT max(date_time) FROM " + Table() + L";");
  sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
  return cursor->next() && date.Parse(cursor->valueAsStr(0));
}

}  // namespace

bool Exists(sqlite3plus::SqliteConnection& connection) { return Database::TableExists(connection, Table()); }

bool Create(sqlite3plus::SqliteConnection& connection) {
  return Database::CreateTable(connection, Table(), Columns());
}

bool Contains(sqlite3plus::SqliteConnection& connection, int communityId, int topicId) {
  return tables::HasRow(connection, L"SELECT * FROM " + Table() + L" WHERE (topic_id = ? AND community_id = ?);",
                        topicId, communityId);
}

bool Matches(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
             const DateTime& date) {
  return tables::HasRow(connection,
                        L"SELECT * FROM " + Table() +
                            L" WHERE (topic_id = ? AND community_id = ? AND number_of_comment = ? AND date_time = ?);",
                        topicId, communityId, commentCount, date.ToText());
}

void Update(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
            const DateTime& date) {
  tables::TryExecute(connection,
                     L"UPDATE " + Table() + L" SET number_of_comment = ? WHERE (topic_id = ? AND community_id = ?);",
                     commentCount, topicId, communityId);
  tables::TryExecute(connection, L"UPDATE " + Table() + L" SET date_time = ? WHERE (topic_id = ? AND community_id = ?);",
                     date.ToText(), topicId, communityId);
}

void Insert(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
            const DateTime& date) {
  tables::TryExecute(connection,
                     L"INSERT INTO " + Table() + L" (topic_id,community_id,number_of_comment,date_time) VALUES (?, ?, ?, ?);",
                     topicId, communityId, commentCount, date.ToText());
}

void DeleteBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  tables::TryExecute(connection, L"DELETE FROM " + Table() + L" WHERE date_time < ?;", date.ToText());
}

bool Store(const std::vector<DetailTopic>& posts) {
  try {
    CDatabaseConnection connection;
    if (!Exists(connection)) Create(connection);
    if (!Database::BeginWrite(connection)) return false;
    for (const DetailTopic& post : posts) {
      if (Contains(connection, post.communityId, post.topicId)) {
        Update(connection, post.communityId, post.topicId, post.commentCount, post.date);
      } else {
        Insert(connection, post.communityId, post.topicId, post.commentCount, post.date);
      }
    }
    return Database::Commit(connection);
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

void Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output, const DateTime& forgottenBefore) {
  try {
    CDatabaseConnection connection;
    if (Exists(connection)) {
      const std::wstring horizon = forgottenBefore.ToText();
      Database::Begin(connection);  // the look-ups share one read transaction
      for (const DetailTopic& post : input) {
        if (post.date.ToText() < horizon) continue;  // as the purge compares
        if (!Matches(connection, post.communityId, post.topicId, post.commentCount, post.date)) output.push_back(post);
      }
      Database::Commit(connection);
    } else {
      Create(connection);
      output.insert(output.end(), input.begin(), input.end());
    }
  } catch (const sqlite3plus::QueryException&) {
  }
}

bool IsLogged(const DetailTopic& post) {
  try {
    CDatabaseConnection connection;
    if (Exists(connection)) return Matches(connection, post.communityId, post.topicId, post.commentCount, post.date);
    Create(connection);
    return false;
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

DateTime Purge() {
  DateTime horizon;
  try {
    CDatabaseConnection connection;
    if (!Exists(connection) || !Database::BeginWrite(connection)) return horizon;
    // The newest date the log holds: the service dated it, no later than the comparison that
    // logged it, whatever the machine's clock said then or says now. Every post dated after it
    // is compared in full; the log is never emptied, so a start never forgets all it has seen.
    DateTime date;
    if (!Newest(connection, date)) return horizon;
    date.AddDays(-kKeptDays);
    DeleteBefore(connection, date);
    Database::Commit(connection);
    horizon = date;
  } catch (const sqlite3plus::QueryException&) {
    // Nothing was forgotten (the transaction rolls back), and nothing is left out.
  }
  return horizon;
}

}  // namespace jubo::TopicLogTable
