#include "service/tables/UserTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"

namespace jubo::UserTable {
namespace {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_users";
  return name;
}

const std::wstring& Columns() {
  static const std::wstring columns = L"user_id integer primary key, nickname text";
  return columns;
}

}  // namespace

bool Exists(sqlite3plus::SqliteConnection& connection) { return Database::TableExists(connection, Table()); }

bool ExistsInFile() { return Database::TableExistsInFile(Table()); }

bool Create(sqlite3plus::SqliteConnection& connection) { return Database::CreateTable(connection, Table(), Columns()); }

bool CreateInFile() { return Database::CreateTableInFile(Table(), Columns()); }

void DeleteAll() {
  if (!ExistsInFile()) return;
  CDatabaseConnection connection;
  tables::TryExecute(connection, L"DELETE FROM " + Table() + L";");
}

void ReadAll(CMyJubos& friends, bool ascending) {
  friends.items.clear();
  if (!ExistsInFile()) {
    CreateInFile();
    return;
  }
  try {
    CDatabaseConnection connection;
    sqlite3plus::SqliteStatementPtr statement =
        connection.prepare(L"SELECT * FROM " + Table() + L" ORDER BY user_id" + (ascending ? L";" : L" DESC;"));
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    while (cursor->next()) friends.items.emplace_back(cursor->valueAsInt(0), cursor->valueAsStr(1));
  } catch (const sqlite3plus::QueryException&) {
  }
}

bool StoreAll(const CMyJubos& friends) {
  if (!ExistsInFile()) CreateInFile();
  CDatabaseConnection connection;
  if (!Database::BeginWrite(connection)) return false;
  if (!tables::TryExecute(connection, L"DELETE FROM " + Table() + L";")) return false;  // rolled back on close
  for (const MyJubo& person : friends.items) Insert(connection, person);
  return Database::Commit(connection);
}

bool Insert(sqlite3plus::SqliteConnection& connection, const MyJubo& person) {
  return tables::TryExecute(connection, L"INSERT INTO " + Table() + L" (user_id,nickname) VALUES (?, ?);",
                            person.userId, person.nickname);
}

void UpdateNickname(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname) {
  tables::TryExecute(connection, L"UPDATE " + Table() + L" SET nickname = ? WHERE user_id = ?;", nickname, userId);
}

bool GetNickname(sqlite3plus::SqliteConnection& connection, int userId, std::wstring& nickname) {
  if (!Create(connection)) return false;
  try {
    sqlite3plus::SqliteStatementPtr statement =
        connection.prepare(L"SELECT nickname FROM " + Table() + L" WHERE user_id = ?;");
    statement->bindInt(1, userId);
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    if (!cursor->next()) return false;
    nickname = cursor->valueAsStr(0);
    return true;
  } catch (const sqlite3plus::QueryException& e) {
    return e.resultCode != sqlite3plus::kResultError;
  }
}

void UpdateIfChanged(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname) {
  std::wstring stored;
  if (GetNickname(connection, userId, stored) && stored != nickname) UpdateNickname(connection, userId, nickname);
}

}  // namespace jubo::UserTable
