#pragma once
// The visitor log (table jubo_footprint): one row per visitor and minute ever seen on the
// visitor page. The row id is the visit's date-time text, a blank and the user id, so ids
// sort in time order.
#include "service/pages/Footprint.h"
#include "service/pages/MyJubo.h"
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteConnection.h"

#include <string>
#include <vector>

namespace jubo::FootprintTable {

bool Exists(sqlite3plus::SqliteConnection& connection);
bool Create(sqlite3plus::SqliteConnection& connection);

// Stores one read of the visitor page in one transaction, with the visitors' names
// (jubo_user_list) and the changed names of friends (jubo_users). When newVisits is given, it
// gets the read's total accesses, and the visits that were new to the log are appended to it
// once they are committed. False when the store was not committed: then nothing of it
// remains and no visit is reported new; the visits are stored by a later read that shows them.
bool Store(const FootprintList& read, FootprintList* newVisits);

// On the caller's connection: true when a row was inserted; false when the visitor already
// has a row in that minute or the insert failed.
bool Insert(sqlite3plus::SqliteConnection& connection, int userId, const DateTime& date);
// True when the log holds a visit of the user in that minute. A failure other than the
// generic error (a busy file) answers true, so nothing is inserted on a guess.
bool Contains(sqlite3plus::SqliteConnection& connection, const std::wstring& dateText, int userId);

// The visitors of the read, in order, with runs of one user id reduced to their first entry.
void CollectVisitors(const FootprintList& read, std::vector<MyJubo>& visitors);

}  // namespace jubo::FootprintTable
