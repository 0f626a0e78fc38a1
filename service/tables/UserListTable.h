#pragma once
// The visitor names (table jubo_user_list): everyone who has appeared on the visitor page,
// with the name the page showed most recently.
#include "sqlite3plus/SqliteConnection.h"

#include <string>

namespace jubo::UserListTable {

// All on the caller's connection (the visitor store's, inside its transaction).
bool Exists(sqlite3plus::SqliteConnection& connection);
bool Create(sqlite3plus::SqliteConnection& connection);
// Creates the table when missing. True with the name when found; a failure other than the
// generic error (a busy file) answers true with the name untouched.
bool GetNickname(sqlite3plus::SqliteConnection& connection, int userId, std::wstring& nickname);
void UpdateNickname(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname);
// Inserts the visitor, or replaces a changed name; false when the table could not be created
// or the insert failed.
bool Upsert(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname);

}  // namespace jubo::UserListTable
