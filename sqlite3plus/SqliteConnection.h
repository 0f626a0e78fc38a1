#pragma once
// One open database file. Every statement and cursor made on it must be released before it
// (declare them after the connection). A connection belongs to the thread that opened it.
#include "sqlite3plus/SqliteStatement.h"

#include <chrono>
#include <cstdint>
#include <string>

struct sqlite3;

namespace sqlite3plus {

class SqliteConnection {
 public:
  // How long a statement waits for a lock that another connection holds before it fails
  // with result code 5.
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{3000};

  // Opens the file, creating a missing one with mode 0600; ConnectionException when it
  // cannot be opened.
  explicit SqliteConnection(const std::wstring& path, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  // Closes the file; an open transaction is rolled back.
  virtual ~SqliteConnection();

  // Compiles the first statement of the text; QueryException when it does not compile.
  SqliteStatementPtr prepare(const std::wstring& sql);

  // The row id of the last row inserted on this connection.
  std::int64_t lastInsertRowId() const;

 private:
  void open(const std::wstring& path, std::chrono::milliseconds busyTimeout);

  sqlite3* db_ = nullptr;
};

}  // namespace sqlite3plus
