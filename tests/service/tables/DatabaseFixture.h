#pragma once
// A fresh database file in a folder of its own for each test, a short busy time-out so that a
// lock held by the test is met within milliseconds, and a side connection for looking at the
// file and for holding its locks.
#include "service/tables/Database.h"
#include "sqlite3plus/SqliteConnection.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// While it lives, the program's database is the file at the path, with a short busy time-out.
class ScopedDatabasePath {
 public:
  explicit ScopedDatabasePath(const std::wstring& path) {
    jubo::SetDatabasePath(path);
    jubo::SetDatabaseBusyTimeout(std::chrono::milliseconds(50));
  }
  ScopedDatabasePath(const ScopedDatabasePath&) = delete;
  ScopedDatabasePath& operator=(const ScopedDatabasePath&) = delete;
  ~ScopedDatabasePath() {
    jubo::SetDatabasePath(L"juboalert.db");
    jubo::SetDatabaseBusyTimeout(sqlite3plus::SqliteConnection::kDefaultBusyTimeout);
  }
};

class DatabaseTest : public testing::Test {
 protected:

  // Runs a statement without parameters on a connection of its own.
  void Run(const std::wstring& sql) const {
    sqlite3plus::SqliteConnection connection(path);
    connection.prepare(sql)->execute();
  }

  // The rows of a query, each as its columns' texts joined by "|".
  std::vector<std::wstring> Rows(const std::wstring& sql) const {
    sqlite3plus::SqliteConnection connection(path);
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    std::vector<std::wstring> rows;
    while (cursor->next()) {
      std::wstring row;
      for (int column = 0; column < cursor->columnCount(); ++column) {
        if (column > 0) row += L"|";
        row += cursor->valueAsStr(column);
      }
      rows.push_back(row);
    }
    return rows;
  }

  bool HasTable(const std::wstring& name) const {
    return !Rows(L"SELECT name FROM sqlite_master WHERE type='table' AND name='" + name + L"';").empty();
  }

  // A connection of the test that holds a lock on the file until it is destroyed: the write
  // lock (another writer waits), a read transaction (a writer cannot commit), or the exclusive
  // lock (a reader waits too).
  enum class Hold { Write, Read, Exclusive };
  std::unique_ptr<sqlite3plus::SqliteConnection> HoldLock(Hold hold) const {
    auto connection = std::make_unique<sqlite3plus::SqliteConnection>(path);
    if (hold == Hold::Exclusive) {
      connection->prepare(L"BEGIN EXCLUSIVE")->execute();
    } else if (hold == Hold::Write) {
      connection->prepare(L"BEGIN IMMEDIATE")->execute();
    } else {
      connection->prepare(L"BEGIN")->execute();
      sqlite3plus::SqliteStatementPtr statement = connection->prepare(L"SELECT count(*) FROM sqlite_master;");
      sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
      cursor->next();
    }
    return connection;
  }

  testing_support::TemporaryFolder folder;
  const std::wstring path = (folder / "juboalert.db").wstring();

 private:
  const ScopedDatabasePath database_{path};
};

}  // namespace testsupport
