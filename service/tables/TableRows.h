#pragma once
// Row operations that several table modules share. The cache tables (friends, communities)
// keep a list read from the service between runs: read back whole in key order, replaced
// whole in one transaction.
#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"
#include "sqlite3plus/SqliteCursor.h"
#include "sqlite3plus/SqliteExceptions.h"

#include <string>
#include <vector>

namespace jubo::tables {

struct CacheTable {
  std::wstring name;
  std::wstring columns;  // as CREATE TABLE takes them
  std::wstring key;      // the column that orders the rows
};

// Removes every row; nothing when there is no table.
inline void DeleteAllRows(const CacheTable& table) {
  if (!Database::TableExistsInFile(table.name)) return;
  CDatabaseConnection connection;
  TryExecute(connection, L"DELETE FROM " + table.name + L";");
}

// Replaces the items by the rows in key order, each made by item(cursor). Without a table
// there are none (and the table is made); a failing query keeps what it read so far.
template <class Item, class MakeItem>
void ReadAllRows(const CacheTable& table, bool ascending, std::vector<Item>& items, MakeItem item) {
  items.clear();
  if (!Database::TableExistsInFile(table.name)) {
    Database::CreateTableInFile(table.name, table.columns);
    return;
  }
  try {
    CDatabaseConnection connection;
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(L"SELECT * FROM " + table.name + L" ORDER BY " +
                                                                   table.key + (ascending ? L";" : L" DESC;"));
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    while (cursor->next()) items.push_back(item(*cursor));
  } catch (const sqlite3plus::QueryException&) {
  }
}

// Replaces the rows by the items, each stored by insert(connection, item), in one transaction:
// true when committed; otherwise the old rows stay.
template <class Item, class Insert>
bool ReplaceAllRows(const CacheTable& table, const std::vector<Item>& items, Insert insert) {
  if (!Database::TableExistsInFile(table.name)) Database::CreateTableInFile(table.name, table.columns);
  CDatabaseConnection connection;
  if (!Database::BeginWrite(connection)) return false;
  if (!TryExecute(connection, L"DELETE FROM " + table.name + L";")) return false;  // rolled back on close
  for (const Item& item : items) insert(connection, item);
  return Database::Commit(connection);
}

// The names of the tables keyed by user id with a nickname (friends, visitors), on the
// caller's connection. GetNickname creates the table when missing; true with the name when
// found, and true with the name untouched for a failure other than the generic error (a busy
// file), so that nothing is written on a guess.
inline bool GetNickname(sqlite3plus::SqliteConnection& connection, const std::wstring& table,
                        const std::wstring& columns, int userId, std::wstring& nickname) {
  if (!Database::CreateTable(connection, table, columns)) return false;
  try {
    sqlite3plus::SqliteStatementPtr statement =
        connection.prepare(L"SELECT nickname FROM " + table + L" WHERE user_id = ?;");
    statement->bindInt(1, userId);
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    if (!cursor->next()) return false;
    nickname = cursor->valueAsStr(0);
    return true;
  } catch (const sqlite3plus::QueryException& e) {
    return e.resultCode != sqlite3plus::kResultError;
  }
}

inline void UpdateNickname(sqlite3plus::SqliteConnection& connection, const std::wstring& table, int userId,
                           const std::wstring& nickname) {
  TryExecute(connection, L"UPDATE " + table + L" SET nickname = ? WHERE user_id = ?;", nickname, userId);
}

}  // namespace jubo::tables
