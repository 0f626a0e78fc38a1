// The visitor-log cycle against the stand-in: the timer's rules, what a read stores, alerts
// and lists as the switches say, and the instant window's share of the same read.
#include "app/AlertUnit.h"

#include "service/commands/CommandMessages.h"
#include "service/tables/Database.h"
#include "service/tables/FootprintTable.h"
#include "state/OptionContainerUnit.h"
#include "state/ProgramFolder.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/AlertProgramTest.h"
#include "tools/standin/LocalTimes.h"
#include "tools/standin/Visitors.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoUnit.h"
#include "windows/StringGrid.h"

#include <chrono>
#include <functional>
#include <limits>

namespace {

using std::chrono::minutes;

class AlertFootprintTest : public testsupport::AlertProgramTest {
 protected:
  // Puts back the database busy timeout read when the fixture was built, so the 50 ms one set by
  // the uncommitted-visits test reaches no later test; this runs before the base class's TearDown.
  void TearDown() override {
    jubo::SetDatabaseBusyTimeout(savedBusyTimeout_);
    AlertProgramTest::TearDown();
  }

  // The visitor page: the visits (user id, name, minutes before now), newest first.
  struct VisitSeed {
    int userId;
    const char* name;
    int minutesAgo;
  };
  void SeedVisits(int total, const std::vector<VisitSeed>& visits) {
    site.WithModel([&](standin::Model& model) {
      standin::Visitors& visitors = model.Part<standin::Visitors>();
      visitors.totalAccesses = total;
      visitors.visits.clear();
      for (const VisitSeed& visit : visits) {
        visitors.visits.push_back(
            {standin::MinutesBefore(platform::Now(), minutes(visit.minutesAgo)), visit.userId, visit.name});
      }
    });
  }

  // One read asked for by the instant window, to its result.
  bool ReadForWindow() {
    // Counting first and waiting for before + 1 makes the wait end on this read's result, not on
    // one handled earlier in the same test.
    const std::size_t before = HandledCount(jubo::kWmReadFootprintCommand);
    Form_Alert->Services().StartReadFootprintForInfo();
    return PumpUntilHandled(jubo::kWmReadFootprintCommand, std::chrono::seconds(20), before + 1);
  }

  // The visit of that user that many minutes before now is in the visitor log.
  bool Stored(int userId, int minutesAgo) const {
    // Rebuilds the visit's time the same way SeedVisits does, down to the minute, and looks it up
    // by date text and user id; a table that does not exist yet counts as nothing stored.
    const platform::LocalTime at = standin::MinutesBefore(platform::Now(), minutes(minutesAgo));
    jubo::CDatabaseConnection connection;
    if (!jubo::FootprintTable::Exists(connection)) return false;
    const jubo::DateTime date(at.year, at.month, at.day, at.hour, at.minute);
    return jubo::FootprintTable::Contains(connection, date.ToText(), userId);
  }

  // The instant window's new-item titles as UTF-8; a visit shows as its time and the visitor's
  // name, with the name's markup escaped.
  std::vector<std::string> ListedTitles() const {
    std::vector<std::string> titles;
    for (const auto& entry : Form_Info->TabSheet_NewItem->newItems) {
      std::wstring title;
      entry->GetTitle(title);
      titles.push_back(QString::fromStdWString(title).toStdString());
    }
    return titles;
  }

  // Column 1 of every row of the window's visitor grid, which holds one visitor name per row when
  // a read has filled it.
  std::vector<std::string> VisitorRows() const {
    std::vector<std::string> rows;
    for (int row = 0; row < Form_Info->TabSheet_Footprint->StringGrid_Footprint->RowCount(); ++row) {
      rows.push_back(Form_Info->TabSheet_Footprint->StringGrid_Footprint->Cells(1, row).toStdString());
    }
    return rows;
  }

 private:
  std::chrono::milliseconds savedBusyTimeout_ = jubo::GetDatabaseBusyTimeout();
};

// ---- The timer

struct TickCase {
  const char* name;
  // config is added to the account settings; prepare runs after the timer is armed at 500 ms;
  // queues, enabledAfter and intervalAfter are what the tick is expected to leave, read before any
  // event is pumped.
  const char* config;
  std::function<void()> prepare;
  bool queues;
  bool enabledAfter;
  int intervalAfter;
};

class FootprintTickTest : public AlertFootprintTest, public testing::WithParamInterface<TickCase> {};

TEST_P(FootprintTickTest, ATickQueuesAReadOnlyWhenItMayAndSetsTheTimerAsItSays) {
  const TickCase& c = GetParam();
  WriteAccountSettings(c.config);
  StartQuietly();
  // Arming at 500 ms first means an intervalAfter of 500 shows a tick that left the interval
  // alone.
  Form_Alert->FootprintLogTimer().SetInterval(500);
  Form_Alert->FootprintLogTimer().SetEnabled(true);
  if (c.prepare) c.prepare();
  Form_Alert->Timer_FootprintLogTimer();
  // A tick that queues a read also stops the timer; the read's result arms it again.
  EXPECT_EQ(Form_Alert->FootprintLogTimer().Enabled(), c.enabledAfter);
  EXPECT_EQ(Form_Alert->FootprintLogTimer().Interval(), c.intervalAfter);
  EXPECT_EQ(ConsoleLinesWith("足あとリストの読込みを開始しました。").size(), c.queues ? 1u : 0u);
  if (c.queues) {
    EXPECT_TRUE(Form_Alert->Reads().footprint.Pending());
    ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadFootprintCommand));
    // Any result arms the cycle again, measured from its end.
    EXPECT_FALSE(Form_Alert->Reads().footprint.Pending());
    EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
  }
}

// FootprintLogCycle is in minutes: 1 gives 60000 ms and 60 gives 3600000; 40000 minutes would be
// 2400000000 ms, above the int limit of 2147483647, so the interval is that limit. With logging
// off the tick reads nothing but still takes the 2-minute cycle, 120000.
INSTANTIATE_TEST_SUITE_P(
    Cases, FootprintTickTest,
    testing::Values(
        TickCase{"OneMinute", "FootprintLogCycle=1\n", nullptr, true, false, 60000},
        TickCase{"AnHour", "FootprintLogCycle=60\n", nullptr, true, false, 3600000},
        TickCase{"LongerThanTheTimerHoldsWaitsItsLongest", "FootprintLogCycle=40000\n", nullptr, true, false,
                 std::numeric_limits<int>::max()},
        // A tick that cannot read stops the timer: it would only wake the program, every 500 ms
        // at the start, for as long as nothing changes.
        TickCase{"WithoutPasswordStopsTheTimer", "", [] { OptionContainer->Password.clear(); }, false, false, 500},
        TickCase{"WhilePendingStopsTheTimer", "", [] { Form_Alert->Reads().footprint.Take(); }, false, false, 500},
        TickCase{"WhilePausedStopsTheTimer", "", [] { Form_Alert->PM_PauseClick(); }, false, false, 500},
        TickCase{"LoggingOffStopsTheTimer", "EnableLoggingFootprint=0\nFootprintLogCycle=2\n", nullptr, false, false,
                 120000}),
    [](const testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

// What stood in the way of a read arms the stopped timer again once it has gone.
TEST_F(AlertFootprintTest, AStoppedTimerIsArmedAgainByTheConfirmedAccountAndByTheFirstCheckAfterResuming) {
  WriteAccountSettings();
  StartQuietly();
  Form_Alert->FootprintLogTimer().SetEnabled(true);
  const std::string password = OptionContainer->Password;
  OptionContainer->Password.clear();
  // A tick without a password stops the timer, so it has to be armed again from outside.
  Form_Alert->Timer_FootprintLogTimer();
  ASSERT_FALSE(Form_Alert->FootprintLogTimer().Enabled());
  OptionContainer->Password = password;
  Form_Alert->ImportCookiesAndStartTimers();  // what the settings dialog's OK does
  EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
  EXPECT_EQ(Form_Alert->FootprintLogTimer().Interval(), kFirstFootprintInterval);

  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->PM_PauseClick();
  // Paused, the tick stops the timer, and resuming leaves it stopped; only the check that follows
  // arms it, at 60000 ms.
  Form_Alert->Timer_FootprintLogTimer();
  ASSERT_FALSE(Form_Alert->FootprintLogTimer().Enabled());
  Form_Alert->PM_PauseClick();
  EXPECT_FALSE(Form_Alert->FootprintLogTimer().Enabled());
  ASSERT_TRUE(RunCheck());
  EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
  EXPECT_EQ(Form_Alert->FootprintLogTimer().Interval(), 60000);
}

// ---- What a read stores, alerts and lists

struct SwitchCase {
  const char* name;
  bool logging;
  bool list;
  bool alert;
};

class FootprintSwitchTest : public AlertFootprintTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(FootprintSwitchTest, NewVisitsAreStoredListedAndAlertedAsTheSwitchesSay) {
  const SwitchCase& c = GetParam();
  auto flag = [](bool on) { return on ? "1\n" : "0\n"; };
  WriteAccountSettings(std::string("EnableShowAlertWindow=1\nEnableLoggingFootprint=") + flag(c.logging) +
                       "EnableListFootprint=" + flag(c.list) + "EnableAlertFootprint=" + flag(c.alert));
  StartQuietly();
  // Three visits: 3 minutes, 65 minutes and a day ago; the second name carries markup, to show
  // that it is escaped in the list.
  SeedVisits(321, {{2001, "はなこ", 3}, {2002, "<b>じろう</b>", 65}, {2003, "ゆき", 60 * 24}});
  ASSERT_TRUE(ReadForWindow());

  EXPECT_EQ(Stored(2001, 3), c.logging);
  EXPECT_EQ(Stored(2003, 60 * 24), c.logging);
  // The list and alert switches act only on visits that were stored, so with logging off nothing
  // is listed or alerted even though both switches are on.
  const bool lists = c.logging && c.list;
  const bool alerts = c.logging && c.alert;
  // The entries keep the page's order, newest first: 12:31, 11:29, and 12:34 of the day before.
  EXPECT_EQ(ListedTitles(), lists ? (std::vector<std::string>{"12:31 はなこ", "11:29 &lt;b&gt;じろう&lt;/b&gt;", "12:34 ゆき"})
                                  : std::vector<std::string>{});
  EXPECT_EQ(Form_Alert->Alerts().Summary().newFootprint, alerts);
  EXPECT_EQ(AlertPending(), alerts);
  if (alerts) {
    EXPECT_EQ(PopupText(), "新しい足あと があります！");
  }
  // The window's visitor page shows every visit, whatever the switches.
  EXPECT_EQ(TempInfoContainer->Footprints.totalAccesses, 321);
  EXPECT_EQ(VisitorRows().size(), 3u);
  EXPECT_TRUE(Form_Alert->Reads().footprint.Result().visits.empty());
  EXPECT_EQ(ConsoleLinesWith("足あとを取得しました。").size(), 1u);

  // The same page again: nothing new to list or alert, but the page is shown again.
  Form_Alert->Alerts().AcknowledgeNotification();
  // The second read finds every visit already stored, so the list keeps its three entries rather
  // than gaining three more, and the acknowledged alert does not come back.
  ASSERT_TRUE(ReadForWindow());
  EXPECT_EQ(ListedTitles().size(), lists ? 3u : 0u);
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(VisitorRows().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FootprintSwitchTest,
                         testing::Values(SwitchCase{"LoggingOff", false, true, true},
                                         SwitchCase{"StoredOnly", true, false, false},
                                         SwitchCase{"ListedOnly", true, true, false},
                                         SwitchCase{"AlertedOnly", true, false, true},
                                         SwitchCase{"ListedAndAlerted", true, true, true}),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(AlertFootprintTest, OnlyVisitsNewToTheLogAreReportedAndOneUserInOneMinuteIsOneVisit) {
  WriteAccountSettings("EnableListFootprint=1\nEnableAlertFootprint=1\n");
  StartQuietly();
  // The two visits by 2001 in the same minute are one visit: two entries, not three.
  SeedVisits(10, {{2001, "はなこ", 30}, {2001, "はなこ", 30}, {2002, "じろう", 40}});
  ASSERT_TRUE(ReadForWindow());
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"12:04 はなこ", "11:54 じろう"}));

  Form_Alert->Alerts().AcknowledgeNotification();
  // Only the visit by 2003 is new to the log; it goes to the end of the list, at 12:33, one minute
  // before now.
  SeedVisits(11, {{2003, "ゆき", 1}, {2001, "はなこ", 30}, {2002, "じろう", 40}});
  ASSERT_TRUE(ReadForWindow());
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"12:04 はなこ", "11:54 じろう", "12:33 ゆき"}));
  EXPECT_TRUE(AlertPending());
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.back()->GetColor(), 0u);
}

TEST_F(AlertFootprintTest, VisitsThatWereNotCommittedAreNeitherAlertedNorListedAndComeWithALaterRead) {
  WriteAccountSettings("EnableListFootprint=1\nEnableAlertFootprint=1\n");
  StartQuietly();
  SeedVisits(5, {{2001, "はなこ", 2}});
  // A 50 ms busy timeout lets the store give up quickly against the lock held below; TearDown
  // restores the saved value.
  jubo::SetDatabaseBusyTimeout(std::chrono::milliseconds(50));
  {
    // Another connection holds the write lock for the whole store.
    jubo::CDatabaseConnection other;
    // The lock is held while other lives: this read's store fails, so nothing is listed or
    // alerted, though the window's visitor page still shows the visit.
    ASSERT_TRUE(jubo::Database::BeginWrite(other));
    ASSERT_TRUE(ReadForWindow());
    EXPECT_TRUE(ListedTitles().empty());
    EXPECT_FALSE(Form_Alert->Alerts().Summary().newFootprint);
    EXPECT_EQ(ConsoleLinesWith("Warn : 足あとを保存できませんでした。").size(), 1u);
    EXPECT_EQ(VisitorRows(), std::vector<std::string>{"はなこ"});
  }
  // Nothing of the failed store remains, and once other is gone the next read stores the same
  // visit and reports it as new.
  EXPECT_FALSE(Stored(2001, 2));
  ASSERT_TRUE(ReadForWindow());
  EXPECT_EQ(ListedTitles(), std::vector<std::string>{"12:32 はなこ"});
  EXPECT_TRUE(Form_Alert->Alerts().Summary().newFootprint);
}

TEST_F(AlertFootprintTest, ADatabaseThatCannotBeOpenedFailsTheReadForTheWindowAndTheCycleGoesOn) {
  WriteAccountSettings("EnableListFootprint=1\nEnableAlertFootprint=1\n");
  StartQuietly();
  SeedVisits(5, {{2001, "はなこ", 2}});
  // A database file in a folder that does not exist cannot be opened; the read here is the
  // timer's, not the window's.
  jubo::SetDatabasePath(jubo::PathToWide(home / "missing" / "juboalert.db"));
  Form_Alert->Timer_FootprintLogTimer();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadFootprintCommand));
  EXPECT_FALSE(Form_Alert->Reads().footprint.Pending());
  EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
  EXPECT_EQ(ConsoleLinesWith("Warn : 足あと取得エラー データベースを開けませんでした").size(), 1u);
  // The visitor grid shows the failure, nothing is listed or alerted, and no message box opens for
  // this failure.
  EXPECT_EQ(Form_Info->TabSheet_Footprint->StringGrid_Footprint->Cells(1, 0).toStdString(), "データ取得失敗");
  EXPECT_TRUE(ListedTitles().empty());
  EXPECT_FALSE(AlertPending());
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(AlertFootprintTest, EachFailedReadEmptiesTheWindowsVisitorsWithItsLineAndBox) {
  WriteAccountSettings();
  StartQuietly();
  // Each of result codes 1 to 3 goes straight to OnFootprintRead, with the read taken as pending
  // and the timer stopped, as a queued read leaves them.
  for (const int code : {1, 2, 3}) {
    SCOPED_TRACE(code);
    ui.Clear();
    Form_Alert->Reads().footprint.Take();
    Form_Alert->FootprintLogTimer().SetEnabled(false);
    Form_Alert->Reads().footprint.Error() = "エラーの文";
    TempInfoContainer->Footprints.visits.resize(2);
    Form_Alert->OnFootprintRead(code);
    EXPECT_FALSE(Form_Alert->Reads().footprint.Pending());
    EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
    EXPECT_TRUE(TempInfoContainer->Footprints.visits.empty());
    EXPECT_EQ(Form_Info->TabSheet_Footprint->StringGrid_Footprint->Cells(0, 0).toStdString(), "Error:");
    EXPECT_EQ(ConsoleLines().back(), "Warn : 足あと取得エラー エラーの文");
    ExpectFailureBox(code, "エラーの文");
  }
}

TEST_F(AlertFootprintTest, TheWindowsRequestWhileAReadIsPendingWaitsForThatRead) {
  WriteAccountSettings();
  StartQuietly();
  SeedVisits(7, {{2001, "はなこ", 2}});
  Form_Alert->Timer_FootprintLogTimer();  // the cycle's read
  ASSERT_TRUE(Form_Alert->Reads().footprint.Pending());
  // With the cycle's read pending, the window's request starts no read of its own: the grid shows
  // that the list is being read, no start line is logged, and the one read that is handled fills
  // the window.
  Form_Alert->Services().StartReadFootprintForInfo();
  EXPECT_EQ(Form_Info->TabSheet_Footprint->StringGrid_Footprint->Cells(0, 0).toStdString(), "リスト取得中");
  EXPECT_EQ(ConsoleLinesWith("足あとの読込みを開始しました。").size(), 0u);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadFootprintCommand));
  EXPECT_EQ(VisitorRows(), std::vector<std::string>{"はなこ"});
  EXPECT_EQ(HandledCount(jubo::kWmReadFootprintCommand), 1u);
}

}  // namespace
