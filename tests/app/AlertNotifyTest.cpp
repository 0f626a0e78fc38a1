// The alert's notifiers, the popup and the acknowledgement.
#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "platform/qt/ProcessBrowserLauncher.h"
#include "platform/qt/RecordingBrowser.h"
#include "state/OptionContainerUnit.h"
#include "tests/ChosenPrograms.h"
#include "tests/ManualSteadyClock.h"
#include "tests/ScopedVariable.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/platform/MuteSoundServer.h"
#include "tools/demo/WaveFile.h"
#include "windows/LogBrowserUnit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

void SendKeyRelease(QWidget* widget, int key) {
  QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

class AlertNotifyTest : public testsupport::AlertProgramTest {
 protected:
  static AlertSummary Diaries() {
    AlertSummary summary;
    summary.newDiary = true;
    return summary;
  }

  // The program, its popup's first half second on screen measured on the test's clock.
  void StartWithClock() {
    StartQuietly();
    Form_AlertWindow->SetClock(clock);
  }

  testing_support::ManualSteadyClock clock;
};

struct CompositionCase {
  const char* name;
  const char* settings;
  bool popup;
  bool sound;
};

class NotifierCompositionTest : public AlertNotifyTest, public testing::WithParamInterface<CompositionCase> {};

TEST_P(NotifierCompositionTest, PopupAndSoundAsSetTheStateChangeAlways) {
  const std::string sound = (home / "alert.wav").string();
  std::string settings = GetParam().settings;
  if (const auto at = settings.find("$WAV"); at != std::string::npos) settings.replace(at, 4, sound);
  WriteAccountSettings(settings);
  StartQuietly();

  Form_Alert->Alerts().NotifyAlert(AlertSummary{});  // nothing to alert: nothing changes
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_FALSE(AlertPending());
  EXPECT_FALSE(Form_Alert->Alerts().AlertSound().Started());

  Form_Alert->Alerts().NotifyAlert(Diaries());
  EXPECT_EQ(PopupShown(), GetParam().popup);
  EXPECT_EQ(PopupText(), GetParam().popup ? "新着日記 があります！" : "");
  EXPECT_EQ(Form_Alert->Alerts().AlertSound().Started(), GetParam().sound);
  // The file is missing: silence, and one line that names it, from the sound thread.
  const std::string warning = "Warn : サウンド再生エラー " + sound + " ";
  if (GetParam().sound) {
    EXPECT_TRUE(PumpUntil([&] { return !ConsoleLinesWith(warning).empty(); }));
  }
  PumpEvents();
  EXPECT_EQ(ConsoleLinesWith(warning).size(), GetParam().sound ? 1u : 0u);
  EXPECT_EQ(TrayIcon(), kTrayIconAlert);
  EXPECT_EQ(TrayHint(), "新着日記 があります！");
  EXPECT_TRUE(AlertPending());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NotifierCompositionTest,
    testing::Values(CompositionCase{"PopupOnly", "", true, false},
                    CompositionCase{"SoundWithoutPopup", "EnableShowAlertWindow=0\nEnableAlertSound=1\nAlertSoundFileName=$WAV\n",
                                    false, true},
                    CompositionCase{"SoundOnWithoutAFile", "EnableAlertSound=1\n", true, false},
                    CompositionCase{"AFileWithSoundOff", "AlertSoundFileName=$WAV\n", true, false}),
    [](const testing::TestParamInfo<CompositionCase>& info) { return info.param.name; });

// A sound server that takes the connection and never answers holds the sound thread, not the
// program: the alert goes on, and Quit leaves within the worker's bound as when the worker is
// held (the settings saved, nothing destroyed), not once the library lets go.
TEST_F(AlertNotifyTest, QuitWhileTheSoundServerHoldsTheSoundLeavesWithinTheBound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from its start: its folders go into this one.
  const testing_support::TemporaryFolder scratch;
  const testing_support::ScopedVariable childFolders("TMPDIR", scratch.Path().c_str());
  testing_support::MuteSoundServer server;
  ASSERT_TRUE(server.Available());
  const std::filesystem::path sound = home / "alert.wav";
  std::ofstream(sound, std::ios::binary) << demo::MonoWave(std::vector<std::int16_t>(4410, 8000), 44100);
  WriteAccountSettings("EnableAlertSound=1\nAlertSoundFileName=" + sound.string() + "\n");
  EXPECT_EXIT(
      {
        StartQuietly();
        Form_Alert->Alerts().NotifyAlert(Diaries());
        if (!PumpUntil([&] { return server.Accepted() > 0 && PopupShown() && AlertPending(); })) std::exit(4);
        Form_Alert->FormDestroy();
        std::exit(3);  // the sound thread ended: not what a held server lets happen
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(AlertNotifyTest, ALongSentenceGoesWholeToThePopupAndCutToTheHint) {
  WriteAccountSettings();
  StartQuietly();
  AlertSummary summary = Diaries();
  summary.newMessages = 2;
  summary.newComments = 1;
  summary.newAlbumComments = 1;
  Form_Alert->Alerts().NotifyAlert(summary);
  EXPECT_EQ(PopupText(), "新着メッセージ(2) 新着コメント(1) 新着アルバムコメント(1) 新着日記 があります！");
  EXPECT_EQ(TrayHint(), "新着メッセージ(2) 新着コメント(1) 新着アルバムコメント(1) 新...");
  QLabel* message = Form_AlertWindow->Label_AlertMessage;
  EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

TEST_F(AlertNotifyTest, AcknowledgingWithNothingPendingStillSavesAndRestoresTheTray) {
  WriteAccountSettings();
  StartQuietly();
  Form_Alert->Alerts().WorkingHomeLog().diaries = {7, 8};
  Form_Alert->Alerts().Summary().newFootprint = true;
  Form_AlertWindow->show();
  Form_Alert->Alerts().AcknowledgeNotification();
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries, (std::vector<int>{7, 8}));
  EXPECT_TRUE(Form_Alert->Alerts().Summary().Empty());
  EXPECT_NE(SettingsText().find("[Diary]\nID1=7\nID2=8\nID3=0\n"), std::string::npos);
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_EQ(TrayHint(), "Jubo Alert");
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(AlertPending());
}

TEST_F(AlertNotifyTest, AnAcknowledgementTakesOnlyOnceTheSettingsFileHoldsIt) {
  WriteAccountSettings("EnableAlertDiary=0\n");
  StartQuietly();
  Form_Alert->AcknowledgedHomeLog().diaries = {3};
  Form_Alert->Alerts().WorkingHomeLog().diaries = {7};
  Form_Alert->Alerts().Summary() = Diaries();
  Form_Alert->Alerts().NotifyAlert(Form_Alert->Alerts().Summary());
  const std::string saved = SettingsText();
  std::filesystem::remove(SettingsFile());
  std::filesystem::create_directory(SettingsFile());  // no settings file can be written now

  // Not stored, so not taken: a crash now would lose it, and the alert stays as it was.
  Form_Alert->Alerts().AcknowledgeNotification();
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries, std::vector<int>{3});
  EXPECT_TRUE(Form_Alert->Alerts().Summary().newDiary);
  EXPECT_TRUE(AlertPending());
  EXPECT_EQ(TrayIcon(), kTrayIconAlert);
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(ConsoleLines().back().starts_with("Warn : 設定ファイルを保存できませんでした。")) << ConsoleLines().back();

  // The same for a check that leaves nothing to alert: the page is not taken as acknowledged.
  Form_Alert->Reads().homeRead.Result() = jubo::CHomeInfo{};
  Form_Alert->Reads().homeRead.Result().diaries.resize(1);
  Form_Alert->Reads().homeRead.Result().diaries[0].id = 7;
  Form_Alert->OnHomeRead(jubo::kResultSuccess);
  Form_Alert->CheckTimer().SetEnabled(false);  // armed by the result
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries, std::vector<int>{3});

  // The auto-hide hides the popup all the same; the alert stays pending.
  OptionContainer->EnableAppeaseWithAlertWindow = true;
  Form_Alert->Timer_AlertWinHideTimer();
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(AlertPending());

  // Once the file can be written, the acknowledgement takes.
  std::filesystem::remove(SettingsFile());
  WriteSettings(saved);
  Form_Alert->Alerts().AcknowledgeNotification();
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries, std::vector<int>{7});
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_NE(SettingsText().find("[Diary]\nID1=7\nID2=0\n"), std::string::npos);
}

TEST_F(AlertNotifyTest, AutoHideHidesOnceAndAcknowledgesOnlyWhenSoSet) {
  WriteAccountSettings("EnableAutoHideAlertWindow=1\nAutoHideAlertWindowTime=7\n");
  StartQuietly();
  Form_Alert->Alerts().NotifyAlert(Diaries());
  EXPECT_TRUE(Form_Alert->AlertWinHideTimer().Enabled());
  EXPECT_EQ(Form_Alert->AlertWinHideTimer().Interval(), 7000);

  Form_Alert->Timer_AlertWinHideTimer();
  EXPECT_FALSE(Form_Alert->AlertWinHideTimer().Enabled());
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(AlertPending());  // the alert stays pending
  EXPECT_EQ(TrayIcon(), kTrayIconAlert);

  OptionContainer->EnableAppeaseWithAlertWindow = true;
  Form_Alert->Alerts().WorkingHomeLog().diaries = {5};
  Form_Alert->Alerts().NotifyAlert(Diaries());
  EXPECT_TRUE(PopupShown());
  Form_Alert->Timer_AlertWinHideTimer();
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_NE(SettingsText().find("[Diary]\nID1=5\n"), std::string::npos);

  OptionContainer->EnableAutoHideAlertWindow = false;
  Form_Alert->Alerts().NotifyAlert(Diaries());
  EXPECT_FALSE(Form_Alert->AlertWinHideTimer().Enabled());
}

// The user works in the log browser, grown to fill the work area: an alert's popup has no place
// that keeps clear of it, and waits.
class WaitingPopupTest : public AlertNotifyTest {
 protected:
  void SetUp() override {
    AlertNotifyTest::SetUp();
    // A countdown far longer than the test: it is seen to run, and fired by the test.
    WriteAccountSettings("EnableAutoHideAlertWindow=1\nAutoHideAlertWindowTime=600\nEnableAppeaseWithAlertWindow=1\n");
    StartQuietly();
    WorkInTheLogBrowser();
    Form_Alert->Alerts().NotifyAlert(Diaries());
    ASSERT_FALSE(PopupShown()) << "the popup waits";
  }

  void WorkInTheLogBrowser() {
    Form_Alert->TrayMenu().PM_OpenCloseLogBrowser->trigger();
    Form_LogBrowser->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    Form_LogBrowser->activateWindow();
    ASSERT_TRUE(PumpUntil([] { return Form_LogBrowser->isActiveWindow(); }));
  }

  void CloseTheLogBrowser() { Form_Alert->TrayMenu().PM_OpenCloseLogBrowser->trigger(); }

  bool CountingDown() const { return Form_Alert->AlertWinHideTimer().Enabled(); }
};

// The countdown runs only while the popup is on the screen: it hides and acknowledges nothing
// the user did not see.
TEST_F(WaitingPopupTest, ItsCountdownRunsOnlyWhileThePopupShows) {
  EXPECT_FALSE(CountingDown()) << "a countdown for a popup that never showed";
  if (CountingDown()) Form_Alert->Timer_AlertWinHideTimer();  // its time would be up
  EXPECT_TRUE(AlertPending());

  CloseTheLogBrowser();
  ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
  EXPECT_TRUE(CountingDown());
  EXPECT_TRUE(AlertPending());

  // Back in the log browser, the popup waits again, and its countdown with it.
  WorkInTheLogBrowser();
  ASSERT_TRUE(PumpUntil([&] { return !PopupShown(); }));
  EXPECT_FALSE(CountingDown());
  EXPECT_TRUE(AlertPending());

  CloseTheLogBrowser();
  ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
  ASSERT_TRUE(CountingDown());
  EXPECT_EQ(Form_Alert->AlertWinHideTimer().Interval(), 600000);
  Form_Alert->Timer_AlertWinHideTimer();  // its time is up
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
}

// Acknowledged while it waited (the tray menu's 通知了解), the popup no longer waits to show.
TEST_F(WaitingPopupTest, AcknowledgedMeanwhileItNeverShows) {
  Form_Alert->TrayMenu().PM_OKNotify->trigger();
  EXPECT_FALSE(AlertPending());
  CloseTheLogBrowser();
  PumpEvents();  // the popup is told of the change at the next turn of the event loop
  PumpEvents();
  EXPECT_FALSE(PopupShown()) << "the popup shows for an alert acknowledged";
  EXPECT_FALSE(CountingDown());
}

struct AutoHideCase {
  const char* name;
  const char* seconds;
  int interval;
};

class AutoHideIntervalTest : public AlertNotifyTest, public testing::WithParamInterface<AutoHideCase> {};

TEST_P(AutoHideIntervalTest, TheCountdownRunsForTheSetTimeOrTheLongestTheTimerHolds) {
  WriteAccountSettings(std::string("EnableAutoHideAlertWindow=1\nAutoHideAlertWindowTime=") + GetParam().seconds + "\n");
  StartQuietly();
  Form_Alert->Alerts().NotifyAlert(Diaries());
  EXPECT_EQ(Form_Alert->AlertWinHideTimer().Interval(), GetParam().interval);
  EXPECT_TRUE(Form_Alert->AlertWinHideTimer().Enabled());
  EXPECT_GE(Form_Alert->AlertWinHideTimer().RemainingTime(), 0);  // counting down
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, AutoHideIntervalTest,
    testing::Values(AutoHideCase{"TenByDefault", "0", 10000}, AutoHideCase{"OneSecond", "1", 1000},
                    AutoHideCase{"TheLongestWhole", "2147483", 2147483000},
                    AutoHideCase{"OneMore", "2147484", std::numeric_limits<int>::max()},
                    AutoHideCase{"SomeWeeks", "2200000", std::numeric_limits<int>::max()},
                    AutoHideCase{"TheLargestSetting", "2147483647", std::numeric_limits<int>::max()}),
    [](const testing::TestParamInfo<AutoHideCase>& info) { return info.param.name; });

TEST_F(AlertNotifyTest, ThePopupSitsAtTheWorkAreasBottomRightAndShowsPlainText) {
  WriteAccountSettings();
  StartQuietly();
  Form_AlertWindow->SetMessage("<b>新着</b>");
  Form_AlertWindow->ShowAlert();
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect outer = Form_AlertWindow->frameGeometry();
  EXPECT_EQ(outer.x() + outer.width(), workArea.x() + workArea.width());
  EXPECT_EQ(outer.y() + outer.height(), workArea.y() + workArea.height());
  EXPECT_EQ(Form_AlertWindow->size(), QSize(186, 97));
  EXPECT_EQ(Form_AlertWindow->Label_AlertMessage->textFormat(), Qt::PlainText);
  EXPECT_EQ(Form_AlertWindow->UrlLabel->text().toStdString(), ServiceTopUrl() + " を開く");
  EXPECT_TRUE(Form_AlertWindow->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(Form_AlertWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  // Moved away, it comes back to the corner when shown again.
  Form_AlertWindow->move(0, 0);
  Form_AlertWindow->ShowAlert();
  EXPECT_EQ(Form_AlertWindow->frameGeometry().bottomRight(), outer.bottomRight());
}

TEST_F(AlertNotifyTest, EnterAcknowledgesAndSpaceOpensTheTopPageOnlyWithTheKeysOn) {
  WriteAccountSettings();
  StartQuietly();
  Form_Alert->Alerts().NotifyAlert(Diaries());
  SendKeyRelease(Form_AlertWindow, Qt::Key_Space);
  SendKeyRelease(Form_AlertWindow, Qt::Key_Return);
  EXPECT_TRUE(AlertPending());  // keys off: nothing

  OptionContainer->EnableAlertWindowKey = true;
  SendKeyRelease(Form_AlertWindow, Qt::Key_A);
  EXPECT_TRUE(AlertPending());
  SendKeyRelease(Form_AlertWindow, Qt::Key_Return);
  EXPECT_FALSE(AlertPending());
  EXPECT_FALSE(PopupShown());

  Form_Alert->Alerts().NotifyAlert(Diaries());
  SendKeyRelease(Form_AlertWindow, Qt::Key_Space);
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(browser.Urls(), std::vector<std::string>{ServiceTopUrl()});  // Enter opened nothing
}

TEST_F(AlertNotifyTest, TheLinksOpenAndAcknowledgeAndUnderlineUnderTheirOwnCursor) {
  WriteAccountSettings();
  StartWithClock();
  QLabel* url = Form_AlertWindow->UrlLabel;
  QLabel* close = Form_AlertWindow->CloseLabel;

  Form_Alert->Alerts().NotifyAlert(Diaries());
  clock.now += 1s;
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(url, &enter);
  EXPECT_TRUE(url->font().underline());
  EXPECT_EQ(url->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // nothing program-wide to be left behind
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(url, &leave);
  EXPECT_FALSE(url->font().underline());

  QTest::mouseClick(url, Qt::RightButton);  // any button
  EXPECT_FALSE(AlertPending());
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(browser.Urls(), std::vector<std::string>{ServiceTopUrl()});

  Form_Alert->Alerts().NotifyAlert(Diaries());
  clock.now += 1s;
  QCoreApplication::sendEvent(close, &enter);
  EXPECT_TRUE(close->font().underline());
  EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(close, Qt::RightButton);  // no click
  EXPECT_TRUE(AlertPending());
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(AlertPending());
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(browser.Urls().size(), 1u);
}

TEST_F(AlertNotifyTest, AClickInThePopupsFirstHalfSecondWasMeantForWhatWasThereAndDoesNothing) {
  WriteAccountSettings();
  StartWithClock();
  QLabel* url = Form_AlertWindow->UrlLabel;
  QLabel* close = Form_AlertWindow->CloseLabel;
  const auto nothingDone = [this] { return PopupShown() && AlertPending() && browser.Urls().empty(); };

  Form_Alert->Alerts().NotifyAlert(Diaries());
  for (QWidget* target : {static_cast<QWidget*>(url), static_cast<QWidget*>(close),
                          static_cast<QWidget*>(Form_AlertWindow->Label_AlertMessage),
                          static_cast<QWidget*>(Form_AlertWindow)}) {
    QTest::mouseClick(target, Qt::LeftButton);
  }
  EXPECT_TRUE(nothingDone());
  clock.now += 499ms;
  QTest::mouseClick(url, Qt::LeftButton);
  EXPECT_TRUE(nothingDone());

  // Pressed within the half second and released after it: still that click.
  QTest::mousePress(url, Qt::LeftButton);
  clock.now += 1ms;
  QTest::mouseRelease(url, Qt::LeftButton);
  EXPECT_TRUE(nothingDone());

  // A new alert that raises the popup already shown starts the half second again.
  clock.now += 10s;
  Form_Alert->Alerts().NotifyAlert(Diaries());
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(nothingDone());

  clock.now += 500ms;
  QTest::mouseClick(url, Qt::LeftButton);
  EXPECT_FALSE(AlertPending());
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(browser.Urls(), std::vector<std::string>{ServiceTopUrl()});
}

// Every way of opening the top page that acknowledges: nothing is acknowledged until it is known
// whether the page opened (the browser or the desktop's handler decides later). When it did not,
// the alert and the popup stay, and the popup says so whichever way was taken (the console says
// why); once a browser opens it, the same way acknowledges.
struct UnopenedTopPageCase {
  const char* name;
  const char* settings;
  void (*open)();
};

class UnopenedTopPageTest : public AlertNotifyTest, public testing::WithParamInterface<UnopenedTopPageCase> {};

TEST_P(UnopenedTopPageTest, LeavesTheAlertPendingAndThePopupShown) {
  const UnopenedTopPageCase& c = GetParam();
  WriteAccountSettings(c.settings);
  StartWithClock();
  Form_Alert->Alerts().NotifyAlert(Diaries());
  clock.now += 1s;
  browser.HoldAnswers(true);
  const std::size_t consoleLines = ConsoleLines().size();

  c.open();
  EXPECT_EQ(browser.Urls(), std::vector<std::string>{ServiceTopUrl()});
  EXPECT_TRUE(AlertPending());  // not known yet
  EXPECT_TRUE(PopupShown());
  EXPECT_FALSE(PopupSaysNoBrowser());
  EXPECT_EQ(ConsoleLines().size(), consoleLines);
  ASSERT_TRUE(browser.Answer(false));
  EXPECT_TRUE(AlertPending());
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(ConsoleLines().back().starts_with("Warn : ")) << ConsoleLines().back();
  EXPECT_TRUE(PopupSaysNoBrowser());

  c.open();
  EXPECT_EQ(browser.Urls().size(), 2u);
  EXPECT_TRUE(AlertPending());
  EXPECT_TRUE(PopupShown());
  ASSERT_TRUE(browser.Answer(true));
  EXPECT_FALSE(AlertPending());
  EXPECT_FALSE(PopupShown());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnopenedTopPageTest,
    testing::Values(
        UnopenedTopPageCase{"PopupLink", "", [] { QTest::mouseClick(Form_AlertWindow->UrlLabel, Qt::LeftButton); }},
        UnopenedTopPageCase{"PopupSpaceKey", "EnableAlertWindowKey=1\n",
                            [] { SendKeyRelease(Form_AlertWindow, Qt::Key_Space); }},
        UnopenedTopPageCase{"TrayTopPageItem", "", [] { Form_Alert->TrayMenu().PM_OpenJuboTop->trigger(); }},
        UnopenedTopPageCase{"TrayDoubleClick", "TrayIconDBClickBehavior=0\n",
                            [] { Form_Alert->JuboAlert_CTrayIconDblClick(&Form_Alert->TrayIcon()); }}),
    [](const testing::TestParamInfo<UnopenedTopPageCase>& info) { return std::string(info.param.name); });

// A page that does not open from a control away from the popup (here the tray menu's
// favourites, the popup off the screen) brings the popup with its line: over the sentence of the
// alert still pending, or alone. Nothing is acknowledged; Close puts it away.
struct BroughtPopupCase {
  const char* name;
  bool alertPending;  // an alert waits, its popup hidden by the countdown
};

class BroughtPopupTest : public AlertNotifyTest, public testing::WithParamInterface<BroughtPopupCase> {};

TEST_P(BroughtPopupTest, APageThatDoesNotOpenElsewhereBringsThePopupWithItsLine) {
  const bool pending = GetParam().alertPending;
  WriteAccountSettings();
  StartWithClock();
  std::string sentence;
  if (pending) {
    AddFriendDiary(1101, "旅行");
    ASSERT_TRUE(RunCheck());
    sentence = PopupText();
    Form_Alert->Timer_AlertWinHideTimer();
  }
  ASSERT_FALSE(PopupShown());
  ASSERT_EQ(AlertPending(), pending);
  browser.SetStarts(false);

  Form_Alert->TrayMenu().PM_OpenFavorite->trigger();
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(PopupSaysNoBrowser());
  EXPECT_EQ(PopupText(), sentence);
  EXPECT_NE(PopupText().empty(), pending);
  EXPECT_EQ(AlertPending(), pending);
  clock.now += 1s;
  QTest::mouseClick(Form_AlertWindow->CloseLabel, Qt::LeftButton);
  EXPECT_FALSE(PopupShown());
}

INSTANTIATE_TEST_SUITE_P(Alerts, BroughtPopupTest,
                         testing::Values(BroughtPopupCase{"AlertPending", true}, BroughtPopupCase{"NoAlert", false}),
                         [](const testing::TestParamInfo<BroughtPopupCase>& info) { return std::string(info.param.name); });

// The popup's link with the real launch and no browser chosen: the desktop's handler (here one
// of the test's own, on a PATH of the test's) decides by its exit status, as xdg-open does on a
// desktop that finds no browser (3) or opens the page (0).
TEST_F(AlertNotifyTest, ThePopupLinkAcknowledgesOnlyWhenTheDesktopsHandlerOpenedThePage) {
  const testing_support::TemporaryFolder bin;
  testing_support::WriteText(bin / "xdg-open", "#!/bin/sh\nexit $(cat '" + (bin / "status").string() + "')\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const testing_support::ScopedVariable path(
      "PATH", (bin.Path().string() + ":" + testing_support::LinkPrograms(bin / "tools", {"cat"}).string()).c_str());
  const testing_support::ScopedVariable browserVariable("BROWSER", nullptr);
  const testing_support::ScopedVariable defaultBrowser("DEFAULT_BROWSER", nullptr);
  // The real launch; a busy machine may start the handler later than it would count as opened.
  platform::ProcessBrowserLauncher launcher(std::chrono::hours(1));
  const platform::ScopedBrowserLauncher real(launcher);
  WriteAccountSettings();
  StartWithClock();
  Form_Alert->Alerts().NotifyAlert(Diaries());
  clock.now += 1s;

  testing_support::WriteText(bin / "status", "3");
  QTest::mouseClick(Form_AlertWindow->UrlLabel, Qt::LeftButton);
  EXPECT_TRUE(PumpUntil([] { return PopupSaysNoBrowser(); }));
  EXPECT_TRUE(AlertPending());
  EXPECT_TRUE(PopupShown());
  EXPECT_NE(ConsoleLines().back().find("終了コード 3"), std::string::npos) << ConsoleLines().back();

  testing_support::WriteText(bin / "status", "0");
  QTest::mouseClick(Form_AlertWindow->UrlLabel, Qt::LeftButton);
  EXPECT_TRUE(PumpUntil([this] { return !AlertPending(); }));
  EXPECT_FALSE(PopupShown());
}

TEST_F(AlertNotifyTest, TheLineThatNoBrowserStartedStaysUntilTheNextAlertAndCloseStillAcknowledges) {
  WriteAccountSettings();
  StartWithClock();
  Form_Alert->Alerts().NotifyAlert(Diaries());
  clock.now += 1s;
  browser.SetStarts(false);
  QTest::mouseClick(Form_AlertWindow->UrlLabel, Qt::LeftButton);
  ASSERT_TRUE(PopupSaysNoBrowser());

  Form_Alert->Alerts().NotifyAlert(Diaries());
  EXPECT_FALSE(PopupSaysNoBrowser());
  clock.now += 1s;
  QTest::mouseClick(Form_AlertWindow->UrlLabel, Qt::LeftButton);
  ASSERT_TRUE(PopupSaysNoBrowser());
  QTest::mouseClick(Form_AlertWindow->CloseLabel, Qt::LeftButton);
  EXPECT_FALSE(AlertPending());
  EXPECT_FALSE(PopupShown());
}

}  // namespace
