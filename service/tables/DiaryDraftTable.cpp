/*
 * Stores the diary editor's drafts in one table, one row per draft. Each public operation opens
 * its own CDatabaseConnection. Inserts create the table first, and Add reports the new row's id.
 * Update falls back to an insert when the table or the row is missing. ReadIndex and Load return
 * empty results when nothing can be read. QueryException is caught in the insert, update, list and
 * load paths, so there a failure shows as false, -1 or empty output rather than an exception.
 */
#include "service/tables/DiaryDraftTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"

#include <cstring>

namespace jubo::DiaryDraftTable {
namespace {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_diary_draft";
  return name;
}

const std::wstring& Columns() {
  // Because "id integer primary key" makes id the row id, lastInsertRowId gives a new draft's id.
  static const std::wstring columns =
      L"id integer primary key, title text, date_time text not null, body BLOB, text_style integer not null";
  return columns;
}

// Title, date text, body and text style go to ?1..?4.
void BindDraft(sqlite3plus::SqliteStatement& statement, const std::wstring& title, const std::vector<char>& body,
               const DateTime& date, std::int8_t textStyle) {
  statement.bindText(1, title);
  // The date is stored as the text of DateTime::ToText, and ReadIndex sorts by that text.
  statement.bindText(2, date.ToText());
  // The body's size is cast to int, the length type that bindBlob takes.
  statement.bindBlob(3, body.data(), static_cast<int>(body.size()));
  statement.bindInt(4, textStyle);
}

// Inserts on the caller's connection; false when nothing was inserted.
bool InsertOn(sqlite3plus::SqliteConnection& connection, const std::wstring& title, const std::vector<char>& body,
              const DateTime& date, std::int8_t textStyle) {
  try {
    // Create's result is not checked. If the table still cannot be made, prepare throws a
    // QueryException and the insert answers false.
    Create(connection);
    sqlite3plus::SqliteStatementPtr statement =
        connection.prepare(L"INSERT INTO " + Table() + L" (title,date_time,body,text_style) VALUES (?, ?, ?, ?);");
    BindDraft(*statement, title, body, date, textStyle);
    statement->execute();
    return true;
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

}  // namespace

bool Exists(sqlite3plus::SqliteConnection& connection) { return Database::TableExists(connection, Table()); }

bool Create(sqlite3plus::SqliteConnection& connection) { return Database::CreateTable(connection, Table(), Columns()); }

bool Contains(sqlite3plus::SqliteConnection& connection, std::int32_t id) {
  return tables::HasRow(connection, L"SELECT * FROM " + Table() + L" WHERE id  = ?;", id);
}

bool Insert(const std::wstring& title, const std::vector<char>& body, const DateTime& date, std::int8_t textStyle) {
  CDatabaseConnection connection;
  return InsertOn(connection, title, body, date, textStyle);
}

std::int32_t Add(const std::wstring& title, const std::vector<char>& body, const DateTime& date,
                 std::int8_t textStyle) {
  CDatabaseConnection connection;
  // The id of the row this insert made; the largest id would be another draft's when the
  // insert failed, and the editor would then save into that draft.
  if (!InsertOn(connection, title, body, date, textStyle)) return -1;
  // The row id is taken from the connection that did the insert, so an insert by another
  // connection in between does not change it.
  return static_cast<std::int32_t>(connection.lastInsertRowId());
}

bool Update(std::int32_t id, const std::wstring& title, const std::vector<char>& body, const DateTime& date,
            std::int8_t textStyle) {
  CDatabaseConnection connection;
  // An id that is no longer present, or a missing table, leads to an insert under a new id; the
  // caller only sees true or false.
  if (!Exists(connection) || !Contains(connection, id)) return InsertOn(connection, title, body, date, textStyle);
  try {
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(
        L"UPDATE " + Table() + L" SET title = ?, date_time = ?, body = ?, text_style = ? WHERE id = ?;");
    BindDraft(*statement, title, body, date, textStyle);
    statement->bindInt(5, id);
    statement->execute();
    return true;
  } catch (const sqlite3plus::QueryException&) {
    return false;
  }
}

void ReadIndex(std::vector<DiaryDraftIndex>& drafts) {
  // Cleared before anything else, so a missing table or a failed query leaves the list empty.
  drafts.clear();
  CDatabaseConnection connection;
  try {
    if (!Exists(connection)) return;
    sqlite3plus::SqliteStatementPtr statement =
        connection.prepare(L"SELECT id,title,date_time FROM " + Table() + L" ORDER BY date_time DESC;");
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    while (cursor->next()) {
      DiaryDraftIndex draft;
      draft.id = cursor->valueAsInt(0);
      draft.title = cursor->valueAsStr(1);
      draft.date.Parse(cursor->valueAsStr(2));
      drafts.push_back(std::move(draft));
    }
  } catch (const sqlite3plus::QueryException&) {
  }
}

void Delete(std::int32_t id) {
  CDatabaseConnection connection;
  // Deleting a draft that does not exist does nothing and reports nothing.
  if (!Exists(connection) || !Contains(connection, id)) return;
  tables::TryExecute(connection, L"DELETE FROM " + Table() + L" WHERE id  = ?;", id);
}

void Load(std::int32_t id, std::wstring& title, std::vector<char>& body, std::int32_t& textStyle) {
  // Outputs are reset first, so a missing table, a missing row or a failure all leave empty texts
  // and style 0.
  title.clear();
  body.clear();
  textStyle = 0;
  CDatabaseConnection connection;
  try {
    if (!Exists(connection)) return;
    sqlite3plus::SqliteStatementPtr statement =
        connection.prepare(L"SELECT title,body,text_style FROM " + Table() + L" WHERE id  = ?;");
    statement->bindInt(1, id);
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    if (!cursor->next()) return;
    title = cursor->valueAsStr(0);
    const int length = cursor->valueBytes16(1);
    const auto* bytes = static_cast<const char*>(cursor->valueAsBlob(1));
    // A null or zero-length blob leaves the body empty.
    if (length > 0 && bytes) body.assign(bytes, bytes + length);
    textStyle = cursor->valueAsInt(2);
  } catch (const sqlite3plus::QueryException&) {
  }
}

}  // namespace jubo::DiaryDraftTable
