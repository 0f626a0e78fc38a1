#pragma once
// The result rows of one statement, read one step at a time. Column numbers start at 0.
#include "sqlite3plus/SqliteSmartPtr.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite3plus {

class SqliteCursor {
 public:
  SqliteCursor(sqlite3_stmt* statement, sqlite3* db);
  SqliteCursor(const SqliteCursor&) = delete;
  SqliteCursor& operator=(const SqliteCursor&) = delete;
  virtual ~SqliteCursor() = default;

  // Steps to the next row: true when one is ready, false at the end; QueryException on failure.
  bool next();
  void check(int resultCode);
  // OutOfBoundsException, with the accessor's name as its message, for a column outside the row.
  void checkColumn(int index, const char* accessor) const;

  std::int32_t valueAsInt(int index);
  // The column's text; a NULL column gives an empty text.
  std::wstring valueAsStr(int index);
  // The byte length of the value as UTF-16 text; for a blob its size in bytes.
  int valueBytes16(int index);
  // The value's bytes, valid until the next step; null for an empty or NULL value.
  const void* valueAsBlob(int index);

  bool endReached() const noexcept { return endReached_; }
  std::int32_t rowCount() const noexcept { return rowCount_; }
  std::int32_t columnCount() const noexcept { return columnCount_; }

 private:
  bool endReached_ = false;
  std::int32_t rowCount_ = 0;
  std::int32_t columnCount_;
  sqlite3* db_;
  sqlite3_stmt* statement_;
};

using SqliteCursorPtr = SqliteSmartPtr<SqliteCursor>;

}  // namespace sqlite3plus
