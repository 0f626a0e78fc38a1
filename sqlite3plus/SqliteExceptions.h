#pragma once
// The wrapper's failures. what() names the class; the message (SQLite's own text, UTF-8) and
// the result code are fields of their own.
#include <exception>
#include <string>

namespace sqlite3plus {

// Result codes that the wrapper and its users compare against.
inline constexpr int kResultOk = 0;
inline constexpr int kResultError = 1;  // the generic SQL error: a missing table, a syntax error
inline constexpr int kResultBusy = 5;
inline constexpr int kResultRow = 100;
inline constexpr int kResultDone = 101;

class SqliteException : public std::exception {
 public:
  explicit SqliteException(std::string message) : message(std::move(message)) {}
  const char* what() const noexcept override { return "SqliteException"; }

  std::string message;
};

class QueryException : public SqliteException {
 public:
  QueryException(std::string message, int resultCode) : SqliteException(std::move(message)), resultCode(resultCode) {}
  const char* what() const noexcept override { return "QueryException"; }

  int resultCode;
};

// The database file cannot be opened.
class ConnectionException : public SqliteException {
 public:
  using SqliteException::SqliteException;
  const char* what() const noexcept override { return "ConnectionException"; }
};

// A column outside the row; the message is the name of the accessor.
class OutOfBoundsException : public SqliteException {
 public:
  using SqliteException::SqliteException;
  const char* what() const noexcept override { return "OutOfBoundsException"; }
};

}  // namespace sqlite3plus
