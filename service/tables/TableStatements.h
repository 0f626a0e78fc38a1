#pragma once
// Short forms of the table modules' statements: values are bound in order to ?1, ?2, ...
// (integers with bindInt, texts with bindText); no SQL is built from data.
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"
#include "sqlite3plus/SqliteExceptions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace jubo::tables {

inline void BindValue(sqlite3plus::SqliteStatement& statement, int index, std::int32_t value) {
  statement.bindInt(index, value);
}

inline void BindValue(sqlite3plus::SqliteStatement& statement, int index, const std::wstring& value) {
  statement.bindText(index, value);
}

template <class... Values>
void BindAll(sqlite3plus::SqliteStatement& statement, const Values&... values) {
  int index = 0;
  (BindValue(statement, ++index, values), ...);
}

// Prepares, binds and executes once; QueryException passes.
template <class... Values>
void Execute(sqlite3plus::SqliteConnection& connection, const std::wstring& sql, const Values&... values) {
  sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
  BindAll(*statement, values...);
  statement->execute();
}

// An existence look-up: true when the query yields a row. QueryException passes: a read that
// failed is no answer.
template <class... Values>
bool FindRow(sqlite3plus::SqliteConnection& connection, const std::wstring& sql, const Values&... values) {
  sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
  BindAll(*statement, values...);
  sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
  return cursor->next();
}

// FindRow for callers that take any answer: a failure answers false only for the generic error
// (code 1, what a missing table gives); any other code (a busy file) answers true, so that
// nothing is written on a guess.
template <class... Values>
bool HasRow(sqlite3plus::SqliteConnection& connection, const std::wstring& sql, const Values&... values) {
  try {
    return FindRow(connection, sql, values...);
  } catch (const sqlite3plus::QueryException& e) {
    return e.resultCode != sqlite3plus::kResultError;
  }
}

// Executes and swallows QueryException; true when the statement ran.
template <class... Values>
bool TryExecute(sqlite3plus::SqliteConnection& connection, const std::wstring& sql, const Values&... values) {
  try {
    Execute(connection, sql, values...);
    return true;
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

// The first column of the query's first row read as a date; none without a row, or where the
// column holds no date (NULL, as max() over no rows). QueryException passes.
template <class... Values>
std::optional<DateTime> FirstDate(sqlite3plus::SqliteConnection& connection, const std::wstring& sql,
                                  const Values&... values) {
  sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
  BindAll(*statement, values...);
  sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
  DateTime date;
  if (!cursor->next() || !date.Parse(cursor->valueAsStr(0))) return std::nullopt;
  return date;
}

}  // namespace jubo::tables
