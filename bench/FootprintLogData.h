#pragma once
// A generated visitor log for the benchmarks: the tables as the program makes them, `rows`
// visits one minute apart back from 2010/08/09 12:00, by kVisitors visitors of whom the first
// ones (the friends among them) come most often; every visitor has a name row. Also the
// sqlite3 shell's wall time for a script, to compare the program's queries with.
#include "service/tables/Database.h"
#include "service/tables/FootprintTable.h"
#include "service/tables/UserListTable.h"
#include "service/tables/UserTable.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace footprint_bench {

namespace fs = std::filesystem;

constexpr int kVisitors = 5000;
constexpr int kFriends = 200;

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

inline const fs::path& Folder() {
  static const BenchFolder folder;
  return folder.path;
}

// The local time `minutes` before 2010/08/09 12:00, as the tables write it.
inline std::string TimeText(long minutes) {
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

inline void UseDatabase(const fs::path& file) {
  jubo::SetDatabasePath(file.wstring());
}

inline void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

// A log of `rows` visits, one a minute back from the newest, by visitors of whom the first
// ones (the friends) come most often; every visitor has a name row.
inline void Generate(const fs::path& file, int rows) {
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
inline const fs::path& LogFile(int rows) {
  static std::map<int, fs::path> files;
  auto found = files.find(rows);
  if (found == files.end()) {
    const fs::path file = Folder() / ("log" + std::to_string(rows) + ".db");
    Generate(file, rows);
    found = files.emplace(rows, file).first;
  }
  return found->second;
}

// Wall time of the shell running the script on the file.
inline double ShellSeconds(const fs::path& file, const std::string& script) {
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

}  // namespace footprint_bench
