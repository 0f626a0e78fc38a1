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

constexpr const wchar_t* kLastLogged = L"last_logged";
constexpr const wchar_t* kHorizon = L"horizon";

std::optional<DateTime> Read(sqlite3plus::SqliteConnection& connection, const std::wstring& name) {
  if (!Database::TableExists(connection, Table())) return std::nullopt;
  return tables::FirstDate(connection, L"SELECT date_time FROM " + Table() + L" WHERE name = ?;", name);
}

void Write(sqlite3plus::SqliteConnection& connection, const std::wstring& name, const DateTime& date) {
  Database::CreateTable(connection, Table(), L"name text primary key, date_time text not null");
  tables::Execute(connection, L"INSERT OR REPLACE INTO " + Table() + L" (name, date_time) VALUES (?, ?);", name,
                  date.ToText());
}

}  // namespace

std::optional<DateTime> LastLogged(sqlite3plus::SqliteConnection& connection) { return Read(connection, kLastLogged); }

void SetLastLogged(sqlite3plus::SqliteConnection& connection, const DateTime& date) {
  Write(connection, kLastLogged, date);
}

std::optional<DateTime> Horizon(sqlite3plus::SqliteConnection& connection) { return Read(connection, kHorizon); }

void SetHorizon(sqlite3plus::SqliteConnection& connection, const DateTime& date) { Write(connection, kHorizon, date); }

}  // namespace jubo::TopicLogMarks
