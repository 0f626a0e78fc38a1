#pragma once
// The console's words for a database file that could not be opened, after the failed
// operation's own prefix.
#include "sqlite3plus/SqliteExceptions.h"

#include <string>

inline std::string DatabaseFailureText(const sqlite3plus::SqliteException& failure) {
  return "データベースを開けませんでした (" + failure.message + ")";
}
