/*
 * Keeps the visitor names table, one row per user id with a nickname, on the caller's connection.
 * Upsert creates the table when missing, reads the stored name through the shared nickname helper,
 * rewrites it only when it differs, and inserts a row where none was found.
 */
#include "service/tables/UserListTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableRows.h"
#include "service/tables/TableStatements.h"

namespace jubo::UserListTable {
namespace {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_user_list";
  return name;
}

const std::wstring& Columns() {
  static const std::wstring columns = L"user_id integer primary key, nickname text";
  return columns;
}

}  // namespace

bool Exists(sqlite3plus::SqliteConnection& connection) { return Database::TableExists(connection, Table()); }

bool Create(sqlite3plus::SqliteConnection& connection) { return Database::CreateTable(connection, Table(), Columns()); }

bool GetNickname(sqlite3plus::SqliteConnection& connection, int userId, std::wstring& nickname) {
  // Columns go along so the shared helper can create the table when it is missing.
  return tables::GetNickname(connection, Table(), Columns(), userId, nickname);
}

void UpdateNickname(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname) {
  tables::UpdateNickname(connection, Table(), userId, nickname);
}

bool Upsert(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname) {
  // Runs on every call; a false answer stops before any read or write.
  if (!Create(connection)) return false;
  std::wstring stored;
  // A found row is rewritten only when the name changed, so an unchanged name costs no write; true
  // either way.
  if (GetNickname(connection, userId, stored)) {
    if (stored != nickname) UpdateNickname(connection, userId, nickname);
    return true;
  }
  // Reached only when no row was found; the answer is the insert's.
  return tables::TryExecute(connection, L"INSERT INTO " + Table() + L" (user_id,nickname) VALUES (?, ?);", userId,
                            nickname);
}

}  // namespace jubo::UserListTable
