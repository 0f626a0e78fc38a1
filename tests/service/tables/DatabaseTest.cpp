// The file helpers: table look-up and creation, transactions whose commit is checked, and
// compaction.
#include "service/tables/Database.h"
#include "sqlite3plus/SqliteExceptions.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a database file in a fresh folder of its own and the 50 ms busy time-out, so the
// lock tests below fail within milliseconds instead of waiting.
class DatabaseFile : public testsupport::DatabaseTest {};

TEST_F(DatabaseFile, CreateTableMakesTheTableFromItsDefinitionOnce) {
  jubo::CDatabaseConnection connection;
  EXPECT_FALSE(jubo::Database::TableExists(connection, L"jubo_users"));
  EXPECT_TRUE(jubo::Database::CreateTable(connection, L"jubo_users", L"user_id integer primary key, nickname text"));
  EXPECT_TRUE(jubo::Database::TableExists(connection, L"jubo_users"));
  // sqlite_master keeps the statement text exactly as it was run, so this checks the wording
  // CreateTable builds: a space after the opening parenthesis and none before the closing one.
  EXPECT_EQ(Rows(L"SELECT sql FROM sqlite_master WHERE name='jubo_users';"),
            std::vector<std::wstring>{L"CREATE TABLE jubo_users ( user_id integer primary key, nickname text)"});
  // Present already: nothing runs, so a definition that would not compile does no harm.
  EXPECT_TRUE(jubo::Database::CreateTable(connection, L"jubo_users", L"(("));
}

TEST_F(DatabaseFile, TemporaryTableCountsAsPresent) {
  jubo::CDatabaseConnection connection;
  connection.prepare(L"CREATE TEMP TABLE scratch (n integer);")->execute();
  // TableExists sees the temporary table on its own connection, while TableExistsInFile looks only
  // at the file, where the table never went.
  EXPECT_TRUE(jubo::Database::TableExists(connection, L"scratch"));
  EXPECT_TRUE(jubo::Database::CreateTable(connection, L"scratch", L"(("));
  EXPECT_FALSE(jubo::Database::TableExistsInFile(L"scratch"));
}

TEST_F(DatabaseFile, LockedFileCountsAsHoldingTheTable) {
  Run(L"CREATE TABLE t (n integer);");
  auto holder = std::make_unique<sqlite3plus::SqliteConnection>(path);
  holder->prepare(L"BEGIN EXCLUSIVE")->execute();
  // The exclusive lock keeps the look-up from reading the file, and it answers true even for a
  // name that was never created.
  EXPECT_TRUE(jubo::Database::TableExistsInFile(L"missing"));
}

TEST_F(DatabaseFile, BeginInsideATransactionFailsQuietly) {
  jubo::CDatabaseConnection connection;
  EXPECT_TRUE(jubo::Database::Begin(connection));
  // A second Begin on a connection already in a transaction returns false without throwing, and
  // the first transaction stays open. One Commit ends it, and a second Commit finds nothing to
  // commit.
  EXPECT_FALSE(jubo::Database::Begin(connection));
  EXPECT_TRUE(jubo::Database::Commit(connection));
  EXPECT_FALSE(jubo::Database::Commit(connection));
}

TEST_F(DatabaseFile, CommitThatCannotTakeTheFileReportsFailureAndKeepsNothing) {
  Run(L"CREATE TABLE t (n integer);");
  {
    jubo::CDatabaseConnection connection;
    ASSERT_TRUE(jubo::Database::BeginWrite(connection));
    connection.prepare(L"INSERT INTO t VALUES (1);")->execute();
    // The side connection's read transaction keeps the commit from taking the file. After the 50
    // ms time-out Commit returns false, and once the connection ends at the closing brace the
    // inserted row is gone.
    const auto reader = HoldLock(Hold::Read);
    EXPECT_FALSE(jubo::Database::Commit(connection));
  }
  EXPECT_TRUE(Rows(L"SELECT n FROM t;").empty());
}

TEST_F(DatabaseFile, VacuumCompactsAndAFolderThatIsMissingReachesTheCaller) {
  Run(L"CREATE TABLE t (s text);");
  // 200 rows of 4000 hex characters each make about 800 KB. After the delete, those pages stay in
  // the file until Vacuum, which must bring the file under a tenth of that size.
  Run(L"INSERT INTO t SELECT hex(randomblob(2000)) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
      L"WHERE i < 200) SELECT i FROM n);");
  Run(L"DELETE FROM t;");
  const auto before = std::filesystem::file_size(folder.Path() / "juboalert.db");
  jubo::Database::Vacuum();
  EXPECT_LT(std::filesystem::file_size(folder.Path() / "juboalert.db"), before / 10);

  // The path points into a folder that was never made, so the connection cannot open and the
  // ConnectionException reaches the test. The fixture's destructor restores the path afterwards.
  jubo::SetDatabasePath((folder / "missing/juboalert.db").wstring());
  EXPECT_THROW(jubo::Database::Vacuum(), sqlite3plus::ConnectionException);
}

}  // namespace
