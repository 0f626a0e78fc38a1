// The wrapper on real database files: failures as exceptions with SQLite's codes, guarded
// column access, texts through the UTF-16 boundary, the file's mode and the busy time-out.
#include "sqlite3plus/SqliteConnection.h"
#include "sqlite3plus/SqliteExceptions.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

using namespace sqlite3plus;

namespace {

// folder is declared before path, so the temporary folder exists when path is built from it. Each
// test gets its own empty folder, and test.db inside it is made by the first connection opened.
class Wrapper : public testing::Test {
 protected:
  // Runs a statement without parameters once.
  static void Run(SqliteConnection& connection, const std::wstring& sql) { connection.prepare(sql)->execute(); }

  // EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT macros only work in
  // functions that return void. Reads column 0 of the first row as text.
  static std::wstring TextOf(SqliteConnection& connection, const std::wstring& sql) {
    SqliteStatementPtr statement = connection.prepare(sql);
    SqliteCursorPtr cursor = statement->execQuery();
    EXPECT_TRUE(cursor->next());
    return cursor->valueAsStr(0);
  }

  testing_support::TemporaryFolder folder;
  const std::wstring path = (folder / "test.db").wstring();
};

// An unknown table fails at prepare, before any step. The exception carries SQLite's generic
// result code and its message text, and what() gives only the class name.
TEST_F(Wrapper, MissingTableIsAQueryExceptionWithTheGenericCode) {
  SqliteConnection connection(path);
  try {
    connection.prepare(L"SELECT * FROM missing;");
    FAIL() << "prepared";
  } catch (const QueryException& e) {
    EXPECT_EQ(e.resultCode, kResultError);
    EXPECT_EQ(e.message, "no such table: missing");
    EXPECT_STREQ(e.what(), "QueryException");
  }
}

// The row has columns 0 to 4. Indexes 5, -1 and 99 fall outside it, and each accessor throws
// OutOfBoundsException with its own name as the message.
TEST_F(Wrapper, ColumnOutsideTheRowNamesTheAccessor) {
  SqliteConnection connection(path);
  SqliteStatementPtr statement = connection.prepare(L"SELECT 1, 2, 'x', x'00', 5;");
  SqliteCursorPtr cursor = statement->execQuery();
  ASSERT_TRUE(cursor->next());
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"valueAsInt", [&] { cursor->valueAsInt(5); }},
      {"valueAsStr", [&] { cursor->valueAsStr(-1); }},
      {"valueBytes16", [&] { cursor->valueBytes16(5); }},
      {"valueAsBlob", [&] { cursor->valueAsBlob(99); }},
  };
  for (const auto& [accessor, call] : cases) {
    try {
      call();
      ADD_FAILURE() << accessor << " read outside the row";
    } catch (const OutOfBoundsException& e) {
      EXPECT_EQ(e.message, accessor);
      EXPECT_STREQ(e.what(), "OutOfBoundsException");
    }
  }
  // After the failed reads the cursor still serves the row: column 4 reads 5.
  EXPECT_EQ(cursor->valueAsInt(4), 5);
}

// On an empty table the first next() returns false, the cursor is marked as ended, and rowCount is
// 0.
TEST_F(Wrapper, CursorCountsRowsAndMarksTheEnd) {
  SqliteConnection connection(path);
  Run(connection, L"CREATE TABLE t (n integer);");
  {
    SqliteStatementPtr statement = connection.prepare(L"SELECT n FROM t;");
    SqliteCursorPtr cursor = statement->execQuery();
    EXPECT_FALSE(cursor->next());
    EXPECT_TRUE(cursor->endReached());
    EXPECT_EQ(cursor->rowCount(), 0);
  }
  Run(connection, L"INSERT INTO t VALUES (1), (2), (3);");
  SqliteStatementPtr statement = connection.prepare(L"SELECT n FROM t ORDER BY n;");
  SqliteCursorPtr cursor = statement->execQuery();
  int sum = 0;
  while (cursor->next()) sum += cursor->valueAsInt(0);
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(cursor->rowCount(), 3);
  EXPECT_TRUE(cursor->endReached());
}

// The second insert of the same primary key fails when the statement steps. The exception carries
// that failure's own code rather than the generic one.
TEST_F(Wrapper, StepFailureCarriesItsOwnCode) {
  constexpr int kConstraint = 19;
  SqliteConnection connection(path);
  Run(connection, L"CREATE TABLE t (id integer primary key);");
  Run(connection, L"INSERT INTO t VALUES (1);");
  try {
    Run(connection, L"INSERT INTO t VALUES (1);");
    FAIL() << "inserted twice";
  } catch (const QueryException& e) {
    EXPECT_EQ(e.resultCode, kConstraint);
  }
}

// Another connection changes the schema between a statement's prepare and its step: the
// statement runs on the schema as it is then. Only a table that is gone is a generic error.
TEST_F(Wrapper, AStatementRunsOnTheSchemaAnotherConnectionChangedSinceItsPrepare) {
  // sql is what the other connection runs between prepare and step. tableGone says whether the
  // step is expected to fail.
  struct Change {
    const wchar_t* sql;
    bool tableGone;
  };
  for (const Change change : {Change{L"CREATE TABLE other (x integer);", false}, Change{L"VACUUM;", false},
                              Change{L"DROP TABLE t;", true}}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(change.sql)));
    // Each round rebuilds the same start state, with no table other and t holding exactly one row,
    // 7, so no round depends on the ones before it.
    SqliteConnection connection(path);
    Run(connection, L"DROP TABLE IF EXISTS other;");
    Run(connection, L"CREATE TABLE IF NOT EXISTS t (n integer);");
    Run(connection, L"DELETE FROM t;");
    Run(connection, L"INSERT INTO t VALUES (7);");
    SqliteStatementPtr statement = connection.prepare(L"SELECT n FROM t;");
    {
      // The other connection lives only in this block, so it is closed before the prepared
      // statement steps.
      SqliteConnection other(path);
      Run(other, change.sql);
    }
    SqliteCursorPtr cursor = statement->execQuery();
    if (!change.tableGone) {
      ASSERT_TRUE(cursor->next());
      EXPECT_EQ(cursor->valueAsInt(0), 7);
      continue;
    }
    // The failure shows up at next(), when the statement first steps, not at execQuery().
    try {
      cursor->next();
      ADD_FAILURE() << "read a table that is gone";
    } catch (const QueryException& e) {
      EXPECT_EQ(e.resultCode, kResultError);
      EXPECT_EQ(e.message, "no such table: t");
    }
  }
}

// An empty bound text is stored as text, not NULL, as typeof shows. A NULL column also reads as an
// empty string, so only SQL can tell the two apart.
TEST_F(Wrapper, EmptyTextStaysTextAndNullReadsEmpty) {
  SqliteConnection connection(path);
  Run(connection, L"CREATE TABLE t (a text, b text);");
  SqliteStatementPtr insert = connection.prepare(L"INSERT INTO t (a, b) VALUES (?, NULL);");
  insert->bindText(1, L"");
  insert->execute();
  EXPECT_EQ(TextOf(connection, L"SELECT typeof(a) || '/' || typeof(b) FROM t;"), L"text/null");
  EXPECT_EQ(TextOf(connection, L"SELECT b FROM t;"), L"");
}

TEST_F(Wrapper, TextsRoundTripThroughUtf16) {
  const std::wstring texts[] = {L"ジュボ太郎～①㈱", L"\U0001F600 絵文字 \U00020B9F", L"plain", L"a\u00e9\u20ac"};
  {
    SqliteConnection connection(path);
    Run(connection, L"CREATE TABLE t (n integer, s text);");
    for (int i = 0; i < 4; ++i) {
      SqliteStatementPtr insert = connection.prepare(L"INSERT INTO t (n, s) VALUES (?, ?);");
      insert->bindInt(1, i);
      insert->bindText(2, texts[i]);
      insert->execute();
    }
  }
  SqliteConnection connection(path);
  // The file is created with UTF-16 little-endian as its text encoding.
  EXPECT_EQ(TextOf(connection, L"PRAGMA encoding;"), L"UTF-16le");
  // Counted by SQLite as characters: each character outside the BMP went in as one pair.
  EXPECT_EQ(TextOf(connection, L"SELECT length(s) FROM t WHERE n = 1;"), L"7");
  // Binding the same wide text as a parameter finds the row, so the bound form and the stored form
  // compare equal.
  SqliteStatementPtr select = connection.prepare(L"SELECT s FROM t WHERE s = ?;");
  select->bindText(1, texts[0]);
  SqliteCursorPtr cursor = select->execQuery();
  ASSERT_TRUE(cursor->next());
  EXPECT_EQ(cursor->valueAsStr(0), texts[0]);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TextOf(connection, L"SELECT s FROM t WHERE n = " + std::to_wstring(i) + L";"), texts[i]);
  }
}

TEST_F(Wrapper, NewFileIsForItsOwnerOnly) {
  { SqliteConnection connection(path); }
  struct stat info {};
  ASSERT_EQ(::stat((folder.Path() / "test.db").c_str(), &info), 0);
  // Masking with 0777 keeps only the permission bits. 0600 means read and write for the owner,
  // with nothing for the group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The parent folder does not exist, so opening fails in the constructor with a non-empty message.
TEST_F(Wrapper, FileThatCannotBeOpenedIsAConnectionException) {
  try {
    SqliteConnection connection((folder / "missing/test.db").wstring());
    FAIL() << "opened";
  } catch (const ConnectionException& e) {
    EXPECT_STREQ(e.what(), "ConnectionException");
    EXPECT_FALSE(e.message.empty());
  }
}

// holder takes the write lock. With a zero busy time-out, a second BEGIN IMMEDIATE fails at once
// with the busy code. patient waits up to 20 s while the other thread commits after 100 ms, so its
// BEGIN succeeds within the time-out.
TEST_F(Wrapper, LockOfAnotherConnectionIsWaitedForWithinTheBusyTimeout) {
  SqliteConnection holder(path);
  Run(holder, L"CREATE TABLE t (n integer);");
  Run(holder, L"BEGIN IMMEDIATE");

  SqliteConnection impatient(path, std::chrono::milliseconds(0));
  try {
    Run(impatient, L"BEGIN IMMEDIATE");
    FAIL() << "locked twice";
  } catch (const QueryException& e) {
    EXPECT_EQ(e.resultCode, kResultBusy);
  }

  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Run(holder, L"COMMIT");
  });
  SqliteConnection patient(path, std::chrono::seconds(20));
  EXPECT_NO_THROW(Run(patient, L"BEGIN IMMEDIATE"));
  release.join();
}

// A pointer made from null holds no count, and releasing it gives null.
TEST(SqliteSmartPtr, FromNullHasNoCountAndReleasesNothing) {
  SqliteSmartPtr<SqliteCursor> pointer(nullptr);
  EXPECT_FALSE(pointer.hasCount());
  EXPECT_EQ(pointer.release(), nullptr);
}

}  // namespace
