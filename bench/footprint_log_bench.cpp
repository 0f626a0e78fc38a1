// The visitor log on a large database: storing one page of visits, the log browser's queries
// and the start-up compaction, on logs of 10k, 100k and 1M rows.
//
// Each query is also run as the same SQL by the sqlite3 shell on the same file (Shell/...,
// skipped when the shell is not installed): the shell's time per query is its run with the
// query repeated, less its run without it, per repetition. Raw/... runs the same SQL through
// the SQLite library directly, opening the file each time as the table modules do.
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

constexpr int kVisitors = 5000;
constexpr int kFriends = 200;
constexpr int kPageVisits = 50;
const int kSizes[] = {10'000, 100'000, 1'000'000};

// A folder for the generated files, removed at exit.
struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "jubo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

const fs::path& Folder() {
  static const BenchFolder folder;
  return folder.path;
}

// The local time `minutes` before 2010/08/09 12:00, as the tables write it.
std::string TimeText(long minutes) {
  using namespace std::chrono;
  const sys_time<std::chrono::minutes> start = sys_days(year(2010) / August / 9) + hours(12);
  const auto moment = start - std::chrono::minutes(minutes);
  const sys_days day = floor<days>(moment);
  const year_month_day date(day);
  const hh_mm_ss time(moment - day);
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02u/%02u %02ld:%02ld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()));
  return text;
}

void UseDatabase(const fs::path& file) {
  jubo::SetDatabasePath(file.wstring());
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

// A log of `rows` visits, one a minute back from the newest, by visitors of whom the first
// ones (the friends) come most often; every visitor has a name row.
void Generate(const fs::path& file, int rows) {
  {
    // The tables as the program makes them.
    UseDatabase(file);
    jubo::CDatabaseConnection connection;
    jubo::FootprintTable::Create(connection);
    jubo::UserListTable::Create(connection);
    jubo::UserTable::Create(connection);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open16(file.u16string().c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open");
  Exec(db, "BEGIN;");
  sqlite3_stmt* insert = nullptr;
  auto prepare = [&](const char* sql) {
    sqlite3_finalize(insert);
    sqlite3_prepare_v2(db, sql, -1, &insert, nullptr);
  };
  prepare("INSERT INTO jubo_user_list VALUES (?, ?);");
  for (int u = 0; u < kVisitors; ++u) {
    const std::string name = "ユーザー" + std::to_string(u);
    sqlite3_bind_int(insert, 1, 100000 + u);
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  prepare("INSERT INTO jubo_users VALUES (?, ?);");
  for (int u = 0; u < kFriends; ++u) {
    // A few friends go by another name than the visitor page shows.
    const std::string name = (u % 40 == 0 ? "友人" : "ユーザー") + std::to_string(u);
    sqlite3_bind_int(insert, 1, 100000 + u);
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  prepare("INSERT INTO jubo_footprint VALUES (?, ?, ?);");
  unsigned long long random = 88172645463325252ULL;
  for (int i = 0; i < rows; ++i) {
    random ^= random << 13;
    random ^= random >> 7;
    random ^= random << 17;
    const double r = static_cast<double>(random % 1'000'000) / 1'000'000.0;
    const int user = 100000 + static_cast<int>(kVisitors * r * r);
    const std::string time = TimeText(i);
    const std::string id = time + " " + std::to_string(user);
    sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, user);
    sqlite3_bind_text(insert, 3, time.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Exec(db, "COMMIT;");
  sqlite3_close(db);
}

// The generated log of that size (made once per run).
const fs::path& LogFile(int rows) {
  static std::map<int, fs::path> files;
  auto found = files.find(rows);
  if (found == files.end()) {
    const fs::path file = Folder() / ("log" + std::to_string(rows) + ".db");
    Generate(file, rows);
    found = files.emplace(rows, file).first;
  }
  return found->second;
}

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

// Wall time of the shell running the script on the file.
double ShellSeconds(const fs::path& file, const std::string& script) {
  const fs::path input = Folder() / "shell.sql";
  if (std::FILE* out = std::fopen(input.c_str(), "w")) {
    std::fputs(script.c_str(), out);
    std::fclose(out);
  }
  const std::string command = "sqlite3 -batch '" + file.string() + "' < '" + input.string() + "' > /dev/null";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
