// The tray menu, the tray icon's clicks and page opening.
#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "platform/qt/BrowserLauncher.h"
#include "service/http/ServiceHost.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "tests/ScopedVariable.h"
#include "tests/app/AlertProgramTest.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QMenu>

namespace {

// Fixture for the tray tests. Its helpers only read the tray menu that Form_Alert builds, so each
// test calls StartQuietly before using them.
class AlertTrayTest : public testsupport::AlertProgramTest {
 protected:
  // The captions of a menu, "-" for a separator, a submenu's items indented by two blanks.
  static std::vector<std::string> Captions(const QMenu* menu, const std::string& indent = "") {
    // Each action yields one entry, in menu order. A hidden action still appears, with " (hidden)"
    // after it, so both its place and its hiding are checked. Each submenu level adds two blanks,
    // so "  1時間(&H)" belongs to the item above it.
    std::vector<std::string> captions;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        captions.push_back(indent + "-");
        continue;
      }
      captions.push_back(indent + action->text().toStdString() + (action->isVisible() ? "" : " (hidden)"));
      if (action->menu()) {
        for (const std::string& item : Captions(action->menu(), indent + "  ")) captions.push_back(item);
      }
    }
    return captions;
  }

  // Reads the action's "picture" property as a number. A missing property reads as 0.
  static int Picture(const QAction* action) { return action->property("picture").toInt(); }

  // The indexes of the checked cycle items, out of the nine CycleItem slots. Index 0 is the
  // 1-minute item and index 8 the 1-hour item, which is the reverse of the menu's order.
  std::vector<int> CheckedCycles() const {
    std::vector<int> checked;
    for (int index = 0; index < 9; ++index) {
      if (Form_Alert->TrayMenu().CycleItem(index)->isChecked()) checked.push_back(index);
    }
    return checked;
  }
};

TEST_F(AlertTrayTest, TheMenuHoldsItsItemsInOrder) {
  StartQuietly();
  const std::vector<std::string> expected = {
      "設定(&S)",
      "-",
      "jubo　リンク(&M)",
      "  juboを開く(&T)",
      "  マイジュボ最新日記を開く(&D)",
      "  日記コメント記入履歴を開く(&C)",
      "  最近のコメントを開く(&R)",
      "  コミュニティ最新書込みを開く(&W)",
      "  自分の日記を開く(&M)",
      "  メッセージ受信箱を開く(&I)",
      "  最近の足あとを開く(&F)",
      "  お気に入りを開く(&O)",
      "開発者のページを開く(&K)",
      "他HPを開く(&W)",
      "  コミュニティーを開く(&C)",
      "  アプリケーションのページを開く(&A)",
      "  ブログを開く(&B)",
      "  寄付・カンパをする(&D)",
      "-",
      "一時停止(&P)",
      "確認サイクルを設定(&T)",
      "  1時間(&H)",
      "  30分(&X)",
      "  20分(&W)",
      "  15分(&U)",
      "  10分(&T)",
      "  5分(&5)",
      "  3分(&3)",
      "  2分(&2)",
      "  1分(&1)",
      "Instant juboを開く(&I)",
      "ログブラウザを開く(&L)",
      "メッセージを送る(&I)",
      "日記を書く(&D)",
      "コンソールを開く(&C)",
      "通知了解(&O) (hidden)",
      "-",
      "ヘルプ(&H)",
      "バージョン情報(&A)",
      "テスト(&R) (hidden)",
      "-",
      "終了(&Q)",
  };
  // The hidden acknowledge and test items are part of the menu all the time; only their visibility
  // differs.
  EXPECT_EQ(Captions(&Form_Alert->TrayMenu()), expected);
  EXPECT_EQ(Picture(Form_Alert->TrayMenu().PM_Console), 22);
  EXPECT_EQ(Picture(Form_Alert->TrayMenu().PM_OKNotify), 6);
  // Pictures are compared only by their numbers in MenuPictures, which holds 23 of them.
  EXPECT_EQ(Form_Alert->TrayMenu().MenuPictures().size(), 23u);
}

TEST_F(AlertTrayTest, OpeningTheMenuSetsCaptionsAndTheCycleCheckMark) {
  WriteAccountSettings("Cycle=420000\n");  // in no row: 5 minutes is checked
  StartQuietly();
  // The captions and the check mark are set when the menu is about to pop up, so each check calls
  // this first.
  Form_Alert->TrayRPopupMenuPopup();
  EXPECT_EQ(CheckedCycles(), std::vector<int>{3});
  EXPECT_EQ(Form_Alert->TrayMenu().PM_Pause->text().toStdString(), "一時停止(&P)");
  EXPECT_EQ(Picture(Form_Alert->TrayMenu().PM_Pause), 4);

  // Pausing, showing the three windows and a one-hour cycle are all set before the next popup.
  // This shows that the popup, not each change, brings the captions up to date.
  Form_Alert->PM_PauseClick();
  Form_Info->show();
  Form_LogBrowser->show();
  Form_Console->show();
  OptionContainer->SetCycle(3600000);
  Form_Alert->TrayRPopupMenuPopup();
  EXPECT_EQ(CheckedCycles(), std::vector<int>{8});
  EXPECT_EQ(Form_Alert->TrayMenu().PM_Pause->text().toStdString(), "再開(&R)");
  EXPECT_EQ(Picture(Form_Alert->TrayMenu().PM_Pause), 5);
  EXPECT_EQ(Form_Alert->TrayMenu().PM_OCInstantJubo->text().toStdString(), "Instant juboを閉じる(&I)");
  EXPECT_EQ(Form_Alert->TrayMenu().PM_OpenCloseLogBrowser->text().toStdString(), "ログブラウザを閉じる(&L)");
  EXPECT_EQ(Form_Alert->TrayMenu().PM_Console->text().toStdString(), "コンソールを閉じる(&C)");

  // The console, the instant window and the log browser close from the menu as they open.
  Form_Alert->TrayMenu().PM_Console->trigger();
  Form_Alert->TrayMenu().PM_OCInstantJubo->trigger();
  Form_Alert->TrayMenu().PM_OpenCloseLogBrowser->trigger();
  EXPECT_FALSE(Form_Console->isVisible());
  EXPECT_FALSE(Form_Info->isVisible());
  EXPECT_FALSE(Form_LogBrowser->isVisible());
  // The captions only change at the next popup, so it is called again before the console's caption
  // is checked.
  Form_Alert->TrayRPopupMenuPopup();
  EXPECT_EQ(Form_Alert->TrayMenu().PM_Console->text().toStdString(), "コンソールを開く(&C)");
  Form_Alert->TrayMenu().PM_Console->trigger();
  EXPECT_TRUE(Form_Console->isVisible());
}

TEST_F(AlertTrayTest, ACycleItemStoresItsCycleSavesAndNotifiesOnce) {
  WriteAccountSettings();
  StartQuietly();
  int notified = 0;
  // Counts every update the option model sends, so the test can see that one menu pick notifies
  // exactly once.
  TObserver counter;
  counter.SetOnUpdate([&notified](TObserver*) { ++notified; });
  counter.SetModel(&OptionContainer->OptionModel);
  // The timer starts at five minutes, so reading 60000 afterwards proves the 1-minute item reached
  // the check timer.
  Form_Alert->CheckTimer().SetInterval(300000);

  Form_Alert->TrayMenu().CT_1MIN->trigger();
  EXPECT_EQ(OptionContainer->Cycle(), 60000);
  EXPECT_NE(SettingsText().find("Cycle=60000\n"), std::string::npos);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), 60000);  // the main form took it through its observer
  Form_Alert->TrayRPopupMenuPopup();
  EXPECT_EQ(CheckedCycles(), std::vector<int>{0});
  // Detaches the counter before it goes out of scope, because the option model lives on after the
  // test body.
  counter.SetModel(nullptr);
}

// One row for each TrayIconDBClickBehavior value from 0 to 6, with what a double-click must do
// under it. Behaviours 1 and 6 expect none of these effects.
struct DoubleClickCase {
  int behaviour;
  bool opensTop;
  bool acknowledges;
  bool pauses;
  bool togglesInstantWindow;
  bool showsInstantWindow;
  bool showsSettings;
};

class TrayDoubleClickTest : public AlertTrayTest, public testing::WithParamInterface<DoubleClickCase> {};

TEST_P(TrayDoubleClickTest, DoesWhatTheSettingSays) {
  const DoubleClickCase& click = GetParam();
  WriteAccountSettings("TrayIconDBClickBehavior=" + std::to_string(click.behaviour) + "\n");
  StartQuietly();
  Form_Info->show();
  Form_Alert->Alerts().WorkingHomeLog().diaries = {9};  // nothing pending: behaviour 0 acknowledges all the same

  Form_Alert->JuboAlert_CTrayIconDblClick(&Form_Alert->TrayIcon());
  // Acknowledging copies the working log into the acknowledged one, so the acknowledged diaries
  // become {9}.
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries == std::vector<int>{9}, click.acknowledges);
  EXPECT_EQ(Form_Alert->Running(), !click.pauses);
  // The instant window is shown before the click, so a toggle shows up as it being hidden.
  EXPECT_EQ(Form_Info->isVisible(), !click.togglesInstantWindow);
  EXPECT_EQ(Form_Setting->isVisible(), click.showsSettings);
  // With the window already visible, "shows" cannot be seen, so it is hidden first and the icon
  // double-clicked again.
  if (click.showsInstantWindow) {
    Form_Info->hide();
    Form_Alert->JuboAlert_CTrayIconDblClick(&Form_Alert->TrayIcon());
    EXPECT_TRUE(Form_Info->isVisible());
  }
  EXPECT_EQ(browser.Urls(), click.opensTop ? std::vector<std::string>{ServiceTopUrl()} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Behaviours, TrayDoubleClickTest,
                         testing::Values(DoubleClickCase{0, true, true, false, false, false, false},
                                         DoubleClickCase{1, false, false, false, false, false, false},
                                         DoubleClickCase{2, false, false, true, false, false, false},
                                         DoubleClickCase{3, false, false, false, true, false, false},
                                         DoubleClickCase{4, false, false, false, false, true, false},
                                         DoubleClickCase{5, false, false, false, false, false, true},
                                         DoubleClickCase{6, false, false, false, false, false, false}),
                         [](const testing::TestParamInfo<DoubleClickCase>& info) {
                           return "Behaviour" + std::to_string(info.param.behaviour);
                         });

TEST_F(AlertTrayTest, TheTopPageItemAcknowledgesOnlyWhileAnAlertIsPending) {
  WriteAccountSettings("UseDefaultBrowser=0\nCustomBrowserPath=/opt/firefox/firefox\n");
  StartQuietly();
  Form_Alert->Alerts().WorkingHomeLog().diaries = {9};
  Form_Alert->TrayMenu().PM_OpenJuboTop->trigger();
  // No alert is pending, so opening the top page leaves the acknowledged log as it was.
  EXPECT_NE(Form_Alert->AcknowledgedHomeLog().diaries, std::vector<int>{9});

  AlertSummary summary;
  summary.newDiary = true;
  // Makes an alert pending; the next pick of the top-page item both opens the page and
  // acknowledges.
  Form_Alert->Alerts().NotifyAlert(summary);
  Form_Alert->TrayMenu().PM_OpenJuboTop->trigger();
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries, std::vector<int>{9});
  EXPECT_FALSE(AlertPending());

  Form_Alert->TrayMenu().PM_OpenFootprint->trigger();
  Form_Alert->TrayMenu().PM_Help->trigger();
  // The recording launcher holds all four addresses in order: the top page twice, then the
  // footprint page and the help page.
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{ServiceTopUrl(), ServiceTopUrl(),
                                                      jubo::ServiceSite() + "/show_log.pl", HelpPageUrl}));
  // With UseDefaultBrowser=0, each page goes to the browser named in CustomBrowserPath.
  EXPECT_EQ(browser.Opened().back().browserPath, "/opt/firefox/firefox");  // the chosen browser
}

TEST_F(AlertTrayTest, OpenURLStartsTheBrowserWithTheAddressAsItsOneArgument) {
  // A real start, of a browser that writes down its arguments.
  const std::filesystem::path script = userHome / "browser.sh";
  const std::filesystem::path opened = userHome / "opened.txt";
  // The script appends one line per run: the argument count, then each argument after a tab.
  testing_support::WriteText(script, "#!/bin/sh\n{ printf '%s' \"$#\"; for a in \"$@\"; do printf '\\t%s' \"$a\"; done; "
                                     "printf '\\n'; } >> '" + opened.string() + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  WriteAccountSettings("UseDefaultBrowser=0\nCustomBrowserPath=" + script.string() + "\n");
  StartQuietly();
  // Swaps out the recording launcher so a real process starts, and keeps it so it can be put back
  // afterwards.
  platform::IBrowserLauncher* recorder = platform::SetBrowserLauncher(nullptr);

  const std::string tricky = "http://127.0.0.1:1/view.pl?id=1&x=$(touch pwned);echo 'a b'|cat `id` \"q\"";
  // The file address, the javascript address and the address starting with "--" must start no
  // browser. Only the last call may write a line.
  Form_Alert->OpenURL("file:///etc/passwd");
  Form_Alert->OpenURL("javascript:alert(1)");
  Form_Alert->OpenURL("--new-window=http://127.0.0.1/");
  Form_Alert->OpenURL(tricky);
  const bool started = PumpUntil([&] { return std::filesystem::exists(opened); }, std::chrono::seconds(10));
  // The recorder goes back before any assertion can end the test early.
  platform::SetBrowserLauncher(recorder);
  ASSERT_TRUE(started);
  // The file can appear before its line is complete, so the test also waits for the newline.
  PumpUntil([&] { return testing_support::FileText(opened).ends_with("\n"); }, std::chrono::seconds(10));
  // Exactly one run, with one argument equal to the whole address: its quotes, $(...), backticks,
  // pipe and semicolon reach the browser unchanged.
  EXPECT_EQ(testing_support::FileText(opened), "1\t" + tricky + "\n");
}

struct UnopenedPageCase {
  const char* name;
  const char* config;  // settings lines
  const char* url;
  const char* warning;  // the console's line, before the address
};

class UnopenedPageTest : public AlertTrayTest, public testing::WithParamInterface<UnopenedPageCase> {};

TEST_P(UnopenedPageTest, APageThatCannotBeOpenedIsToldInTheConsoleWithItsAddress) {
  const UnopenedPageCase& c = GetParam();
  WriteAccountSettings(c.config);
  StartQuietly();
  platform::IBrowserLauncher* recorder = platform::SetBrowserLauncher(nullptr);
  {
    // No browser anywhere: nothing to run on the path, none named, no desktop's handler.
    const testing_support::ScopedVariable path("PATH", "");
    const testing_support::ScopedVariable browserVariable("BROWSER", nullptr);
    const testing_support::ScopedVariable defaultBrowser("DEFAULT_BROWSER", nullptr);
    const testing_support::ScopedVariable desktop("XDG_CURRENT_DESKTOP", nullptr);
    Form_Alert->OpenURL(c.url);
  }
  platform::SetBrowserLauncher(recorder);
  // The warning is followed by one blank and then the address the call was given.
  EXPECT_EQ(ConsoleLines().back(), std::string("Warn : ") + c.warning + " " + c.url);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnopenedPageTest,
    testing::Values(
        UnopenedPageCase{"NoBrowser", "", "http://127.0.0.1:1/home.pl",
                         "ブラウザが見つからないため、ページを開けませんでした（設定の「ブラウザ」タブか環境変数BROWSERで"
                         "ブラウザを選べます）"},
        UnopenedPageCase{"ChosenBrowserMissing", "UseDefaultBrowser=0\nCustomBrowserPath=/nonexistent/browser\n",
                         "http://127.0.0.1:1/home.pl",
                         "ブラウザ /nonexistent/browser を起動できなかったため、ページを開けませんでした"},
        UnopenedPageCase{"NotAWebAddress", "", "file:///etc/passwd", "http・https以外のアドレスは開きません"}),
    [](const testing::TestParamInfo<UnopenedPageCase>& info) { return std::string(info.param.name); });

TEST_F(AlertTrayTest, AMouseUpPopsTheMenuUpWhereTheMouseIs) {
  StartQuietly();
  // A right-button release at (40, 50) on the tray icon must pop the menu up at exactly that
  // point.
  Form_Alert->JuboAlert_CTrayIconMouseUp(&Form_Alert->TrayIcon(), TMouseButton::mbRight, ssRight, 40, 50);
  EXPECT_TRUE(Form_Alert->TrayMenu().isVisible());
  EXPECT_EQ(Form_Alert->TrayMenu().pos(), QPoint(40, 50));
  // Hides the menu again so it is not left on the screen after the test.
  Form_Alert->TrayMenu().hide();
}

TEST_F(AlertTrayTest, TheVersionBox) {
  StartQuietly();
  Form_Alert->TrayMenu().PM_About->trigger();
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].title, "Jubo Alertのバージョン情報");
  // Only the start of the text and the "Published by" line are fixed; the rest of the box text is
  // not checked.
  EXPECT_TRUE(ui.Shown()[0].text.starts_with("Jubo Alert Ver. 5.0\n\nCopyright. "));
  EXPECT_NE(ui.Shown()[0].text.find("\nPublished by "), std::string::npos);
}

}  // namespace
