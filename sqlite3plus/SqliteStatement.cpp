#include "sqlite3plus/SqliteStatement.h"

#include "sqlite3plus/ErrorMessage.h"
#include "sqlite3plus/SqliteExceptions.h"

#include <sqlite3.h>

namespace sqlite3plus {

SqliteStatement::SqliteStatement(SqliteStringW sql, sqlite3_stmt* statement, sqlite3* db)
    : sql_(std::move(sql)), statement_(statement), db_(db) {}

SqliteStatement::~SqliteStatement() {
  if (statement_) sqlite3_finalize(statement_);
}

void SqliteStatement::bindInt(int index, std::int32_t value) { check(sqlite3_bind_int(statement_, index, value)); }

void SqliteStatement::bindText(int index, const std::wstring& text) {
  const std::u16string utf16 = ToUtf16(SqliteStringW(text));
  // The byte count without terminator; data() of an empty string is a valid pointer, so an
  // empty text stays a text.
  check(sqlite3_bind_text16(statement_, index, utf16.data(), static_cast<int>(utf16.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlob(int index, const void* bytes, int count) {
  static const char kEmpty = 0;  // a null pointer would bind NULL
  check(sqlite3_bind_blob(statement_, index, count > 0 ? bytes : &kEmpty, count, SQLITE_TRANSIENT));
}

void SqliteStatement::execute() {
  const int result = sqlite3_step(statement_);
  if (result != SQLITE_ROW && result != SQLITE_DONE) check(result);
}

SqliteCursorPtr SqliteStatement::execQuery() { return SqliteCursorPtr(new SqliteCursor(statement_, db_)); }

void SqliteStatement::check(int resultCode) {
  if (resultCode != SQLITE_OK) throw QueryException(ErrorMessage(db_), resultCode);
}

}  // namespace sqlite3plus
