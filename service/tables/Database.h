#pragma once
// The database file and the helpers that every table module uses.
//
// Every public operation of a table module opens its own connection (CDatabaseConnection) and
// closes it before returning; internal operations take the caller's, so that the statements of
// one operation share one connection and one transaction. SQLite's file locks are the only
// coordination between the main thread and the worker; each connection waits up to the busy
// time-out for the other side's lock. A table module catches sqlite3plus::QueryException
// only; ConnectionException and OutOfBoundsException reach its caller.
#include "sqlite3plus/SqliteConnection.h"

#include <chrono>
#include <string>

namespace jubo {

// The full path of the database file; "juboalert.db" until the main form sets the real one,
// before any database work.
void SetDatabasePath(const std::wstring& path);
std::wstring GetDatabasePath();

// How long a statement waits for the other thread's lock (a few seconds); tests shorten it.
void SetDatabaseBusyTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds GetDatabaseBusyTimeout();

// A connection on the database path with the busy time-out.
class CDatabaseConnection : public sqlite3plus::SqliteConnection {
 public:
  CDatabaseConnection();
};

namespace Database {

// True when the table exists (also as a temporary table); QueryException when the look-up
// failed.
bool FindTable(sqlite3plus::SqliteConnection& connection, const std::wstring& name);
// FindTable, where a failed look-up answers false only for the generic error (code 1); a busy
// or locked file counts as present.
bool TableExists(sqlite3plus::SqliteConnection& connection, const std::wstring& name);
bool TableExistsInFile(const std::wstring& name);

// Creates the table when missing; true when it exists afterwards.
bool CreateTable(sqlite3plus::SqliteConnection& connection, const std::wstring& name, const std::wstring& columns);
bool CreateTableInFile(const std::wstring& name, const std::wstring& columns);

// A deferred transaction, for reads that share one snapshot.
bool Begin(sqlite3plus::SqliteConnection& connection);
// A transaction that takes the write lock at once, waiting for it within the busy time-out.
// A transaction that read first and wrote later would fail at once, without waiting, when the
// other thread held the write lock meanwhile.
bool BeginWrite(sqlite3plus::SqliteConnection& connection);
// True when the transaction was committed. When not, closing the connection rolls it back,
// and nothing of it may be reported as stored.
bool Commit(sqlite3plus::SqliteConnection& connection);

// Compacts the file; a failure is swallowed.
void Vacuum();

}  // namespace Database
}  // namespace jubo
