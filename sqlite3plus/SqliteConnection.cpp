#include "sqlite3plus/SqliteConnection.h"

#include "sqlite3plus/ErrorMessage.h"
#include "sqlite3plus/SqliteExceptions.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace sqlite3plus {
namespace {

// SQLite creates a missing file readable by everyone; the database holds the user's private
// data, so a missing file is made first, for the owner only. An existing file keeps its mode.
void CreateOwnerOnly(const std::wstring& path) {
  if (path.empty() || path == L":memory:" || path.starts_with(L"file:")) return;
  const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);  // otherwise SQLite's own open reports the failure
}

}  // namespace

SqliteConnection::SqliteConnection(const std::wstring& path, std::chrono::milliseconds busyTimeout) {
  open(path, busyTimeout);
}

SqliteConnection::~SqliteConnection() {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void SqliteConnection::open(const std::wstring& path, std::chrono::milliseconds busyTimeout) {
  const SqliteStringW name(path);
  CreateOwnerOnly(name);
  const std::u16string utf16 = ToUtf16(name);
  const int result = sqlite3_open16(utf16.c_str(), &db_);
  if (result != SQLITE_OK) {
    std::string message = db_ ? ErrorMessage(db_) : SqliteStringA::fromWide(L"Can't open " + name);
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    throw ConnectionException(std::move(message));
  }
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
}

SqliteStatementPtr SqliteConnection::prepare(const std::wstring& sql) {
  const std::u16string utf16 = ToUtf16(sql);
  sqlite3_stmt* statement = nullptr;
  // Not the legacy interface: a statement whose schema another connection changed between its
  // prepare and its step (a table made, VACUUM) is prepared again by SQLite, where the legacy
  // one fails the step with the generic code, which the tables read as "no such table". A step
  // failure reports its own code.
  const int result = sqlite3_prepare16_v2(db_, utf16.c_str(), -1, &statement, nullptr);
  if (result != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw QueryException(ErrorMessage(db_), result);
  }
  return SqliteStatementPtr(new SqliteStatement(SqliteStringW(sql), statement, db_));
}

std::int64_t SqliteConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

}  // namespace sqlite3plus
