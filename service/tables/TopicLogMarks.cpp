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

constexpr const wchar_t* kCompared = L"compared";
constexpr const wchar_t* kForgotten = L"forgotten";

void Write(sqlite3plus::SqliteConnection& connection, const wchar_t* mark, const DateTime& date) {
  Database::CreateTable(connection, Table(), L"mark text primary key, date_time text not null");
  tables::Execute(connection, L"INSERT OR REPLACE INTO " + Table() + L" (mark, date_time) VALUES (?, ?);",
                  std::wstring(mark), date.ToText());
}

// The text form orders in time, as the log's purge compares.
bool Before(const DateTime& a, const DateTime& b) { return a.ToText() < b.ToText(); }

}  // namespace

Marks Read(sqlite3plus::SqliteConnection& connection) {
  Marks marks;
  if (!Database::TableExists(connection, Table())) return marks;
  sqlite3plus::SqliteStatementPtr statement = connection.prepare(L"SELECT mark, date_time FROM " + Table() + L";");
  sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
  while (cursor->next()) {
    const std::wstring mark = cursor->valueAsStr(0);
    DateTime date;
    if (!date.Parse(cursor->valueAsStr(1))) continue;
    if (mark == kCompared) marks.compared = date;
    if (mark == kForgotten) marks.forgotten = date;
  }
  return marks;
}

void WriteCompared(sqlite3plus::SqliteConnection& connection, const DateTime& compared) {
  Write(connection, kCompared, compared);
}

void WriteForgotten(sqlite3plus::SqliteConnection& connection, const DateTime& forgotten) {
  Write(connection, kForgotten, forgotten);
}

DateTime Horizon(const Marks& marks, const DateTime& start) {
  if (!marks.compared) return DateTime();
  DateTime horizon = Before(start, *marks.compared) ? start : *marks.compared;
  horizon.AddDays(-kKeptDays);
  if (marks.forgotten && Before(horizon, *marks.forgotten)) horizon = *marks.forgotten;
  return horizon;
}

}  // namespace jubo::TopicLogMarks
