// The visitor log on a large database: storing one page of visits, the log browser's queries
// and the start-up compaction, on logs of 10k, 100k and 1M rows.
//
// Each query is also run as the same SQL by the sqlite3 shell on the same file (Shell/...,
// skipped when the shell is not installed): the shell's time per query is its run with the
// query repeated, less its run without it, per repetition. Raw/... runs the same SQL through
// the SQLite library directly, opening the file each time as the table modules do.
#include "bench/FootprintLogData.h"
#include "service/tables/Database.h"
#include "service/tables/FootprintQueries.h"
#include "service/tables/FootprintTable.h"
#include "service/tables/UserListTable.h"
#include "service/tables/UserTable.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Footprint = jubo::FootprintTable::Filter;
using namespace footprint_bench;

constexpr int kPageVisits = 50;
const int kSizes[] = {10'000, 100'000, 1'000'000};

// A copy of the log that a benchmark may change.
fs::path CopyOfLog(int rows, const std::string& name) {
  const fs::path copy = Folder() / (name + std::to_string(rows) + ".db");
  fs::copy_file(LogFile(rows), copy, fs::copy_options::overwrite_existing);
  return copy;
}

// --- Storing one page ---------------------------------------------------------------------

void BM_StorePageOfVisits(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  UseDatabase(CopyOfLog(rows, "store"));
  long minute = -1;  // after the newest visit, one minute per page
  for (auto _ : state) {
    state.PauseTiming();
    jubo::FootprintList page;
    page.totalAccesses = rows;
    for (int j = 0; j < kPageVisits; ++j) {
      jubo::FootprintUser visit;
      visit.userId = 100000 + static_cast<int>((-minute * 37 + j * 97) % kVisitors);
      visit.name = L"ユーザー" + std::to_wstring(visit.userId - 100000);
      const std::string time = TimeText(minute);
      jubo::DateTime date;
      date.Parse(std::wstring(time.begin(), time.end()));
      visit.year = date.year;
      visit.month = date.month;
      visit.day = date.day;
      visit.hour = date.hour;
      visit.minute = date.minute;
      page.visits.push_back(visit);
    }
    --minute;
    jubo::FootprintList found;
    state.ResumeTiming();
    if (!jubo::FootprintTable::Store(page, &found)) state.SkipWithError("not stored");
    benchmark::DoNotOptimize(found);
  }
}

// --- The log browser's queries ------------------------------------------------------------

struct Query {
  const char* name;
  std::function<std::size_t()> run;  // ours; the number of rows produced
  std::string sql;                    // the same statement with its values written in
};

const std::string kVisitorNames =
    " FROM (jubo_footprint INNER JOIN jubo_user_list ON jubo_footprint.user_id = jubo_user_list.user_id)";
const std::string kFriendNames =
    " FROM (jubo_footprint INNER JOIN jubo_users ON jubo_footprint.user_id = jubo_users.user_id)";

std::string DateSql(const std::string& from, const std::string& to, int filter) {
  const std::string select = "SELECT jubo_footprint.user_id AS user_id,nickname,date_time";
  const std::string range = " WHERE date_time >= '" + from + "' AND date_time < '" + to + "'";
  const std::string visitors = select + kVisitorNames + range;
  const std::string friends = select + kFriendNames + range;
  return (filter == 0 ? visitors : filter == 1 ? friends : visitors + " EXCEPT " + friends) +
         " ORDER BY date_time DESC;";
}

std::string CountSql(int lowest, int highest, int filter) {
  const std::string select = "SELECT jubo_footprint.user_id AS user_id,nickname,COUNT(*)";
  const std::string range = " GROUP BY jubo_footprint.user_id HAVING COUNT(*) >= " + std::to_string(lowest) +
                            " AND COUNT(*) <= " + std::to_string(highest);
  const std::string visitors = select + kVisitorNames + range;
  const std::string friends = select + kFriendNames + range;
  return (filter == 0 ? visitors : filter == 1 ? friends : visitors + " EXCEPT " + friends) + ";";
}

std::string VisitorSql(int filter) {
  const std::string select = "SELECT DISTINCT jubo_footprint.user_id AS user_id,nickname";
  return (filter == 0   ? select + kVisitorNames
          : filter == 1 ? select + kFriendNames
                        : select + kVisitorNames + " EXCEPT " + select + kFriendNames) +
         " ORDER BY user_id DESC;";
}

std::size_t ByDate(const std::string& from, const std::string& to, std::uint8_t filter) {
  jubo::DateTime start;
  jubo::DateTime end;
  start.Parse(std::wstring(from.begin(), from.end()));
  end.Parse(std::wstring(to.begin(), to.end()));
  jubo::ListItems items;
  jubo::FootprintTable::ListByDate(start, end, filter, items);
  return items.size();
}

std::size_t ByCount(int lowest, int highest, std::uint8_t filter) {
  jubo::ListItems items;
  jubo::FootprintTable::ListByCount(lowest, highest, filter, items);
  return items.size();
}

const std::vector<Query>& Queries() {
  static const std::vector<Query> queries = {
      {"DateToday", [] { return ByDate("2010/08/09 00:00", "2010/08/10 00:00", Footprint::kAllVisitors); },
       DateSql("2010/08/09 00:00", "2010/08/10 00:00", 0)},
      {"DateWeekNotFriends", [] { return ByDate("2010/08/03 00:00", "2010/08/10 00:00", Footprint::kNotFriends); },
       DateSql("2010/08/03 00:00", "2010/08/10 00:00", 2)},
      {"DateMonthFriends", [] { return ByDate("2010/07/01 00:00", "2010/08/01 00:00", Footprint::kFriendsOnly); },
       DateSql("2010/07/01 00:00", "2010/08/01 00:00", 1)},
      {"CountOnce", [] { return ByCount(1, 1, Footprint::kAllVisitors); }, CountSql(1, 1, 0)},
      {"Count11To100NotFriends", [] { return ByCount(11, 100, Footprint::kNotFriends); }, CountSql(11, 100, 2)},
      {"Count101To1000Friends", [] { return ByCount(101, 1000, Footprint::kFriendsOnly); }, CountSql(101, 1000, 1)},
      {"OldestId",
       [] {
         std::wstring id;
         jubo::FootprintTable::GetOldestId(id);
         return id.size();
       },
       "SELECT id FROM jubo_footprint ORDER BY id ASC LIMIT 1;"},
      {"NewestId",
       [] {
         std::wstring id;
         jubo::FootprintTable::GetNewestId(id);
         return id.size();
       },
       "SELECT id FROM jubo_footprint ORDER BY id DESC LIMIT 1;"},
      {"MaxVisitCount",
       [] {
         std::int32_t count = 0;
         jubo::FootprintTable::GetMaxVisitCount(count);
         return static_cast<std::size_t>(count);
       },
       "SELECT COUNT(*) FROM jubo_footprint GROUP BY user_id ORDER BY COUNT(*) DESC LIMIT 1;"},
      {"VisitorsAll",
       [] {
         std::vector<jubo::MyJubo> visitors;
         jubo::FootprintTable::ReadVisitors(visitors, Footprint::kAllVisitors);
         return visitors.size();
       },
       VisitorSql(0)},
      {"VisitorsNotFriends",
       [] {
         std::vector<jubo::MyJubo> visitors;
         jubo::FootprintTable::ReadVisitors(visitors, Footprint::kNotFriends);
         return visitors.size();
       },
       VisitorSql(2)},
  };
  return queries;
}

void BM_Query(benchmark::State& state, const Query& query) {
  UseDatabase(LogFile(static_cast<int>(state.range(0))));
  std::size_t rows = 0;
  for (auto _ : state) rows = query.run();
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_Raw(benchmark::State& state, const Query& query) {
  const fs::path& file = LogFile(static_cast<int>(state.range(0)));
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open16(file.u16string().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, query.sql.c_str(), -1, &statement, nullptr);
    rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        benchmark::DoNotOptimize(sqlite3_column_text16(statement, column));
      }
      ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_Shell(benchmark::State& state, const Query& query) {
  const fs::path& file = LogFile(static_cast<int>(state.range(0)));
  if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) {
    state.SkipWithError("no sqlite3 shell");
    return;
  }
  // Enough repetitions for the query to outweigh the shell's start.
  const double once = ShellSeconds(file, query.sql);
  const int repeat = std::max(3, static_cast<int>(0.3 / std::max(once, 0.001)));
  std::string script;
  for (int i = 0; i < repeat; ++i) script += query.sql + "\n";
  for (auto _ : state) {
    const double empty = ShellSeconds(file, "SELECT 1;\n");
    const double full = ShellSeconds(file, script);
    state.SetIterationTime(std::max(0.0, full - empty) / repeat);
  }
}

// --- Start-up compaction ------------------------------------------------------------------

void BM_Vacuum(benchmark::State& state) {
  UseDatabase(CopyOfLog(static_cast<int>(state.range(0)), "vacuum"));
  for (auto _ : state) jubo::Database::Vacuum();
}

void Register() {
  for (const int rows : kSizes) {
    benchmark::RegisterBenchmark("StorePageOfVisits", BM_StorePageOfVisits)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (const Query& query : Queries()) {
    for (const int rows : kSizes) {
      benchmark::RegisterBenchmark((std::string("Query/") + query.name).c_str(), BM_Query, query)
          ->Arg(rows)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string("Raw/") + query.name).c_str(), BM_Raw, query)
          ->Arg(rows)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string("Shell/") + query.name).c_str(), BM_Shell, query)
          ->Arg(rows)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(3);
    }
  }
  for (const int rows : kSizes) {
    benchmark::RegisterBenchmark("Vacuum", BM_Vacuum)->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
}

const int kRegistered = (Register(), 0);

}  // namespace
