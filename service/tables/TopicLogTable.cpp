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

// A post read without a date carries the reader's 0/1/1 00:00, the least date of all: it is never
// left out or forgotten, and bounds no date. The statements below count dated rows only.
const std::wstring& UndatedText() {
  static const std::wstring text = DateTime().ToText();
  return text;
}

bool Dated(const DetailTopic& post) { return post.date != DateTime(); }

// The newest date of the log no later than the limit; none when it holds none.
std::optional<DateTime> NewestUpTo(sqlite3plus::SqliteConnection& connection, const DateTime& limit) {
  return tables::FirstDate(connection,
                           L"SELECT max(date_time) FROM " + Table() + L" WHERE date_time <= ? AND date_time > ?;",
                           limit.ToText(), UndatedText());
}

// The newest date of the log before the value; none when it holds none.
std::optional<DateTime> NewestBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  return tables::FirstDate(connection,
                           L"SELECT max(date_time) FROM " + Table() + L" WHERE date_time < ? AND date_time > ?;",
                           date.ToText(), UndatedText());
}

std::optional<DateTime> Oldest(sqlite3plus::SqliteConnection& connection) {
  return tables::FirstDate(connection, L"SELECT min(date_time) FROM " + Table() + L" WHERE date_time > ?;",
                           UndatedText());
}

// The oldest date on a list read; the undated value where it holds no dated post.
DateTime OldestDated(const std::vector<DetailTopic>& listed) {
  std::optional<DateTime> oldest;
  for (const DetailTopic& post : listed) {
    if (Dated(post) && (!oldest || post.date < *oldest)) oldest = post.date;
  }
  return oldest.value_or(DateTime());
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

// kKeptDays before the newest post dated no later than a day after the earlier of the clock now
// and the time the log last took posts; where none is, kKeptDays before that time.
DateTime PurgeHorizon(sqlite3plus::SqliteConnection& connection, const DateTime& now) {
  const DateTime taken = std::min(TopicLogMarks::LastLogged(connection).value_or(now), now);
  DateTime limit = taken;
  limit.AddDays(1);
  DateTime horizon = NewestUpTo(connection, limit).value_or(taken);
  horizon.AddDays(-kKeptDays);
  return horizon;
}

// What the comparisons leave out in a log an earlier build wrote: what it may have forgotten.
// Its marks were bounded by the clock and the service's dates only, and either may have been
// ahead when it took them (an older build, which kept none, forgot posts dated before every post
// it kept, and it may have kept only one dated ahead): counted no further than this build's own
// horizon now.
std::optional<DateTime> EarlierBuildsLeftOut(sqlite3plus::SqliteConnection& connection, const DateTime& now) {
  std::optional<DateTime> through;
  if (TopicLogMarks::Exist(connection)) {
    through = TopicLogMarks::NewestForgotten(connection);
    const std::optional<DateTime> horizon = TopicLogMarks::EarlierHorizon(connection);
    if (!through && horizon) through = MinuteBefore(*horizon);
  } else if (const std::optional<DateTime> oldest = Oldest(connection)) {
    through = MinuteBefore(*oldest);
  }
  if (!through) return std::nullopt;
  return std::min(*through, MinuteBefore(PurgeHorizon(connection, now)));
}

// What the comparisons leave out (LeftOutThrough), on the caller's connection.
std::optional<DateTime> LeftOutOn(sqlite3plus::SqliteConnection& connection, const DateTime& now) {
  if (TopicLogMarks::ListedFrom(connection)) return TopicLogMarks::NewestForgotten(connection);
  return EarlierBuildsLeftOut(connection, now);
}

// The first store into an earlier build's log keeps what the comparisons left out in this build's
// marks, before its list date makes the log read as this build's.
void TakeOverEarlierMarks(sqlite3plus::SqliteConnection& connection, const DateTime& now) {
  if (const std::optional<DateTime> through = EarlierBuildsLeftOut(connection, now)) {
    TopicLogMarks::SetNewestForgotten(connection, *through);
  } else {
    TopicLogMarks::EraseNewestForgotten(connection);
  }
  TopicLogMarks::EraseEarlierHorizon(connection);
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
  tables::Execute(connection, L"DELETE FROM " + Table() + L" WHERE date_time < ? AND date_time > ?;", date.ToText(),
                  UndatedText());
}

bool Store(const std::vector<DetailTopic>& posts) { return Store(posts, posts); }

bool Store(const std::vector<DetailTopic>& posts, const std::vector<DetailTopic>& listed) {
  try {
    CDatabaseConnection connection;
    if (!Exists(connection)) Create(connection);
    if (!Database::BeginWrite(connection)) return false;
    const DateTime now = ClockNow();
    if (!TopicLogMarks::ListedFrom(connection)) TakeOverEarlierMarks(connection, now);
    for (const DetailTopic& post : posts) {
      if (Contains(connection, post.communityId, post.topicId)) {
        Update(connection, post.communityId, post.topicId, post.commentCount, post.date);
      } else {
        Insert(connection, post.communityId, post.topicId, post.commentCount, post.date);
      }
    }
    TopicLogMarks::SetLastLogged(connection, now);
    TopicLogMarks::SetListedFrom(connection, OldestDated(listed));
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
      if (through && Dated(post) && post.date <= *through) continue;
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
    const std::optional<DateTime> listed = TopicLogMarks::ListedFrom(connection);
    if (!listed) return DateTime();  // no list known yet: nothing is forgotten
    const DateTime bound = std::min(PurgeHorizon(connection, ClockNow()), *listed);
    if (const std::optional<DateTime> forgotten = NewestBefore(connection, bound)) {
      const std::optional<DateTime> through = TopicLogMarks::NewestForgotten(connection);
      if (!through || *through < *forgotten) TopicLogMarks::SetNewestForgotten(connection, *forgotten);
    }
    DeleteBefore(connection, bound);
    if (!Database::Commit(connection)) return std::nullopt;
    return bound;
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
