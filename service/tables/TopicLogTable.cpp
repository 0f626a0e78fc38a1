#include "service/tables/TopicLogTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"
#include "service/tables/TopicLogMarks.h"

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

// The newest date of the log no later than the limit; none when it holds none.
std::optional<DateTime> NewestUpTo(sqlite3plus::SqliteConnection& connection, const DateTime& limit) {
  return tables::FirstDate(connection, L"SELECT max(date_time) FROM " + Table() + L" WHERE date_time <= ?;",
                           limit.ToText());
}

bool IsEmpty(sqlite3plus::SqliteConnection& connection) {
  return !tables::HasRow(connection, L"SELECT topic_id FROM " + Table() + L" LIMIT 1;");
}

DateTime ClockNow() {
  DateTime now;
  now.FromTDateTime(platform::Now());
  return now;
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
    TopicLogMarks::SetLastLogged(connection, ClockNow());
    return Database::Commit(connection);
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

void Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output) {
  try {
    CDatabaseConnection connection;
    if (Exists(connection)) {
      Database::Begin(connection);  // the look-ups share one read transaction
      const std::wstring horizon = TopicLogMarks::Horizon(connection).value_or(DateTime()).ToText();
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

std::optional<DateTime> Purge() {
  try {
    CDatabaseConnection connection;
    if (!Exists(connection)) return DateTime();
    if (!Database::BeginWrite(connection)) return std::nullopt;
    const std::optional<DateTime> last = TopicLogMarks::Horizon(connection);
    if (IsEmpty(connection)) return last.value_or(DateTime());  // a first scan that never ended
    // The service's date of the newest post seen by then, where that date is not plainly ahead
    // of the time it was taken.
    const DateTime logged = TopicLogMarks::LastLogged(connection).value_or(ClockNow());
    DateTime limit = logged;
    limit.AddDays(1);
    DateTime horizon = NewestUpTo(connection, limit).value_or(logged);
    horizon.AddDays(-kKeptDays);
    if (last && horizon.ToText() < last->ToText()) horizon = *last;
    DeleteBefore(connection, horizon);
    TopicLogMarks::SetHorizon(connection, horizon);
    if (!Database::Commit(connection)) return std::nullopt;
    return horizon;
  } catch (const sqlite3plus::QueryException&) {
    return std::nullopt;  // rolled back: nothing forgotten, the last horizon holds
  }
}

}  // namespace jubo::TopicLogTable
