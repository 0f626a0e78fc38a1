#include "service/tables/FootprintTable.h"

#include "common/IntToString.h"
#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"
#include "service/tables/UserListTable.h"
#include "service/tables/UserTable.h"

#include <algorithm>

namespace jubo::FootprintTable {
namespace {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_footprint";
  return name;
}

const std::wstring& Columns() {
  static const std::wstring columns = L"id text primary key, user_id integer not null, date_time text not null";
  return columns;
}

// The log browser's views select by date and group by visitor; over a long log both would
// read the whole table. The indexes change no result. A file made before them gets them at
// its next store.
const wchar_t* const kIndexes[] = {
    L"CREATE INDEX IF NOT EXISTS jubo_footprint_date_time ON jubo_footprint (date_time);",
    L"CREATE INDEX IF NOT EXISTS jubo_footprint_user_id ON jubo_footprint (user_id);",
};

std::wstring RowId(const std::wstring& dateText, int userId) { return dateText + L" " + IntToWString(userId); }

}  // namespace

bool Exists(sqlite3plus::SqliteConnection& connection) { return Database::TableExists(connection, Table()); }

bool Create(sqlite3plus::SqliteConnection& connection) {
  if (!Database::CreateTable(connection, Table(), Columns())) return false;
  for (const wchar_t* index : kIndexes) tables::TryExecute(connection, index);
  return true;
}

bool Store(const FootprintList& read, FootprintList* newVisits) {
  if (newVisits) newVisits->totalAccesses = read.totalAccesses;
  CDatabaseConnection connection;
  try {
    if (!Database::BeginWrite(connection)) return false;
    UserListTable::Create(connection);
    std::vector<MyJubo> visitors;
    CollectVisitors(read, visitors);
    for (const MyJubo& visitor : visitors) {
      UserListTable::Upsert(connection, visitor.userId, visitor.nickname);
      UserTable::UpdateIfChanged(connection, visitor.userId, visitor.nickname);
    }
    Create(connection);
    std::vector<FootprintUser> inserted;
    for (const FootprintUser& visit : read.visits) {
      const DateTime date(visit.year, visit.month, visit.day, visit.hour, visit.minute);
      if (Insert(connection, visit.userId, date)) inserted.push_back(visit);
    }
    if (!Database::Commit(connection)) return false;
    if (newVisits) newVisits->visits.insert(newVisits->visits.end(), inserted.begin(), inserted.end());
    return true;
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

bool Insert(sqlite3plus::SqliteConnection& connection, int userId, const DateTime& date) {
  const std::wstring dateText = date.ToText();
  if (Contains(connection, dateText, userId)) return false;
  return tables::TryExecute(connection, L"INSERT INTO " + Table() + L" (id,user_id,date_time) VALUES (?, ?, ?);",
                            RowId(dateText, userId), userId, dateText);
}

bool Contains(sqlite3plus::SqliteConnection& connection, const std::wstring& dateText, int userId) {
  // Every row id is its minute's text, a blank and its user id, so the visit of this user in
  // this minute has exactly this id: a look-up by the key, where a prefix pattern would scan
  // the whole log.
  return tables::HasRow(connection, L"SELECT * FROM " + Table() + L" WHERE (id = ? AND user_id = ?);",
                        RowId(dateText, userId), userId);
}

void CollectVisitors(const FootprintList& read, std::vector<MyJubo>& visitors) {
  visitors.clear();
  for (const FootprintUser& visit : read.visits) visitors.emplace_back(visit.userId, visit.name);
  // MyJubo compares by user id, so this keeps the first of each run of one visitor.
  visitors.erase(std::unique(visitors.begin(), visitors.end()), visitors.end());
}

}  // namespace jubo::FootprintTable
