#include "service/tables/TopicLogTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"
#include "service/tables/TopicLogMarks.h"

#include <algorithm>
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

const std::wstring& MatchSql() {
  static const std::wstring sql = L"SELECT * FROM " + Table() +
                                  L" WHERE (topic_id = ? AND community_id = ? AND number_of_comment = ? AND "
                                  L"date_time = ?);";
  return sql;
}

// The newest date of the log no later than the limit; none when it holds none.
std::optional<DateTime> NewestUpTo(sqlite3plus::SqliteConnection& connection, const DateTime& limit) {
  return tables::FirstDate(connection, L"SELECT max(date_time) FROM " + Table() + L" WHERE date_time <= ?;",
                           limit.ToText());
}

// The newest date of the log before the value; none when it holds none.
std::optional<DateTime> NewestBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  return tables::FirstDate(connection, L"SELECT max(date_time) FROM " + Table() + L" WHERE date_time < ?;",
                           date.ToText());
}

std::optional<DateTime> Oldest(sqlite3plus::SqliteConnection& connection) {
  return tables::FirstDate(connection, L"SELECT min(date_time) FROM " + Table() + L";");
}

bool IsEmpty(sqlite3plus::SqliteConnection& connection) {
  return !tables::FindRow(connection, L"SELECT topic_id FROM " + Table() + L" LIMIT 1;");
}

DateTime ClockNow() {
  DateTime now;
  now.FromTDateTime(platform::Now());
  return now;
}

DateTime MinuteBefore(DateTime date) {
  if (--date.minute < 0) {
    date.minute = 59;
    if (--date.hour < 0) {
      date.hour = 23;
      date.AddDays(-1);
    }
  }
  return date;
}

// The horizon of a purge now (Purge says why so).
DateTime PurgeHorizon(sqlite3plus::SqliteConnection& connection, const DateTime& now) {
  const DateTime taken = std::min(TopicLogMarks::LastLogged(connection).value_or(now), now);
  DateTime limit = taken;
  limit.AddDays(1);
  DateTime horizon = NewestUpTo(connection, limit).value_or(taken);
  horizon.AddDays(-kKeptDays);
  return horizon;
}

// What the comparisons leave out (LeftOutThrough), on the caller's connection.
std::optional<DateTime> LeftOutOn(sqlite3plus::SqliteConnection& connection, const DateTime& now) {
  if (std::optional<DateTime> forgotten = TopicLogMarks::NewestForgotten(connection)) return forgotten;
  const std::optional<DateTime> earlier = TopicLogMarks::EarlierHorizon(connection);
  if (!earlier && TopicLogMarks::Exist(connection)) return std::nullopt;  // this build's log, nothing forgotten
  std::optional<DateTime> through;
  if (const std::optional<DateTime> oldest = Oldest(connection)) through = MinuteBefore(*oldest);
  if (earlier) {
    const DateTime bound = MinuteBefore(std::min(*earlier, PurgeHorizon(connection, now)));
    through = through ? std::min(*through, bound) : bound;
  }
  return through;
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
  return tables::HasRow(connection, MatchSql(), topicId, communityId, commentCount, date.ToText());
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
  tables::Execute(connection, L"DELETE FROM " + Table() + L" WHERE date_time < ?;", date.ToText());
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

bool Diff(const std::vector<DetailTopic>& input, std::vector<DetailTopic>& output) {
  try {
    CDatabaseConnection connection;
    if (!Database::FindTable(connection, Table())) {
      Create(connection);
      output.insert(output.end(), input.begin(), input.end());
      return true;
    }
    if (!Database::Begin(connection)) return false;  // the look-ups share one read transaction
    const std::optional<DateTime> through = LeftOutOn(connection, ClockNow());
    std::vector<DetailTopic> found;
    for (const DetailTopic& post : input) {
      if (through && post.date <= *through) continue;
      if (!tables::FindRow(connection, MatchSql(), post.topicId, post.communityId, post.commentCount,
                           post.date.ToText())) {
        found.push_back(post);
      }
    }
    Database::Commit(connection);
    output.insert(output.end(), found.begin(), found.end());
    return true;
  } catch (const sqlite3plus::QueryException&) {
    return false;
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
    if (!Database::FindTable(connection, Table())) return DateTime();
    if (!Database::BeginWrite(connection)) return std::nullopt;
    if (IsEmpty(connection)) return DateTime();  // a first scan that never ended
    const DateTime now = ClockNow();
    std::optional<DateTime> through = LeftOutOn(connection, now);
    const DateTime horizon = PurgeHorizon(connection, now);
    if (const std::optional<DateTime> forgotten = NewestBefore(connection, horizon)) {
      if (!through || *through < *forgotten) through = forgotten;
    }
    DeleteBefore(connection, horizon);
    if (through) TopicLogMarks::SetNewestForgotten(connection, *through);
    TopicLogMarks::EraseEarlierHorizon(connection);
    if (!Database::Commit(connection)) return std::nullopt;
    return horizon;
  } catch (const sqlite3plus::QueryException&) {
    return std::nullopt;  // rolled back: nothing forgotten
  }
}

std::optional<DateTime> LeftOutThrough() {
  try {
    CDatabaseConnection connection;
    if (!Database::FindTable(connection, Table())) return std::nullopt;
    return LeftOutOn(connection, ClockNow());
  } catch (const sqlite3plus::QueryException&) {
    return std::nullopt;
  }
}

}  // namespace jubo::TopicLogTable
