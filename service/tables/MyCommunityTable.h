#pragma once
// The community cache (table jubo_my_communities): the user's communities between runs.
#include "service/pages/CommunityItem.h"
#include "sqlite3plus/SqliteConnection.h"

namespace jubo::MyCommunityTable {

bool ExistsInFile();
bool CreateInFile();
void DeleteAll();
// Replaces the list's content by the rows, ordered by community id.
void ReadAll(CCommunityList& list, bool ascending);
// Replaces the rows by the list in one transaction: true when committed; otherwise the old
// rows stay. Of two records with one id the first is stored.
bool StoreAll(const CCommunityList& list);
// One row on the caller's connection; false when it was not inserted.
bool Insert(sqlite3plus::SqliteConnection& connection, const CommunityItem& item);

}  // namespace jubo::MyCommunityTable
