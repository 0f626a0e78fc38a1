/*
 * Keeps the friend cache table, whose name, columns and key column sit in one CacheTable passed to
 * the shared row helpers. Whole-table work (DeleteAll, ReadAll, StoreAll) goes through those
 * helpers, while Insert, UpdateNickname, GetNickname and UpdateIfChanged act on the caller's
 * connection. StoreAll hands Insert to the replace helper as its per-row writer.
 */
#include "service/tables/UserTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableRows.h"
#include "service/tables/TableStatements.h"

namespace jubo::UserTable {
namespace {

const tables::CacheTable& Table() {
  // The key column user_id travels with the name and columns to every shared row helper.
  static const tables::CacheTable table{L"jubo_users", L"user_id integer primary key, nickname text", L"user_id"};
  return table;
}

}  // namespace

bool Exists(sqlite3plus::SqliteConnection& connection) { return Database::TableExists(connection, Table().name); }

bool ExistsInFile() { return Database::TableExistsInFile(Table().name); }

bool Create(sqlite3plus::SqliteConnection& connection) {
  return Database::CreateTable(connection, Table().name, Table().columns);
}

bool CreateInFile() { return Database::CreateTableInFile(Table().name, Table().columns); }

void DeleteAll() { tables::DeleteAllRows(Table()); }

void ReadAll(CMyJubos& friends, bool ascending) {
  tables::ReadAllRows(Table(), ascending, friends.items, [](sqlite3plus::SqliteCursor& row) {
    // Column 0 becomes the user id and column 1 the nickname, in the order Table() declares them.
    return MyJubo(row.valueAsInt(0), row.valueAsStr(1));
  });
}

// Insert writes each row inside the helper's single transaction.
bool StoreAll(const CMyJubos& friends) { return tables::ReplaceAllRows(Table(), friends.items, &Insert); }

bool Insert(sqlite3plus::SqliteConnection& connection, const MyJubo& person) {
  return tables::TryExecute(connection, L"INSERT INTO " + Table().name + L" (user_id,nickname) VALUES (?, ?);",
                            person.userId, person.nickname);
}

void UpdateNickname(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname) {
  tables::UpdateNickname(connection, Table().name, userId, nickname);
}

bool GetNickname(sqlite3plus::SqliteConnection& connection, int userId, std::wstring& nickname) {
  return tables::GetNickname(connection, Table().name, Table().columns, userId, nickname);
}

void UpdateIfChanged(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname) {
  std::wstring stored;
  // A row not found is left alone, so no row is ever added; a busy read answered as found leaves
  // stored empty, so a differing name is still written.
  if (GetNickname(connection, userId, stored) && stored != nickname) UpdateNickname(connection, userId, nickname);
}

}  // namespace jubo::UserTable
