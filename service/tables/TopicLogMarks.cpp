/*
 * Keeps named dates in jubo_topic_log_marks, one row per name, on the caller's connection. Each
 * public getter, setter or eraser passes its fixed row name to Read, Write or Erase. Write creates
 * the table when needed and overwrites the row of its name. Read answers none without the table,
 * without the row, or when the stored text does not parse as a date. Every failure throws
 * QueryException to the caller.
 */
#include "service/tables/TopicLogMarks.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"

#include <string>

namespace jubo::TopicLogMarks {
namespace {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_topic_log_marks";
  return name;
}

// These names are the keys stored in existing files; renaming one would leave its old rows unread.
constexpr const wchar_t* kLastLogged = L"last_logged";
constexpr const wchar_t* kNewestListedTopic = L"newest_listed_topic";
constexpr const wchar_t* kNewestForgotten = L"newest_forgotten";
// The horizon and listed_from rows are only read or erased here, never written.
constexpr const wchar_t* kEarlierHorizon = L"horizon";
constexpr const wchar_t* kEarlierListedFrom = L"listed_from";

std::optional<DateTime> Read(sqlite3plus::SqliteConnection& connection, const std::wstring& name) {
  // Checking the table first makes a missing table read as none, instead of a failing prepare that
  // would throw.
  if (!Exist(connection)) return std::nullopt;
  return tables::FirstDate(connection, L"SELECT date_time FROM " + Table() + L" WHERE name = ?;", name);
}

void Write(sqlite3plus::SqliteConnection& connection, const std::wstring& name, const DateTime& date) {
  Database::CreateTable(connection, Table(), L"name text primary key, date_time text not null");
  // name is the primary key, so writing a name again replaces its date instead of adding a row.
  tables::Execute(connection, L"INSERT OR REPLACE INTO " + Table() + L" (name, date_time) VALUES (?, ?);", name,
                  date.ToText());
}

void Erase(sqlite3plus::SqliteConnection& connection, const std::wstring& name) {
  // Without the table there is nothing to erase, and nothing is run.
  if (Exist(connection)) tables::Execute(connection, L"DELETE FROM " + Table() + L" WHERE name = ?;", name);
}

}  // namespace

bool Exist(sqlite3plus::SqliteConnection& connection) { return Database::FindTable(connection, Table()); }

std::optional<DateTime> LastLogged(sqlite3plus::SqliteConnection& connection) { return Read(connection, kLastLogged); }

void SetLastLogged(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  Write(connection, kLastLogged, date);
}

std::optional<DateTime> NewestListedTopic(sqlite3plus::SqliteConnection& connection) {
  return Read(connection, kNewestListedTopic);
}

void SetNewestListedTopic(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  Write(connection, kNewestListedTopic, date);
}

std::optional<DateTime> NewestForgotten(sqlite3plus::SqliteConnection& connection) {
  return Read(connection, kNewestForgotten);
}

void SetNewestForgotten(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  Write(connection, kNewestForgotten, date);
}

std::optional<DateTime> EarlierHorizon(sqlite3plus::SqliteConnection& connection) {
  return Read(connection, kEarlierHorizon);
}

void EraseNewestForgotten(sqlite3plus::SqliteConnection& connection) { Erase(connection, kNewestForgotten); }

// Both rows of earlier builds go; one that is absent is simply not deleted.
void EraseEarlierMarks(sqlite3plus::SqliteConnection& connection) {
  Erase(connection, kEarlierHorizon);
  Erase(connection, kEarlierListedFrom);
}

}  // namespace jubo::TopicLogMarks
