/*
 * Keeps the user's community list in the jubo_my_communities cache table through the shared
 * CacheTable helpers. ReadAll maps each row's five columns back to a CommunityItem. StoreAll
 * empties the table and stores each item with Insert, all in one transaction.
 */
#include "service/tables/MyCommunityTable.h"

#include "service/tables/Database.h"
#include "service/tables/TableRows.h"
#include "service/tables/TableStatements.h"

#include <string>

namespace jubo::MyCommunityTable {
namespace {

const tables::CacheTable& Table() {
  static const tables::CacheTable table{
      L"jubo_my_communities",
      L"commu_id integer primary key, name text, img_url text, user_count integer, managed integer", L"commu_id"};
  return table;
}

}  // namespace

bool ExistsInFile() { return Database::TableExistsInFile(Table().name); }

bool CreateInFile() { return Database::CreateTableInFile(Table().name, Table().columns); }

void DeleteAll() { tables::DeleteAllRows(Table()); }

void ReadAll(CCommunityList& list, bool ascending) {
  tables::ReadAllRows(Table(), ascending, list.items, [](sqlite3plus::SqliteCursor& row) {
    CommunityItem item;
    item.id = row.valueAsInt(0);
    item.name = row.valueAsStr(1);
    item.iconUrl = row.valueAsStr(2);
    item.memberCount = row.valueAsInt(3);
    // Stored as 1 or 0; any nonzero value reads as managed.
    item.managed = row.valueAsInt(4) != 0;
    return item;
  });
}

bool StoreAll(const CCommunityList& list) { return tables::ReplaceAllRows(Table(), list.items, &Insert); }

bool Insert(sqlite3plus::SqliteConnection& connection, const CommunityItem& item) {
  // commu_id is the primary key, so a second item with an id already stored fails its insert.
  // ReplaceAllRows ignores that result, so the first item stays and the commit goes on.
  return tables::TryExecute(
      connection,
      L"INSERT INTO " + Table().name + L" (commu_id,name,img_url,user_count,managed) VALUES (?, ?, ?, ?, ?);",
      item.id, item.name, item.iconUrl, item.memberCount, item.managed ? 1 : 0);
}

}  // namespace jubo::MyCommunityTable
