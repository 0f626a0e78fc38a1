#pragma once
// The read-only queries of the visitor log browser over jubo_footprint: visits in a time
// range, visitors by visit count, the first and last row ids, the highest visit count and the
// distinct visitors. Each opens its own connection, creates no table, and on a failed
// statement keeps what it produced so far. The date and count views need all three tables
// (jubo_footprint, jubo_users, jubo_user_list).
#include "service/pages/MyJubo.h"
#include "service/tables/ListItems.h"
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteCursor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jubo::FootprintTable {

// Which visitors a view shows; any other value shows nothing.
enum Filter : std::uint8_t {
  kAllVisitors = 0,  // every visitor with a name in jubo_user_list
  kFriendsOnly = 1,  // visitors in jubo_users
  kNotFriends = 2,   // the rows of the first view that are not identical rows of the second
};

// Appends one row per visit from `from` (inclusive) to `to` (exclusive), newest first:
// user id, name, date-time text.
void ListByDate(const DateTime& from, const DateTime& to, std::uint8_t filter, ListItems& items);
// Appends one row per visitor seen lowest to highest times (both inclusive): user id, name,
// visit count.
void ListByCount(std::int32_t lowest, std::int32_t highest, std::uint8_t filter, ListItems& items);
void AddDateRows(ListItems& items, sqlite3plus::SqliteCursor& cursor);
void AddCountRows(ListItems& items, sqlite3plus::SqliteCursor& cursor);

// The smallest and the largest row id; empty when there is none.
void GetOldestId(std::wstring& id);
void GetNewestId(std::wstring& id);
// The most visits of one user id, over every row whether named or not; 0 when none.
void GetMaxVisitCount(std::int32_t& count);
// One record per distinct (user id, name), by descending user id; the list is emptied first.
void ReadVisitors(std::vector<MyJubo>& visitors, std::uint8_t filter);

}  // namespace jubo::FootprintTable
