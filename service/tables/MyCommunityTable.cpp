#include "service/tables/MyCommunityTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableStatements.h"

#include <string>

namespace jubo::MyCommunityTable {
namespace {

const std::wstring& Table() {
  static const std::wstring name = L"jubo_my_communities";
  return name;
}

const std::wstring& Columns() {
  static const std::wstring columns =
      L"commu_id integer primary key, name text, img_url text, user_count integer, managed integer";
  return columns;
}

}  // namespace

bool ExistsInFile() { return Database::TableExistsInFile(Table()); }

bool CreateInFile() { return Database::CreateTableInFile(Table(), Columns()); }

void DeleteAll() {
  if (!ExistsInFile()) return;
  CDatabaseConnection connection;
  tables::TryExecute(connection, L"DELETE FROM " + Table() + L";");
}

void ReadAll(CCommunityList& list, bool ascending) {
  list.items.clear();
  if (!ExistsInFile()) {
    CreateInFile();
    return;
  }
  try {
    CDatabaseConnection connection;
    sqlite3plus::SqliteStatementPtr statement =
        connection.prepare(L"SELECT * FROM " + Table() + L" ORDER BY commu_id" + (ascending ? L";" : L" DESC;"));
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    while (cursor->next()) {
      CommunityItem item;
      item.id = cursor->valueAsInt(0);
      item.name = cursor->valueAsStr(1);
      item.iconUrl = cursor->valueAsStr(2);
      item.memberCount = cursor->valueAsInt(3);
      item.managed = cursor->valueAsInt(4) != 0;
      list.items.push_back(std::move(item));
    }
  } catch (const sqlite3plus::QueryException&) {
  }
}

bool StoreAll(const CCommunityList& list) {
  if (!ExistsInFile()) CreateInFile();
  CDatabaseConnection connection;
  if (!Database::BeginWrite(connection)) return false;
  if (!tables::TryExecute(connection, L"DELETE FROM " + Table() + L";")) return false;  // rolled back on close
  for (const CommunityItem& item : list.items) Insert(connection, item);
  return Database::Commit(connection);
}

bool Insert(sqlite3plus::SqliteConnection& connection, const CommunityItem& item) {
  return tables::TryExecute(
      connection, L"INSERT INTO " + Table() + L" (commu_id,name,img_url,user_count,managed) VALUES (?, ?, ?, ?, ?);",
      item.id, item.name, item.iconUrl, item.memberCount, item.managed ? 1 : 0);
}

}  // namespace jubo::MyCommunityTable
