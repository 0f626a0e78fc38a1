#pragma once
// The friend cache (table jubo_users): the friends of the latest friend-list read, whose names
// the visitor log keeps current.
#include "service/pages/MyJubo.h"
#include "sqlite3plus/SqliteConnection.h"

#include <string>

namespace jubo::UserTable {

bool Exists(sqlite3plus::SqliteConnection& connection);
bool ExistsInFile();
bool Create(sqlite3plus::SqliteConnection& connection);
bool CreateInFile();
void DeleteAll();
// Replaces the vector's content by the rows, ordered by user id.
void ReadAll(CMyJubos& friends, bool ascending);
// Replaces the rows by the list in one transaction: true when committed; otherwise the old
// rows stay. Of two records with one id the first is stored.
bool StoreAll(const CMyJubos& friends);

// On the caller's connection.
bool Insert(sqlite3plus::SqliteConnection& connection, const MyJubo& person);
void UpdateNickname(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname);
// Creates the table when missing. True with the name when found; a failure other than the
// generic error (a busy file) answers true with the name untouched.
bool GetNickname(sqlite3plus::SqliteConnection& connection, int userId, std::wstring& nickname);
// A friend's row takes the name when it differs; never adds a row.
void UpdateIfChanged(sqlite3plus::SqliteConnection& connection, int userId, const std::wstring& nickname);

}  // namespace jubo::UserTable
