// The visitor log browser on a log of 1M visits: the time to fill each view through the
// window itself (the category chosen, the rows read, sorted and painted), against the same
// SQL in the sqlite3 shell plus the time to fill the grid with rows already read (goal: the
// window within 1.5x of that sum), and the memory with the largest view shown.
//
// Views/<view>: the window; Shell/<view>: the shell's time for the view's statement;
// Grid/<view>: setting the rows, sorting and painting alone. Memory/LargestView reports the
// resident size before and after the largest view is shown.
#include "bench/FootprintLogData.h"
#include "platform/Clock.h"
#include "tests/windows/FakeMainForm.h"
#include "windows/FootprintListModel.h"
#include "windows/LogBrowserUnit.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace footprint_bench;

constexpr int kRows = 1'000'000;

// Today is the newest visit's day.
class BenchClock : public platform::IClock {
 public:
  platform::LocalTime Now() const override {
    platform::LocalTime now;
    now.year = 2010;
    now.month = 8;
    now.day = 9;
    now.hour = 12;
    return now;
  }
};

struct View {
  const char* name;
  int mode;
  const char* category;  // the entry of the category list
  std::string sql;       // the statement the view runs, its values written in
};

const std::string kVisitorNames =
    " FROM (jubo_footprint INNER JOIN jubo_user_list ON jubo_footprint.user_id = jubo_user_list.user_id)";

std::string DateSql(const char* from, const char* to) {
  return std::string("SELECT jubo_footprint.user_id AS user_id,nickname,date_time") + kVisitorNames +
         " WHERE date_time >= '" + from + "' AND date_time < '" + to + "' ORDER BY date_time DESC;";
}

std::string CountSql(int lowest, int highest) {
  return "SELECT jubo_footprint.user_id AS user_id,nickname,COUNT(*)" + kVisitorNames +
         " GROUP BY jubo_footprint.user_id HAVING COUNT(*) >= " + std::to_string(lowest) +
         " AND COUNT(*) <= " + std::to_string(highest) + ";";
}

const std::vector<View>& Views() {
  static const std::vector<View> views = {
      {"Today", TForm_LogBrowser::kByDate, "今日", DateSql("2010/08/09 00:00", "2010/08/10 00:00")},
      {"Week", TForm_LogBrowser::kByDate, "ここ1週間", DateSql("2010/08/02 00:00", "2010/08/10 00:00")},
      {"Month", TForm_LogBrowser::kByDate, "2010年 07月", DateSql("2010/07/01 00:00", "2010/08/01 00:00")},
      {"Count11To100", TForm_LogBrowser::kByCount, "11 ～ 100", CountSql(11, 100)},
      {"Count101To1000", TForm_LogBrowser::kByCount, "101 ～ 1000", CountSql(101, 1000)},
      {"PersonMostFrequent", TForm_LogBrowser::kByPerson, "ユーザー0",
       "SELECT date_time FROM jubo_footprint WHERE user_id = 100000 ORDER BY date_time DESC;"},
  };
  return views;
}

// The application and the window, made once.
struct Window {
  Window() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::SetClock(&clock);
    UseDatabase(LogFile(kRows));
    application = std::make_unique<QApplication>(argc, argv);
    browser = std::make_unique<TForm_LogBrowser>(mainForm);
    browser->resize(702, 547);
    browser->show();
    QApplication::processEvents();
  }

  // The category list of the mode, as the window builds it.
  void Mode(int mode) {
    if (browser->groupingMode == mode && browser->ListBox_FootprintTypeList->count() > 0) return;
    browser->SetGroupingMode(mode);
    browser->BuildCategoryList();
  }

  int Row(const char* category) const {
    const auto found = browser->ListBox_FootprintTypeList->findItems(QString::fromUtf8(category), Qt::MatchExactly);
    return found.isEmpty() ? -1 : browser->ListBox_FootprintTypeList->row(found.first());
  }

  void Paint() {
    browser->ListView_Footprint->viewport()->repaint();
    QApplication::processEvents();
  }

  BenchClock clock;
  int argc = 1;
  char name[6] = "bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  testsupport::FakeMainForm mainForm;  // the window opens no page here
  std::unique_ptr<TForm_LogBrowser> browser;
};

Window& TheWindow() {
  static Window window;
  return window;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void BM_View(benchmark::State& state, const View& view) {
  Window& window = TheWindow();
  window.Mode(view.mode);
  const int row = window.Row(view.category);
  if (row < 0) {
    state.SkipWithError("no such category");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    window.browser->ListBox_FootprintTypeList->setCurrentRow(-1);
    window.browser->FootprintRows->SetRows({});
    state.ResumeTiming();
    window.browser->ListBox_FootprintTypeList->setCurrentRow(row);
    window.Paint();
  }
  state.counters["rows"] = window.browser->FootprintRows->rowCount();
}

void BM_Grid(benchmark::State& state, const View& view) {
  Window& window = TheWindow();
  window.Mode(view.mode);
  const int row = window.Row(view.category);
  if (row < 0) {
    state.SkipWithError("no such category");
    return;
  }
  window.browser->ListBox_FootprintTypeList->setCurrentRow(-1);
  window.browser->ListBox_FootprintTypeList->setCurrentRow(row);
  const jubo::ListItems rows = window.browser->FootprintRows->Rows();
  for (auto _ : state) {
    state.PauseTiming();
    jubo::ListItems copy = rows;
    window.browser->FootprintRows->SetRows({});
    state.ResumeTiming();
    window.browser->FootprintRows->SetRows(std::move(copy));
    window.browser->SortBy(view.mode == TForm_LogBrowser::kByPerson ? 0 : 2);
    window.Paint();
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}

void BM_Shell(benchmark::State& state, const View& view) {
  const fs::path& file = LogFile(kRows);
  if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) {
    state.SkipWithError("no sqlite3 shell");
    return;
  }
  const double once = ShellSeconds(file, view.sql);
  const int repeat = std::max(3, static_cast<int>(0.3 / std::max(once, 0.001)));
  std::string script;
  for (int i = 0; i < repeat; ++i) script += view.sql + "\n";
  for (auto _ : state) {
    const double empty = ShellSeconds(file, "SELECT 1;\n");
    const double full = ShellSeconds(file, script);
    state.SetIterationTime(std::max(0.0, full - empty) / repeat);
  }
}

void BM_BuildCategories(benchmark::State& state) {
  Window& window = TheWindow();
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    window.browser->SetGroupingMode(mode);
    window.browser->BuildCategoryList();
  }
  state.counters["entries"] = window.browser->ListBox_FootprintTypeList->count();
}

void BM_LargestViewMemory(benchmark::State& state) {
  Window& window = TheWindow();
  window.Mode(TForm_LogBrowser::kByDate);
  window.browser->ListBox_FootprintTypeList->setCurrentRow(-1);
  window.browser->FootprintRows->SetRows({});
  window.Paint();
  const long before = ResidentKilobytes();
  for (auto _ : state) {
    window.browser->ListBox_FootprintTypeList->setCurrentRow(window.Row("2010年 07月"));
    window.Paint();
  }
  const long after = ResidentKilobytes();
  state.counters["rows"] = window.browser->FootprintRows->rowCount();
  state.counters["rss_before_MiB"] = static_cast<double>(before) / 1024.0;
  state.counters["rss_after_MiB"] = static_cast<double>(after) / 1024.0;
  state.counters["view_MiB"] = static_cast<double>(after - before) / 1024.0;
}

void Register() {
  // First, so that no view shown before it has grown the heap already.
  benchmark::RegisterBenchmark("Memory/LargestView", BM_LargestViewMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
  for (const View& view : Views()) {
    benchmark::RegisterBenchmark((std::string("Views/") + view.name).c_str(), BM_View, view)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("Grid/") + view.name).c_str(), BM_Grid, view)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("Shell/") + view.name).c_str(), BM_Shell, view)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
  }
  benchmark::RegisterBenchmark("BuildCategories", BM_BuildCategories)
      ->Arg(TForm_LogBrowser::kByDate)
      ->Arg(TForm_LogBrowser::kByCount)
      ->Arg(TForm_LogBrowser::kByPerson)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

const int kRegistered = (Register(), 0);

}  // namespace
