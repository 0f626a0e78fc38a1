// The topic log's start-up purge on logs of 20k and 200k rows (fifty posts a day, back from now,
// the last comparison having read the first page, so a purge forgets all but the last week's),
// on this build's log and on one an older build wrote (no marks beside it: its first start forgets
// nothing); a comparison of a page of posts with the purged log; and the store of a whole scan.
#include "bench/FootprintLogData.h"
#include "platform/Clock.h"
#include "service/tables/Database.h"
#include "service/tables/TopicLogTable.h"
#include "sqlite3plus/SqliteConnection.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using footprint_bench::Folder;
using footprint_bench::UseDatabase;

constexpr int kPostsADay = 50;
constexpr int kPagePosts = 20;

jubo::DateTime Now() {
  jubo::DateTime now;
  now.FromTDateTime(platform::Now());
  return now;
}

// The log of the rows, made once; older: as an older build left it, without its marks.
const fs::path& LogFile(int rows, bool older) {
  static std::map<std::pair<int, bool>, fs::path> made;
  fs::path& file = made[{rows, older}];
  if (!file.empty()) return file;
  file = Folder() / ("topics" + std::to_string(rows) + (older ? "-older" : "") + ".db");
  UseDatabase(file);
  std::vector<jubo::DetailTopic> posts(rows);
  for (int i = 0; i < rows; ++i) {
    posts[i].topicId = i + 1;
    posts[i].communityId = 10;
    posts[i].commentCount = i % 7;
    posts[i].date = Now();
    posts[i].date.AddDays(-(i / kPostsADay));
    posts[i].date.minute = i % 60;
  }
  // the last comparison read the first page of the newest posts
  jubo::TopicLogTable::Store(posts, {posts.begin(), posts.begin() + kPagePosts});
  if (older) {
    sqlite3plus::SqliteConnection connection(file.wstring());
    connection.prepare(L"DROP TABLE jubo_topic_log_marks;")->execute();
    connection.prepare(L"DROP TABLE IF EXISTS jubo_topic_log_listed;")->execute();
  }
  return file;
}

void BM_Purge(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool older = state.range(1) != 0;
  const fs::path copy = Folder() / "purged.db";
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(LogFile(rows, older), copy, fs::copy_options::overwrite_existing);
    UseDatabase(copy);
    state.ResumeTiming();
    if (!jubo::TopicLogTable::Purge()) state.SkipWithError("the purge did not run");
  }
}
BENCHMARK(BM_Purge)
    ->ArgNames({"rows", "older"})
    ->ArgsProduct({{20'000, 200'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_CompareAPage(benchmark::State& state) {
  const fs::path copy = Folder() / "compared.db";
  fs::copy_file(LogFile(200'000, false), copy, fs::copy_options::overwrite_existing);
  UseDatabase(copy);
  jubo::TopicLogTable::Purge();
  std::vector<jubo::DetailTopic> page(kPagePosts);
  for (int i = 0; i < kPagePosts; ++i) {
    page[i].topicId = i + 1;
    page[i].communityId = 10;
    page[i].date = Now();
  }
  for (auto _ : state) {
    std::vector<jubo::DetailTopic> found;
    if (!jubo::TopicLogTable::Diff(page, found)) state.SkipWithError("the comparison failed");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_CompareAPage)->Unit(benchmark::kMillisecond);

// The store of a first scan that read every page it may (21 pages of ten) and found one page new,
// into the purged log.
void BM_StoreAScan(benchmark::State& state) {
  const fs::path copy = Folder() / "stored.db";
  std::vector<jubo::DetailTopic> listed(210);
  for (int i = 0; i < static_cast<int>(listed.size()); ++i) {
    listed[i].topicId = 1'000'000 - i;
    listed[i].communityId = 10;
    listed[i].commentCount = 0;
    listed[i].date = Now();
    listed[i].date.minute = 59 - i % 60;
  }
  const std::vector<jubo::DetailTopic> found(listed.begin(), listed.begin() + 10);
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(LogFile(200'000, false), copy, fs::copy_options::overwrite_existing);
    UseDatabase(copy);
    jubo::TopicLogTable::Purge();
    state.ResumeTiming();
    if (!jubo::TopicLogTable::Store(found, listed)) state.SkipWithError("the store failed");
  }
}
BENCHMARK(BM_StoreAScan)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
