/*
 * Drives the visitor-log window through its three groupings of stored visits (by date, by visit
 * count, by person) and checks the category list, the table rows, the detail list, the pages
 * opened and the exported file. Each test starts the program with account settings written, then
 * stores visits and friends directly into the footprint and user tables and shows the window. It
 * then picks a mode and filter with Choose and a category with Pick before reading Categories,
 * Rows or Detail. Pages the window opens go to a recording browser held by the fixture, so tests
 * read them back as URLs.
 */
#include "windows/LogBrowserUnit.h"

#include "platform/CodePage.h"
#include "platform/qt/RecordingBrowser.h"
#include "service/tables/Database.h"
#include "service/tables/FootprintTable.h"
#include "service/tables/UserTable.h"
#include "tests/QtOwnThreads.h"
#include "tests/app/ProgramFixture.h"
#include "tests/windows/ModalDialog.h"
#include "windows/FootprintListModel.h"

#include <QComboBox>
#include <QFrame>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace {

using platform::ShownMessageBox;

// One stored visit; Store passes the name before the id when it builds the footprint entry, unlike
// the order here.
struct Visit {
  int userId;
  const wchar_t* name;
  int year, month, day, hour, minute;
};

class LogBrowserTest : public testsupport::ProgramTest {
 protected:
  // Account settings are written before the program starts, so each test begins with a running
  // program whose tables it then fills.
  void SetUp() override {
    ProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
  }

  // Stores visits and the friends (with the names the friends table gives them).
  static void Store(const std::vector<Visit>& visits, const std::vector<jubo::MyJubo>& friends = {{1, L"友"}}) {
    // All the given visits go into one list and one Store call; a failed store stops the helper
    // but not the calling test, as with any ASSERT in a void helper.
    jubo::FootprintList list;
    for (const Visit& v : visits) list.visits.push_back({v.name, v.userId, v.year, v.month, v.day, v.hour, v.minute});
    ASSERT_TRUE(jubo::FootprintTable::Store(list, nullptr));
    // The default friend is id 1 named 友, so a visit with id 1 counts on the friends filter (1)
    // and is left out by the not-friends filter (2); SortingByColumns passes {} to store no
    // friends.
    jubo::CMyJubos cache;
    cache.items = friends;
    ASSERT_TRUE(jubo::UserTable::StoreAll(cache));
  }

  TForm_LogBrowser& Browser() { return *Form_LogBrowser; }

  void Show() {
    Browser().show();
    PumpEvents();
  }

  // Setting the index alone does not emit activated, so each combo's signal is emitted here by
  // hand; the filter is always set, so a one-argument call also resets an earlier filter to 0.
  void Choose(int mode, int filter = 0) {
    Browser().ComboBox_FootprintType->setCurrentIndex(mode);
    Browser().ComboBox_FootprintType->activated(mode);
    Browser().ComboBox_FootprintFilter->setCurrentIndex(filter);
    Browser().ComboBox_FootprintFilter->activated(filter);
  }

  std::vector<std::string> Categories() {
    std::vector<std::string> entries;
    for (int i = 0; i < Browser().ListBox_FootprintTypeList->count(); ++i) {
      entries.push_back(Browser().ListBox_FootprintTypeList->item(i)->text().toStdString());
    }
    return entries;
  }

  // Looks the category up by its text and makes that row current, which is what fills the table; a
  // missing text fails with the text in the message.
  void Pick(const std::string& category) {
    const auto entries = Categories();
    const auto found = std::find(entries.begin(), entries.end(), category);
    ASSERT_NE(found, entries.end()) << category;
    Browser().ListBox_FootprintTypeList->setCurrentRow(static_cast<int>(found - entries.begin()));
  }

  // The table's rows as their cells joined by "|".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const TFootprintListModel& model = *Browser().FootprintRows;
    for (int r = 0; r < model.rowCount(); ++r) {
      std::string row;
      for (int c = 0; c < model.columnCount(); ++c) {
        if (c > 0) row += "|";
        row += model.CellText(r, c).toStdString();
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::string> Detail() {
    std::vector<std::string> lines;
    for (int i = 0; i < Browser().ListBox_FPDetail->count(); ++i) {
      lines.push_back(Browser().ListBox_FPDetail->item(i)->text().toStdString());
    }
    return lines;
  }

  platform::RecordingBrowser browser;
  // Declared after browser, so it is built after it and destroyed before it.
  platform::ScopedBrowserLauncher installedBrowser{browser};
};

// The date categories the list opens with, ahead of any months the log holds.
const std::vector<std::string> kFixedDates = {"今日", "昨日", "最近の3日間", "ここ1週間"};

TEST_F(LogBrowserTest, AnEmptyLogOffersTheFixedDatesOnly) {
  Show();
  EXPECT_EQ(Categories(), kFixedDates);
  EXPECT_TRUE(Browser().Panel_FPDetail->isVisibleTo(&Browser()));
  // The count grouping hides the detail panel, and with an empty log neither it nor the person
  // grouping offers any category.
  Choose(TForm_LogBrowser::kByCount);
  EXPECT_TRUE(Categories().empty());
  EXPECT_FALSE(Browser().Panel_FPDetail->isVisibleTo(&Browser()));
  Choose(TForm_LogBrowser::kByPerson);
  EXPECT_TRUE(Categories().empty());
  EXPECT_EQ(Browser().FootprintRows->Columns().size(), 1u);
}

TEST_F(LogBrowserTest, Colours) {
  Browser().ApplyColorScheme(0);
  EXPECT_EQ(Browser().tabColor, QColor(255, 178, 77));
  EXPECT_EQ(Browser().Panel_FootprintMenu->palette().color(QPalette::Window), QColor(255, 209, 148));
  // Scheme 0 has fixed colours; under scheme 1 the test only requires that the tab colour follow
  // the panel's.
  Browser().ApplyColorScheme(1);
  EXPECT_EQ(Browser().tabColor, Browser().Panel_FootprintMenu->palette().color(QPalette::Window));
  EXPECT_NE(Browser().tabColor, QColor(255, 178, 77));
}

TEST_F(LogBrowserTest, MonthsFromTheNewestBackToTheOldest) {
  Store({{1, L"友", 2009, 3, 31, 23, 59}, {2, L"客", 2009, 6, 1, 0, 0}, {2, L"客", 2009, 6, 30, 23, 59},
         {3, L"他", 2009, 7, 1, 0, 0}});
  Show();
  std::vector<std::string> expected = kFixedDates;
  // Months with no visits (05 and 04) are still listed: every month from the newest visit's back
  // to the oldest's appears.
  for (const char* month : {"2009年 07月", "2009年 06月", "2009年 05月", "2009年 04月", "2009年 03月"}) {
    expected.push_back(month);
  }
  EXPECT_EQ(Categories(), expected);

  // The last minute of a month belongs to it; newest first.
  Pick("2009年 06月");
  // 06/30 23:59 and 06/01 00:00 both fall in June, with the later one first.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"2|客|2009/06/30 23:59", "2|客|2009/06/01 00:00"}));
  Pick("2009年 03月");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|友|2009/03/31 23:59"}));
  Pick("2009年 05月");
  EXPECT_TRUE(Rows().empty());
}

TEST_F(LogBrowserTest, DatesAroundTodayAndTheFilters) {
  // Today is 2009/08/08.
  Store({{1, L"友", 2009, 8, 8, 9, 0}, {2, L"客", 2009, 8, 7, 23, 59}, {3, L"他", 2009, 8, 5, 10, 0},
         {2, L"客", 2009, 8, 1, 10, 0}, {3, L"他", 2009, 7, 31, 10, 0}});
  Show();
  Pick("今日");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|友|2009/08/08 09:00"}));
  Pick("昨日");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"2|客|2009/08/07 23:59"}));
  Pick("最近の3日間");
  // With today 08/08, the three-day range takes 08/08, 08/07 and 08/05 but not 08/01; the week
  // takes 08/01 too but not 07/31.
  EXPECT_EQ(Rows().size(), 3u);
  Pick("ここ1週間");
  EXPECT_EQ(Rows().size(), 4u);

  Choose(TForm_LogBrowser::kByDate, 1);  // friends only
  Pick("ここ1週間");
  // Only id 1 is a friend, so the friends filter leaves just its visit.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|友|2009/08/08 09:00"}));
  Choose(TForm_LogBrowser::kByDate, 2);  // not friends
  Pick("ここ1週間");
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(LogBrowserTest, CountRanges) {
  struct Case {
    int most;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {1, {"1"}},
      {10, {"1", "2 ～ 10"}},
      {11, {"1", "2 ～ 10", "11 ～ 100"}},
      {150, {"1", "2 ～ 10", "11 ～ 100", "101 ～ 1000"}},
  };
  // Carried across cases: each case only adds visits by id 5 until the total reaches c.most, so
  // that visitor's count is 1, 10, 11 and 150 in turn.
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.most);
    std::vector<Visit> visits;
    // minute = stored % 60 and day = 1 + stored / 60 keep each visit's time distinct; visit 149
    // falls on 01/03 at 00:29.
    for (; stored < c.most; ++stored) visits.push_back({5, L"常連", 2009, 1, 1 + stored / 60, 0, stored % 60});
    Store(visits);
    Show();
    // The list grows to the range holding the highest count: 11 needs "11 ～ 100", 150 needs "101 ～
    // 1000".
    Choose(TForm_LogBrowser::kByCount, 2);  // the ranges are those of the whole log
    EXPECT_EQ(Categories(), c.entries);
    Browser().hide();
  }
  // Adds a one-time visitor (id 6) and two visits by the friend, on top of the 150 by id 5.
  Store({{6, L"一見", 2009, 2, 1, 0, 0}, {1, L"友", 2009, 2, 1, 0, 1}, {1, L"友", 2009, 2, 1, 0, 2}});
  Show();
  Choose(TForm_LogBrowser::kByCount, 0);
  Pick("1");
  // Count-mode rows are id, name and number of visits.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"6|一見|1"}));
  Pick("101 ～ 1000");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"5|常連|150"}));
  Choose(TForm_LogBrowser::kByCount, 1);
  Pick("2 ～ 10");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|友|2"}));
}

TEST_F(LogBrowserTest, PersonsAndTheirVisits) {
  Store({{3, L"他", 2009, 8, 1, 10, 0}, {1, L"友", 2009, 8, 2, 10, 0}, {3, L"他", 2009, 8, 3, 10, 0},
         {2, L"<b>客</b>", 2009, 8, 4, 10, 0}});
  Show();
  Choose(TForm_LogBrowser::kByPerson, 0);
  // Ordered by id from highest: 3, 2, 1; the name with tags shows as its plain stored text.
  EXPECT_EQ(Categories(), (std::vector<std::string>{"他", "<b>客</b>", "友"}));  // highest id first
  Pick("他");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"2009/08/03 10:00", "2009/08/01 10:00"}));
  Choose(TForm_LogBrowser::kByPerson, 2);  // visitors who are not friends
  EXPECT_EQ(Categories(), (std::vector<std::string>{"他", "<b>客</b>"}));
  Choose(TForm_LogBrowser::kByPerson, 1);
  EXPECT_EQ(Categories(), (std::vector<std::string>{"友"}));
}

TEST_F(LogBrowserTest, SortingByColumns) {
  Store({{10, L"b", 2009, 8, 8, 9, 0}, {30, L"A", 2009, 8, 8, 9, 0}, {20, L"a", 2009, 8, 8, 9, 0},
         {40, L"c", 2009, 8, 8, 8, 0}},
        {});
  Show();
  Pick("今日");
  // Time descending; equal times by name ascending (without case), then id descending.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"30|A|2009/08/08 09:00", "20|a|2009/08/08 09:00",
                                              "10|b|2009/08/08 09:00", "40|c|2009/08/08 08:00"}));
  // Clicking the same column again flips the direction, as the next click shows.
  Browser().ListView_FootprintColumnClick(2);  // oldest first
  EXPECT_EQ(Rows().front(), "40|c|2009/08/08 08:00");
  Browser().ListView_FootprintColumnClick(2);  // newest first again
  EXPECT_EQ(Rows().back(), "40|c|2009/08/08 08:00");
  Browser().ListView_FootprintColumnClick(0);  // id ascending
  EXPECT_EQ(Rows(), (std::vector<std::string>{"10|b|2009/08/08 09:00", "20|a|2009/08/08 09:00",
                                              "30|A|2009/08/08 09:00", "40|c|2009/08/08 08:00"}));
  // A and a compare equal without case, so id decides between them, leaving 30 last.
  Browser().ListView_FootprintColumnClick(1);  // name descending, then time, then id
  EXPECT_EQ(Rows().front(), "40|c|2009/08/08 08:00");
  EXPECT_EQ(Rows().back(), "30|A|2009/08/08 09:00");
  // Choosing again starts from the reset directions.
  Pick("昨日");
  Pick("今日");
  EXPECT_EQ(Rows().front(), "30|A|2009/08/08 09:00");
}

TEST_F(LogBrowserTest, DetailListAndPages) {
  Store({{7, L"客", 2009, 8, 8, 9, 0}, {7, L"客", 2009, 8, 1, 9, 0}, {7, L"客", 2009, 7, 1, 9, 0}});
  Show();
  Pick("今日");
  Browser().ListView_Footprint->setCurrentIndex(Browser().FootprintRows->index(0, 0));
  // The detail counts and lists all of visitor 7's visits, newest first, though the 今日 table shows
  // only one of them.
  EXPECT_EQ(Detail(), (std::vector<std::string>{"足あとの数 : 3", "-----------------", "2009/08/08 09:00",
                                                "2009/08/01 09:00", "2009/07/01 09:00"}));
  Browser().MI_OpenDiaryClick();
  Browser().MI_OpenTopClick();
  // The pages are on the local server the fixture listens on.
  const std::string site = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{site + "/list_diary.pl?id=7", site + "/show_friend.pl?id=7"}));
  Browser().ListView_Footprint->clearSelection();
  EXPECT_TRUE(Detail().empty());

  // Person mode: the chosen visitor's pages; nothing while none is chosen.
  browser.Clear();
  Choose(TForm_LogBrowser::kByPerson);
  // In person mode with no visitor picked, the menu item opens nothing.
  Browser().MI_OpenCommentClick();
  EXPECT_TRUE(browser.Urls().empty());
  Pick("客");
  Browser().MI_OpenCommentClick();
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{site + "/list_comment.pl?id=7"}));
}

TEST_F(LogBrowserTest, TheSelectedRowStaysWithItsVisitorWhenSorted) {
  Store({{7, L"客", 2009, 8, 8, 9, 0}, {8, L"他", 2009, 8, 8, 8, 0}, {9, L"友", 2009, 8, 8, 7, 0}});
  Show();
  Pick("今日");
  Browser().ListView_Footprint->setCurrentIndex(Browser().FootprintRows->index(0, 0));  // 7, the newest
  Browser().ListView_FootprintColumnClick(2);  // oldest first: 7 moves to the last row
  const QModelIndexList selected = Browser().ListView_Footprint->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  // Visitor 7 was row 0; after the sort both selection and current index follow it to row 2, and
  // the detail count of 1 is its own.
  EXPECT_EQ(selected.first().row(), 2);
  EXPECT_EQ(Browser().ListView_Footprint->currentIndex().row(), 2);
  EXPECT_EQ(Detail().front(), "足あとの数 : 1");
  Browser().MI_OpenTopClick();
  EXPECT_EQ(browser.Urls(),
            (std::vector<std::string>{"http://127.0.0.1:" + std::to_string(port) + "/show_friend.pl?id=7"}));
}

// The mouse on a category's row, as the user gives it: the row is chosen and the table shows
// its visits, as the arrow keys do.
TEST_F(LogBrowserTest, AClickOnACategoryShowsItsVisits) {
  std::vector<Visit> visits;
  for (int minute = 0; minute < 5; ++minute) visits.push_back({7, L"常連", 2009, 8, 8, 9, minute});
  // Visitor 7 visits five times today and 8 once a week earlier, so 今日 gives 5 rows, "2 ～ 10"
  // holds only 7 (5 visits) and 常連 lists 5 times.
  visits.push_back({8, L"一見", 2009, 8, 1, 10, 0});
  Store(visits);
  struct Case {
    int mode;
    std::string category;
    std::size_t rows;
  };
  const Case cases[] = {
      {TForm_LogBrowser::kByDate, "今日", 5},
      {TForm_LogBrowser::kByCount, "2 ～ 10", 1},
      {TForm_LogBrowser::kByPerson, "常連", 5},
  };
  using Click = std::function<void(QWidget* viewport, QPoint at)>;
  const std::pair<const char*, Click> clicks[] = {
      {"click", [](QWidget* viewport, QPoint at) { QTest::mouseClick(viewport, Qt::LeftButton, {}, at); }},
      {"double click", [](QWidget* viewport, QPoint at) { QTest::mouseDClick(viewport, Qt::LeftButton, {}, at); }},
      {"slow click",
       [](QWidget* viewport, QPoint at) {
         QTest::mousePress(viewport, Qt::LeftButton, {}, at);
         QTest::mouseMove(viewport, at + QPoint(1, 0));
         // Released one pixel away, 800 ms after the press.
         QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(1, 0), 800);
       }},
  };
  Show();
  QListWidget* list = Browser().ListBox_FootprintTypeList;
  for (const auto& [how, click] : clicks) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(how) + " on " + c.category);
      Choose(c.mode);
      // A new mode leaves no category chosen, so the table starts empty before each click.
      ASSERT_TRUE(Rows().empty());
      const auto entries = Categories();
      const int row = static_cast<int>(std::find(entries.begin(), entries.end(), c.category) - entries.begin());
      // find gives entries.size() when the text is missing, which this check stops before item()
      // is used.
      ASSERT_LT(row, list->count());
      click(list->viewport(), list->visualItemRect(list->item(row)).center());
      PumpEvents();
      EXPECT_TRUE(list->item(row)->isSelected());
      EXPECT_EQ(Rows().size(), c.rows);
    }
  }
}

TEST_F(LogBrowserTest, MisorderedIdsGiveNoMonths) {
  Store({{1, L"友", 2009, 5, 1, 10, 0}});
  {
    // A row whose id reads as an earlier month than the oldest one: no walk without end.
    jubo::CDatabaseConnection connection;
    // Written with raw SQL, past FootprintTable, so the row keeps an id Store would not produce.
    auto statement = connection.prepare(L"INSERT INTO jubo_footprint VALUES ('3 bad', 9, '3 bad');");
    // Stepping the result runs the insert; the block closes the connection before the window reads
    // the table.
    statement->execQuery()->next();
  }
  Show();
  // Not even the valid May visit yields a month.
  EXPECT_EQ(Categories(), kFixedDates);
}

TEST_F(LogBrowserTest, ExportAppendsShiftJisRows) {
  JUBO_SKIP_WHERE_QT_STARTS("the file dialog's file-info gatherer");
  // ① and half-width kana encode in Shift-JIS; the emoji does not.
  Store({{7, L"客①", 2009, 8, 8, 9, 0}, {8, L"ｶﾅ😀", 2009, 8, 8, 8, 0}});
  Show();
  // Nothing shown: nothing to write.
  Browser().Button_ExportFPLogsClick();
  EXPECT_EQ(ui.Shown(),
            (std::vector<ShownMessageBox>{{"書き出す項目がありません。\nリストに何か表示されている状態で書き出しボタンを押してください。",
                                           "確認"}}));
  ui.Clear();

  const std::filesystem::path file = home / "export.txt";
  testing_support::WriteText(file, "old\n");
  ::chmod(file.c_str(), 0640);
  // The handler is registered before the click because the modal dialog blocks until it is
  // answered.
  auto exportTo = [&](const std::filesystem::path& path) {
    testsupport::OnNextModalDialog<QFileDialog>(
        [path](QFileDialog* dialog) { testsupport::ChooseFile(dialog, QString::fromStdString(path.string())); });
    Browser().Button_ExportFPLogsClick();
  };
  Pick("今日");
  exportTo(file);
  std::string expected = "old\n";
  std::string name;
  ASSERT_TRUE(platform::EncodeCodePage(platform::kCodePageShiftJis, L"客①", name));
  expected += "2009/08/08 09:00\t" + name + "\t7\n";
  ASSERT_TRUE(platform::EncodeCodePage(platform::kCodePageShiftJis, L"ｶﾅ", name));
  // The emoji becomes a single '?' after the encoded kana.
  expected += "2009/08/08 08:00\t" + name + "?\t8\n";  // a character Shift-JIS lacks
  EXPECT_EQ(testing_support::FileText(file), expected);
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // Rows were appended after the old line and the mode is unchanged.
  EXPECT_EQ(status.st_mode & 0777, 0640u);

  // Person rows: one time per line.
  Choose(TForm_LogBrowser::kByPerson);
  Pick("客①");
  exportTo(file);
  // A person row is a bare time, appended after the earlier rows.
  EXPECT_EQ(testing_support::FileText(file), expected + "2009/08/08 09:00\n");
  EXPECT_TRUE(ui.Shown().empty());

  // A place no file can be written: the error, and nothing left behind.
  const std::filesystem::path blocked = home / "plain-file";
  testing_support::WriteText(blocked, "kept");
  exportTo(blocked / "export.txt");
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{
                            {"ファイル書き出し中にエラーが発生したため、書き出し処理を中止しました。", "エラー"}}));
  // The failed export leaves the file in the way unchanged.
  EXPECT_EQ(testing_support::FileText(blocked), "kept");
}

}  // namespace

