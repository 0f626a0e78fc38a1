#include "service/tables/TopicLogTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"
#include "service/tables/TopicLogListed.h"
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

// A post read without a date carries the reader's 0/1/1 00:00, the least date of all: it is never
// left out, bounds no date, and is forgotten once the last stored list no longer showed it.
const std::wstring& UndatedText() {
  static const std::wstring text = DateTime().ToText();
  return text;
}

bool Dated(const DetailTopic& post) { return post.date != DateTime(); }

// A page's date line may come and go: a post read without a date matches its row whatever the
// row's date, and one read with a date matches a row logged without one.
const std::wstring& MatchSql() {
  static const std::wstring sql = L"SELECT * FROM " + Table() +
                                  L" WHERE (topic_id = ? AND community_id = ? AND number_of_comment = ? AND "
                                  L"date_time IN (?, ?));";
  return sql;
}

const std::wstring& MatchAnyDateSql() {
  static const std::wstring sql =
      L"SELECT * FROM " + Table() + L" WHERE (topic_id = ? AND community_id = ? AND number_of_comment = ?);";
  return sql;
}

const std::wstring& ContainsSql() {
  static const std::wstring sql = L"SELECT * FROM " + Table() + L" WHERE (topic_id = ? AND community_id = ?);";
  return sql;
}

// The log holds the post with its comment count and date (FindRow: a failed read throws).
bool Logged(sqlite3plus::SqliteConnection& connection, const DetailTopic& post) {
  if (!Dated(post)) {
    return tables::FindRow(connection, MatchAnyDateSql(), post.topicId, post.communityId, post.commentCount);
  }
  return tables::FindRow(connection, MatchSql(), post.topicId, post.communityId, post.commentCount,
                         post.date.ToText(), UndatedText());
}

// The statements below that forget, or read what a purge forgets, count the rows the last stored
// list no longer showed.
const std::wstring& Unlisted() {
  static const std::wstring condition = L"topic_id NOT IN (SELECT topic_id FROM " + TopicLogListed::Table() + L")";
  return condition;
}

// The newest date of the log no later than the limit; none when it holds none.
std::optional<DateTime> NewestUpTo(sqlite3plus::SqliteConnection& connection, const DateTime& limit) {
  return tables::FirstDate(connection,
                           L"SELECT max(date_time) FROM " + Table() + L" WHERE date_time <= ? AND date_time > ?;",
                           limit.ToText(), UndatedText());
}

// The newest date of a row before the value that the last stored list no longer showed; none
// when the log holds none.
std::optional<DateTime> NewestUnlistedBefore(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  return tables::FirstDate(connection,
                           L"SELECT max(date_time) FROM " + Table() + L" WHERE date_time < ? AND date_time > ? AND " +
                               Unlisted() + L";",
                           date.ToText(), UndatedText());
}

std::optional<DateTime> Oldest(sqlite3plus::SqliteConnection& connection) {
  return tables::FirstDate(connection, L"SELECT min(date_time) FROM " + Table() + L" WHERE date_time > ?;",
                           UndatedText());
}

bool DatedTopic(const DetailTopic& post) { return post.kind == DetailTopic::kTopic && Dated(post); }

// The newest date of a community topic on a list read; the undated value where it holds none.
DateTime NewestDatedTopic(const std::vector<DetailTopic>& listed) {
  DateTime newest;
  for (const DetailTopic& post : listed) {
    if (DatedTopic(post) && newest < post.date) newest = post.date;
  }
  return newest;
}

// The oldest date of a community topic on a list read that the log holds with that date; none
// where it holds none.
std::optional<DateTime> OldestLoggedTopic(sqlite3plus::SqliteConnection& connection,
                                          const std::vector<DetailTopic>& listed) {
  std::optional<DateTime> oldest;
  for (const DetailTopic& post : listed) {
    if (!DatedTopic(post) || (oldest && *oldest <= post.date)) continue;
    if (tables::FindRow(connection,
                        L"SELECT * FROM " + Table() + L" WHERE (topic_id = ? AND community_id = ? AND date_time = ?);",
                        post.topicId, post.communityId, post.date.ToText())) {
      oldest = post.date;
    }
  }
  return oldest;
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

// A row logged while the page's date line was missing takes the date the list gives it, so that
// it is kept, once no longer listed, as every dated row is.
void DateUndatedRows(sqlite3plus::SqliteConnection& connection, const std::vector<DetailTopic>& listed) {
  if (!tables::FindRow(connection, L"SELECT * FROM " + Table() + L" WHERE date_time = ?;", UndatedText())) return;
  for (const DetailTopic& post : listed) {
    if (!Dated(post)) continue;
    tables::Execute(connection,
                    L"UPDATE " + Table() + L" SET date_time = ? WHERE (topic_id = ? AND community_id = ? AND "
                                           L"date_time = ?);",
                    post.date.ToText(), post.topicId, post.communityId, UndatedText());
  }
}

// The log was written by this build: its last store kept the list's ids and newest topic.
bool OwnLog(sqlite3plus::SqliteConnection& connection) {
  return TopicLogMarks::NewestListedTopic(connection) && TopicLogListed::Exist(connection);
}

// What an earlier build forgot. Every earlier build forgot only posts dated before every row it
// kept: an older build, which kept no marks, before its oldest row; the others no later than the
// newest date they forgot, or before their horizon. Those marks, and that row, may lie ahead (a
// clock ahead, an event dated ahead): counted no further than a minute before this build's
// horizon now.
std::optional<DateTime> EarlierBuildForgot(sqlite3plus::SqliteConnection& connection, const DateTime& now) {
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

// What the comparison of a list leaves out of what an earlier build forgot. A post written after
// that build's last comparison may still be dated before its marks, and the clock may be ahead
// too: left out is only what lies before the oldest topic on the list that the log holds. Topics
// are dated when written, so a post that build never read is not dated before a topic it logged
// that is still listed; a post it forgot is, and is left out. Where the list shows no such topic,
// the answer is empty: nothing is known to bound it by.
std::optional<DateTime> BoundByTheList(sqlite3plus::SqliteConnection& connection, const DateTime& forgot,
                                       const std::vector<DetailTopic>& listed) {
  const std::optional<DateTime> logged = OldestLoggedTopic(connection, listed);
  if (!logged) return std::nullopt;
  return std::min(forgot, MinuteBefore(*logged));
}

// What the comparisons leave out, of the list where one was read; on the caller's connection.
std::optional<DateTime> LeftOutOn(sqlite3plus::SqliteConnection& connection, const DateTime& now,
                                  const std::vector<DetailTopic>* listed) {
  if (OwnLog(connection)) return TopicLogMarks::NewestForgotten(connection);
  const std::optional<DateTime> forgot = EarlierBuildForgot(connection, now);
  if (!forgot || !listed) return forgot;
  return BoundByTheList(connection, *forgot, *listed);
}

// The first store into an earlier build's log keeps what its comparison left out in this build's
// marks, before the list's ids and newest topic make the log read as this build's. Where that
// build forgot posts and the list shows no topic the log holds, it takes nothing over yet: the log
// stays the earlier build's, so that a later comparison does not report what that build forgot.
bool TakeOverEarlierMarks(sqlite3plus::SqliteConnection& connection, const DateTime& now,
                          const std::vector<DetailTopic>& listed) {
  if (const std::optional<DateTime> forgot = EarlierBuildForgot(connection, now)) {
    const std::optional<DateTime> through = BoundByTheList(connection, *forgot, listed);
    if (!through) return false;
    TopicLogMarks::SetNewestForgotten(connection, *through);
  } else {
    TopicLogMarks::EraseNewestForgotten(connection);
  }
  TopicLogMarks::EraseEarlierMarks(connection);
  return true;
}

}  // namespace

bool Exists(sqlite3plus::SqliteConnection& connection) { return Database::TableExists(connection, Table()); }

bool Create(sqlite3plus::SqliteConnection& connection) {
  return Database::CreateTable(connection, Table(), Columns());
}

bool Contains(sqlite3plus::SqliteConnection& connection, int communityId, int topicId) {
  return tables::HasRow(connection, ContainsSql(), topicId, communityId);
}

bool Matches(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
             const DateTime& date) {
  DetailTopic post;
  post.communityId = communityId;
  post.topicId = topicId;
  post.commentCount = commentCount;
  post.date = date;
  try {
    return Logged(connection, post);
  } catch (const sqlite3plus::QueryException& e) {
    return e.resultCode != sqlite3plus::kResultError;
  }
}

void Update(sqlite3plus::SqliteConnection& connection, int communityId, int topicId, int commentCount,
            const DateTime& date) {
  tables::TryExecute(connection,
                     L"UPDATE " + Table() + L" SET number_of_comment = ? WHERE (topic_id = ? AND community_id = ?);",
                     commentCount, topicId, communityId);
  if (date == DateTime()) return;  // a post read without a date keeps the date its row has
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
  tables::Execute(connection,
                  L"DELETE FROM " + Table() + L" WHERE (date_time < ? OR date_time = ?) AND " + Unlisted() + L";",
                  date.ToText(), UndatedText());
}

bool Store(const std::vector<DetailTopic>& posts) { return Store(posts, posts); }

bool Store(const std::vector<DetailTopic>& posts, const std::vector<DetailTopic>& listed) {
  try {
    CDatabaseConnection connection;
    if (!Exists(connection)) Create(connection);
    if (!Database::BeginWrite(connection)) return false;
    const DateTime now = ClockNow();
    const bool own = OwnLog(connection) || TakeOverEarlierMarks(connection, now, listed);
    for (const DetailTopic& post : posts) {
      if (Contains(connection, post.communityId, post.topicId)) {
        Update(connection, post.communityId, post.topicId, post.commentCount, post.date);
      } else {
        Insert(connection, post.communityId, post.topicId, post.commentCount, post.date);
      }
    }
    DateUndatedRows(connection, listed);
    if (own) {
      TopicLogMarks::SetLastLogged(connection, now);
      TopicLogListed::Replace(connection, listed);
      TopicLogMarks::SetNewestListedTopic(connection, NewestDatedTopic(listed));
    }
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
    const std::optional<DateTime> through = LeftOutOn(connection, ClockNow(), &input);
    std::vector<DetailTopic> found;
    for (const DetailTopic& post : input) {
      if (Logged(connection, post)) continue;
      // Forgotten, unless the log still holds it: a post kept because the service kept listing
      // it counts with its comments, however old.
      if (through && Dated(post) && post.date <= *through &&
          !tables::FindRow(connection, ContainsSql(), post.topicId, post.communityId)) {
        continue;
      }
      found.push_back(post);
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
    if (Exists(connection)) return Logged(connection, post);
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
    if (!OwnLog(connection)) return DateTime();  // no list of this build's yet
    // Dated rows go only where dated over a week before the newest topic listed: what the
    // comparisons then leave out lies a week before a date the service gave a post it wrote,
    // whatever the clock. Where that list showed no dated topic, no dated row goes.
    const DateTime newestTopic = TopicLogMarks::NewestListedTopic(connection).value_or(DateTime());
    DateTime bound;
    if (newestTopic != DateTime()) {
      DateTime week = newestTopic;
      week.AddDays(-kKeptDays);
      bound = std::min(PurgeHorizon(connection, ClockNow()), week);
      if (const std::optional<DateTime> forgotten = NewestUnlistedBefore(connection, bound)) {
        const std::optional<DateTime> through = TopicLogMarks::NewestForgotten(connection);
        if (!through || *through < *forgotten) TopicLogMarks::SetNewestForgotten(connection, *forgotten);
      }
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
    return LeftOutOn(connection, ClockNow(), nullptr);
  } catch (const sqlite3plus::QueryException&) {
    return std::nullopt;
  }
}

}  // namespace jubo::TopicLogTable
