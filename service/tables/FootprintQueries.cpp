/*
 * Builds and runs the read-only queries of the visitor log over jubo_footprint. ViewStatement
 * assembles a view's SQL from a select, a condition and a tail. All visitors come from a join with
 * jubo_user_list, friends from a join with jubo_users, and non-friends from the first EXCEPT the
 * second. RunView binds the bounds and hands each row to AddDateRows or AddCountRows, which share
 * RowHead for the id and name columns. ReadFirstRow serves the single-value look-ups. Each query
 * opens its own connection and swallows QueryException, so a failure leaves the output as far as
 * it got.
 */
#include "service/tables/FootprintQueries.h"

#include "service/tables/Database.h"
#include "service/tables/FootprintTable.h"
#include "service/tables/TableStatements.h"
#include "service/tables/UserListTable.h"
#include "service/tables/UserTable.h"

#include <functional>
#include <string>

namespace jubo::FootprintTable {
namespace {

// The visits joined with a names table. Both tables have user_id: the selection names the
// visit's column, which SQLite would otherwise reject as ambiguous.
const std::wstring kWithVisitorNames =
    L" FROM (jubo_footprint INNER JOIN jubo_user_list ON jubo_footprint.user_id = jubo_user_list.user_id)";
// An inner join drops visits whose user id has no row in the names table, so such a visit shows in
// no view of that table.
const std::wstring kWithFriendNames =
    L" FROM (jubo_footprint INNER JOIN jubo_users ON jubo_footprint.user_id = jubo_users.user_id)";

const std::wstring kDateSelect = L"SELECT jubo_footprint.user_id AS user_id,nickname,date_time";
// The bounds are compared as text, so the order of ToText's text must be the order of time.
const std::wstring kDateRange = L" WHERE date_time >= ? AND date_time < ?";
const std::wstring kDateOrder = L" ORDER BY date_time DESC;";

const std::wstring kCountSelect = L"SELECT jubo_footprint.user_id AS user_id,nickname,COUNT(*)";
// Both bounds are inclusive: with 2 and 5, a visitor seen 3 times is listed and one seen 6 times
// is not.
const std::wstring kCountRange = L" GROUP BY jubo_footprint.user_id HAVING COUNT(*) >= ? AND COUNT(*) <= ?";

const std::wstring kVisitorSelect = L"SELECT DISTINCT jubo_footprint.user_id AS user_id,nickname";
const std::wstring kVisitorOrder = L" ORDER BY user_id DESC;";

// The statement of a view, from its pieces: one part for the all-visitors and friends views,
// the all-visitors part EXCEPT the friends part for the others-only view. Empty for an
// unknown filter.
std::wstring ViewStatement(std::uint8_t filter, const std::wstring& select, const std::wstring& condition,
                           const std::wstring& tail) {
  const std::wstring visitors = select + kWithVisitorNames + condition;
  const std::wstring friends = select + kWithFriendNames + condition;
  switch (filter) {
    case kAllVisitors: return visitors + tail;
    case kFriendsOnly: return friends + tail;
    // The condition appears in both parts, so this form has placeholders ?1 to ?4, and the tail's
    // ORDER BY sorts the compound result. EXCEPT compares whole rows, names included: visitor 7
    // with the same nickname in both tables drops out, but with two different nicknames it stays.
    case kNotFriends: return visitors + L" EXCEPT " + friends + tail;
    default: return {};
  }
}

// Runs a view's statement with its bounds (bound twice for the two-part view) and hands each
// row to the row step. Nothing without the three tables.
template <class Bound>
void RunView(const std::wstring& sql, std::uint8_t filter, const Bound& low, const Bound& high,
             const std::function<void(sqlite3plus::SqliteCursor&)>& addRow) {
  CDatabaseConnection connection;
  try {
    // Without any of the three tables, nothing is prepared and the output stays as given.
    if (!Exists(connection) || !UserTable::Exists(connection) || !UserListTable::Exists(connection)) return;
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
    // Binds ?1 and ?2, the bounds of the first or only part.
    tables::BindAll(*statement, low, high);
    // An unbound parameter is NULL in SQLite and fails every comparison, so without ?3 and ?4 the
    // friends part would yield no rows and EXCEPT would remove nothing.
    if (filter == kNotFriends) {
      tables::BindValue(*statement, 3, low);
      tables::BindValue(*statement, 4, high);
    }
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    while (cursor->next()) addRow(*cursor);
  } catch (const sqlite3plus::QueryException&) {
  }
}

ListItem RowHead(sqlite3plus::SqliteCursor& cursor) {
  ListItem item;
  item.data = cursor.valueAsInt(0);
  // The id is shown as unsigned text, so -1 appears as 4294967295 while data keeps -1.
  item.caption = std::to_wstring(static_cast<std::uint32_t>(item.data));
  item.subItems.push_back(cursor.valueAsStr(1));
  return item;
}

// The first row of a query without parameters, when jubo_footprint exists.
void ReadFirstRow(const wchar_t* sql, const std::function<void(sqlite3plus::SqliteCursor&)>& take) {
  CDatabaseConnection connection;
  try {
    if (!Exists(connection)) return;
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    // Only the first row is taken; with none, the caller's cleared value stays.
    if (cursor->next()) take(*cursor);
  } catch (const sqlite3plus::QueryException&) {
  }
}

}  // namespace

void ListByDate(const DateTime& from, const DateTime& to, std::uint8_t filter, ListItems& items) {
  const std::wstring sql = ViewStatement(filter, kDateSelect, kDateRange, kDateOrder);
  if (sql.empty()) return;
  RunView(sql, filter, from.ToText(), to.ToText(),
          [&items](sqlite3plus::SqliteCursor& cursor) { AddDateRows(items, cursor); });
}

void ListByCount(std::int32_t lowest, std::int32_t highest, std::uint8_t filter, ListItems& items) {
  const std::wstring sql = ViewStatement(filter, kCountSelect, kCountRange, L";");
  if (sql.empty()) return;
  RunView(sql, filter, lowest, highest, [&items](sqlite3plus::SqliteCursor& cursor) { AddCountRows(items, cursor); });
}

void AddDateRows(ListItems& items, sqlite3plus::SqliteCursor& cursor) {
  ListItem item = RowHead(cursor);
  item.subItems.push_back(cursor.valueAsStr(2));
  items.push_back(std::move(item));
}

void AddCountRows(ListItems& items, sqlite3plus::SqliteCursor& cursor) {
  ListItem item = RowHead(cursor);
  // The count is read as an integer and shown as its decimal text.
  item.subItems.push_back(std::to_wstring(cursor.valueAsInt(2)));
  items.push_back(std::move(item));
}

void GetOldestId(std::wstring& id) {
  id.clear();
  // Ids begin with the visit's date-time text, so the smallest id is the earliest minute's, with
  // ties ordered by the user id as text.
  ReadFirstRow(L"SELECT id FROM jubo_footprint ORDER BY id ASC LIMIT 1;",
               [&id](sqlite3plus::SqliteCursor& cursor) { id = cursor.valueAsStr(0); });
}

void GetNewestId(std::wstring& id) {
  id.clear();
  ReadFirstRow(L"SELECT id FROM jubo_footprint ORDER BY id DESC LIMIT 1;",
               [&id](sqlite3plus::SqliteCursor& cursor) { id = cursor.valueAsStr(0); });
}

void GetMaxVisitCount(std::int32_t& count) {
  count = 0;
  // Grouped over the log alone, without joins: unnamed visitors count too. An empty log yields no
  // row, so the count stays 0.
  ReadFirstRow(L"SELECT COUNT(*) FROM jubo_footprint GROUP BY user_id ORDER BY COUNT(*) DESC LIMIT 1;",
               [&count](sqlite3plus::SqliteCursor& cursor) { count = cursor.valueAsInt(0); });
}

void ReadVisitors(std::vector<MyJubo>& visitors, std::uint8_t filter) {
  visitors.clear();
  // An empty condition means no WHERE and no placeholders, so nothing is bound, even for the
  // EXCEPT form.
  const std::wstring sql = ViewStatement(filter, kVisitorSelect, L"", kVisitorOrder);
  if (sql.empty()) return;
  CDatabaseConnection connection;
  try {
    if (!Exists(connection) || !UserTable::Exists(connection) || !UserListTable::Exists(connection)) return;
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(sql);
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    while (cursor->next()) visitors.emplace_back(cursor->valueAsInt(0), cursor->valueAsStr(1));
  } catch (const sqlite3plus::QueryException&) {
  }
}

}  // namespace jubo::FootprintTable
