/*
 * Holds the database path and busy time-out as shared settings and opens connections configured
 * from them. It also provides the small helpers that the table modules call for table look-up and
 * creation, transaction statements and vacuuming. Helpers named with "InFile", and Vacuum, open
 * their own connection; the others run on the caller's connection. Run turns a failed statement
 * into false.
 */
#include "service/tables/Database.h"

#include "common/NeverDestroyed.h"
#include "common/SharedSetting.h"
#include "service/tables/TableStatements.h"
#include "sqlite3plus/SqliteExceptions.h"

namespace jubo {
namespace {

// Never destroyed: a worker left running at exit may still compare the topic log.
struct Settings {
  SharedSetting<std::wstring> path{L"juboalert.db"};
  // Starts at the library's default; tests set a shorter value.
  SharedSetting<std::chrono::milliseconds> busyTimeout{sqlite3plus::SqliteConnection::kDefaultBusyTimeout};
};

// Runs a statement without parameters once; false on QueryException.
bool Run(sqlite3plus::SqliteConnection& connection, const wchar_t* sql) {
  try {
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
    statement->execute();
    return true;
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

}  // namespace

void SetDatabasePath(const std::wstring& path) { NeverDestroyed<Settings>().path.Set(path); }

std::wstring GetDatabasePath() { return NeverDestroyed<Settings>().path.Get(); }

void SetDatabaseBusyTimeout(std::chrono::milliseconds timeout) { NeverDestroyed<Settings>().busyTimeout.Set(timeout); }

std::chrono::milliseconds GetDatabaseBusyTimeout() { return NeverDestroyed<Settings>().busyTimeout.Get(); }

// The settings are read when the connection is constructed, so a later Set affects only
// connections opened after it.
CDatabaseConnection::CDatabaseConnection() : SqliteConnection(GetDatabasePath(), GetDatabaseBusyTimeout()) {}

namespace Database {

bool FindTable(sqlite3plus::SqliteConnection& connection, const std::wstring& name) {
  // The name is bound twice, once for the main schema and once for the temporary one.
  return tables::FindRow(connection,
                         L"SELECT name FROM sqlite_master WHERE type='table' AND name = ? UNION ALL "
                         L"SELECT name FROM sqlite_temp_master WHERE type='table' AND name = ? ORDER BY name;",
                         name, name);
}

bool TableExists(sqlite3plus::SqliteConnection& connection, const std::wstring& name) {
  try {
    return FindTable(connection, name);
  } catch (const sqlite3plus::QueryException& e) {
    // Only the generic error code answers false. Any other failure code, such as a busy or locked
    // file, counts as "exists", so CreateTable will not try to create the table.
    return e.resultCode != sqlite3plus::kResultError;
  }
}

bool TableExistsInFile(const std::wstring& name) {
  CDatabaseConnection connection;
  return TableExists(connection, name);
}

bool CreateTable(sqlite3plus::SqliteConnection& connection, const std::wstring& name, const std::wstring& columns) {
  // CREATE TABLE fails on a table that already exists, so the check comes first. A table that
  // appears between the check and the CREATE makes this return false.
  if (TableExists(connection, name)) return true;
  try {
    // The name and column list are pasted into the SQL text, not bound as parameters.
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(L"CREATE TABLE " + name + L" ( " + columns + L");");
    statement->execute();
    return true;
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

bool CreateTableInFile(const std::wstring& name, const std::wstring& columns) {
  CDatabaseConnection connection;
  return CreateTable(connection, name, columns);
}

// A deferred BEGIN takes no lock until the first statement that needs one.
bool Begin(sqlite3plus::SqliteConnection& connection) { return Run(connection, L"BEGIN"); }

bool BeginWrite(sqlite3plus::SqliteConnection& connection) { return Run(connection, L"BEGIN IMMEDIATE"); }

bool Commit(sqlite3plus::SqliteConnection& connection) { return Run(connection, L"COMMIT"); }

// Vacuum opens its own connection, and Run's result is ignored.
void Vacuum() {
  CDatabaseConnection connection;
  Run(connection, L"VACUUM;");
}

}  // namespace Database
}  // namespace jubo
