/*
 * Rewrites the jubo_topic_log_listed table of listed topic ids on the caller's connection. Replace
 * empties the table, then inserts the ids in statements of up to 100 rows each. Failures throw to
 * the caller, so the caller's transaction decides what stays.
 */
#include "service/tables/TopicLogListed.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"

#include <algorithm>
#include <cstddef>

namespace jubo::TopicLogListed {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_topic_log_listed";
  return name;
}

bool Exist(sqlite3plus::SqliteConnection& connection) { return Database::FindTable(connection, Table()); }

void Replace(sqlite3plus::SqliteConnection& connection, const std::vector<DetailTopic>& listed) {
  Database::CreateTable(connection, Table(), L"topic_id integer primary key");
  // Execute, not TryExecute: a failed delete throws instead of leaving old ids beside the new
  // ones.
  tables::Execute(connection, L"DELETE FROM " + Table() + L";");
  // A few statements of many rows: a scan lists up to 21 pages.
  constexpr std::size_t kRowsAStatement = 100;
  for (std::size_t first = 0; first < listed.size(); first += kRowsAStatement) {
    // For 250 ids the statements carry 100, 100 and 50 rows.
    const std::size_t rows = std::min(kRowsAStatement, listed.size() - first);
    // OR IGNORE lets a topic id listed twice keep one row instead of failing the whole statement.
    std::wstring sql = L"INSERT OR IGNORE INTO " + Table() + L" (topic_id) VALUES (?)";
    for (std::size_t row = 1; row < rows; ++row) sql += L", (?)";
    sqlite3plus::SqliteStatementPtr insert = connection.prepare(sql + L";");
    for (std::size_t row = 0; row < rows; ++row) {
      // Placeholders restart at 1 in each statement, while first + row indexes the whole list.
      insert->bindInt(static_cast<int>(row) + 1, listed[first + row].topicId);
    }
    insert->execute();
  }
}

}  // namespace jubo::TopicLogListed
