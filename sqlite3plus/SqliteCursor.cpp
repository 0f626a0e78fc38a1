/*
 * Steps a prepared statement through its result rows. next advances with sqlite3_step, counts rows
 * and marks the end. Each accessor checks its column against the count taken at construction
 * before it reads through SQLite. Step failures become a QueryException that carries the
 * connection's message.
 */
#include "sqlite3plus/SqliteCursor.h"

#include "sqlite3plus/ErrorMessage.h"
#include "sqlite3plus/SqliteExceptions.h"
#include "sqlite3plus/Utf16.h"

#include <sqlite3.h>

namespace sqlite3plus {

SqliteCursor::SqliteCursor(sqlite3_stmt* statement, sqlite3* db)
    : columnCount_(sqlite3_column_count(statement)), db_(db), statement_(statement) {}

bool SqliteCursor::next() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) {
    ++rowCount_;
    return true;
  }
  if (result == SQLITE_DONE) {
    endReached_ = true;
    return false;
  }
  // Any other code, such as 5 for a busy lock, goes to check, which throws for every code except
  // OK.
  check(result);
  return false;
}

void SqliteCursor::check(int resultCode) {
  if (resultCode != SQLITE_OK) throw QueryException(ErrorMessage(db_), resultCode);
}

void SqliteCursor::checkColumn(int index, const char* accessor) const {
  if (index < 0 || index >= columnCount_) throw OutOfBoundsException(accessor);
}

std::int32_t SqliteCursor::valueAsInt(int index) {
  checkColumn(index, "valueAsInt");
  return sqlite3_column_int(statement_, index);
}

std::wstring SqliteCursor::valueAsStr(int index) {
  checkColumn(index, "valueAsStr");
  // The text is fetched before its size, so the byte count below matches the UTF-16 form that
  // SQLite just produced.
  const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement_, index));
  if (!text) return {};
  const int bytes = sqlite3_column_bytes16(statement_, index);
  // The byte count excludes the terminator, so halving it gives code units: 6 bytes give 3
  // characters.
  return FromUtf16(text, static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

int SqliteCursor::valueBytes16(int index) {
  checkColumn(index, "valueBytes16");
  return sqlite3_column_bytes16(statement_, index);
}

const void* SqliteCursor::valueAsBlob(int index) {
  checkColumn(index, "valueAsBlob");
  return sqlite3_column_blob(statement_, index);
}

}  // namespace sqlite3plus
