#pragma once
// One prepared statement. Parameter numbers start at 1, as SQLite counts them.
#include "sqlite3plus/SqliteCursor.h"
#include "sqlite3plus/SqliteSmartPtr.h"
#include "sqlite3plus/SqliteString.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite3plus {

class SqliteStatement {
 public:
  SqliteStatement(SqliteStringW sql, sqlite3_stmt* statement, sqlite3* db);
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  virtual ~SqliteStatement();

  void bindInt(int index, std::int32_t value);
  // SQLite keeps its own copy. An empty text binds as an empty text, never as NULL.
  void bindText(int index, const std::wstring& text);
  void bindBlob(int index, const void* bytes, int count);

  // One step of a statement that returns no rows (a row it returns is ignored).
  void execute();
  // A cursor over the result rows; nothing is stepped yet. The cursor must be released
  // before this statement.
  SqliteCursorPtr execQuery();

  // Throws QueryException with the connection's message for any result but 0.
  void check(int resultCode);

  const SqliteStringW& sql() const noexcept { return sql_; }

 private:
  SqliteStringW sql_;
  sqlite3_stmt* statement_;
  sqlite3* db_;
};

using SqliteStatementPtr = SqliteSmartPtr<SqliteStatement>;

}  // namespace sqlite3plus
