// The check cycle against the stand-in: the tick, the home-page result and what it alerts.
#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/WaitCommand.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/AlertProgramTest.h"
#include "tools/standin/Counters.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/Profile.h"
#include "windows/SettingUnit.h"

#include <sys/stat.h>

#include <atomic>
#include <mutex>

namespace {

using platform::ShownMessageBox;

class AlertCheckTest : public testsupport::AlertProgramTest {
 protected:
  std::vector<std::string> RequestedPaths() const {
    std::vector<std::string> paths;
    for (const standin::Request& request : site.Requests()) paths.push_back(request.path);
    return paths;
  }

  std::size_t RequestsFor(const std::string& path) const {
    std::size_t count = 0;
    for (const standin::Request& request : site.Requests()) count += request.path == path ? 1 : 0;
    return count;
  }

  // Every command queued before this point has run once the worker reaches this wait.
  void DrainWorker() {
    const std::size_t pauses = sleeper.Pauses().size();
    Form_Alert->Worker()->PushCommand(std::make_unique<jubo::CWaitCommand>());
    Form_Alert->Worker()->Wake();
    ASSERT_TRUE(PumpUntil([&] { return sleeper.Pauses().size() > pauses; }));
    PumpEvents();
  }

  std::vector<jubo::CHomeInfo> listed;
};

TEST_F(AlertCheckTest, ANewDiaryAlertsUntilAcknowledgedAndIsListedOnce) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnablePopupReceiveMessage=0\n");
  AddFriendDiary(1101, "旅行");
  StartQuietly();
  Form_Alert->Alerts().SetInstantListWatcher([this](const jubo::CHomeInfo& info) { listed.push_back(info); });

  // First check: the popup, the alert icon and hint, the acknowledge item; one list entry.
  ASSERT_TRUE(RunCheck());
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), "新着日記 があります！");
  EXPECT_EQ(TrayIcon(), kTrayIconAlert);
  EXPECT_EQ(TrayHint(), "新着日記 があります！");
  EXPECT_TRUE(AlertPending());
  ASSERT_EQ(listed.size(), 1u);
  ASSERT_EQ(listed[0].diaries.size(), 1u);
  EXPECT_EQ(listed[0].diaries[0].id, 1101);
  EXPECT_EQ(listed[0].diaries[0].title, L"旅行");
  EXPECT_EQ(ConsoleLinesWith("home.pl").size(), 2u);  // started, read

  // The same page again: it alerts again, but it is no new entry of the list.
  Form_AlertWindow->hide();
  ASSERT_TRUE(RunCheck());
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(AlertPending());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(listed[1].diaries.empty());
  EXPECT_FALSE(SettingsText().find("[Diary]") != std::string::npos);  // nothing acknowledged yet

  // Acknowledged: the state goes and the acknowledged log is in the settings file.
  Form_Alert->TrayMenu().PM_OKNotify->trigger();
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_EQ(TrayHint(), "Jubo Alert");
  EXPECT_NE(SettingsText().find("[Diary]\nID1=1101\nID2=0\n"), std::string::npos);

  // The same page once more: nothing alerts.
  ASSERT_TRUE(RunCheck());
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_FALSE(AlertPending());

  // A wholly empty page changes nothing: no alert, both logs as they were.
  site.WithModel([](standin::Model& model) { model.Part<standin::FriendDiaries>().entries.clear(); });
  const std::string settings = SettingsText();
  ASSERT_TRUE(RunCheck());
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(Form_Alert->Alerts().WorkingHomeLog().diaries, std::vector<int>{1101});
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries, std::vector<int>{1101});
  EXPECT_EQ(listed.size(), 3u);  // the empty page reaches no list either
  EXPECT_EQ(SettingsText(), settings);
  EXPECT_TRUE(Form_Alert->CheckTimer().Enabled());

  // What was acknowledged stays acknowledged in the next run, which saves nothing at its end.
  program.reset();
  AddFriendDiary(1101, "旅行");
  StartQuietly();
  ASSERT_TRUE(RunCheck());
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(AlertPending());
}

TEST_F(AlertCheckTest, AnAcknowledgedPageIsTakenAsAcknowledgedWhileAPendingVisitorAlertRepeats) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertDiary=0\n");
  AddFriendDiary(1102, "散歩");
  StartQuietly();
  Form_Alert->Alerts().Summary().newFootprint = true;  // left by a visitor read

  ASSERT_TRUE(RunCheck());
  // Friends' diaries do not alert here: the alert copy is empty and taken as acknowledged.
  EXPECT_EQ(Form_Alert->AcknowledgedHomeLog().diaries, std::vector<int>{1102});
  EXPECT_NE(SettingsText().find("[Diary]\nID1=1102\n"), std::string::npos);
  // The visitor flag survives the check and alerts once more.
  EXPECT_TRUE(Form_Alert->Alerts().Summary().newFootprint);
  EXPECT_EQ(PopupText(), "新しい足あと があります！");
  EXPECT_TRUE(AlertPending());
}

TEST_F(AlertCheckTest, FollowUpReadsAreStartedAsThePageCallsForThem) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableOutputLogs=1\n");
  WriteSettings(SettingsText() + "[Diary]\nID1=1101\n");
  site.WithModel([](standin::Model& model) {
    model.Part<standin::Profile>() = standin::Profile{true, 3, 2};
    model.Part<standin::Counters>().newMessages = 2;
  });
  AddFriendDiary(1101, "acknowledged before");
  AddFriendDiary(1102, "新しい日記");
  StartQuietly();
  Intercept = [](std::uint32_t message, int) { return message == jubo::kWmReadCommand; };  // the rest: not here

  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(Form_Alert->FollowUps().OwnUserId(), 100001);
  EXPECT_TRUE(TempInfoContainer->Premium);
  EXPECT_TRUE(Form_Alert->Reads().profile.Pending());
  EXPECT_TRUE(Form_Alert->Reads().myJuboList.Pending());
  EXPECT_TRUE(Form_Alert->Reads().communityList.Pending());
  EXPECT_EQ(ConsoleLinesWith("開始しました").size(), 5u);
  EXPECT_EQ(ConsoleLinesWith("新着メッセージの読込みを開始しました。").size(), 1u);
  // The messages open as windows: their count is no part of the alert.
  EXPECT_EQ(PopupText(), "新着日記 があります！");
  DrainWorker();
  for (const char* page : {"/show_profile.pl", "/list_friend_simple.pl", "/list_community.pl", "/list_message.pl"}) {
    EXPECT_GE(RequestsFor(page), 1u) << page;
  }

  // The month's text log has what was not seen at the start (the working log is the
  // acknowledged one then).
  const std::string log = testing_support::FileText(home / "jalogs" / "200908.txt");
  EXPECT_EQ(log.find("acknowledged before"), std::string::npos);
  EXPECT_NE(log.find("2009/08/08 12:34:00"), std::string::npos);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);  // the diary and the two messages
}

// The monthly log names friends, diaries and communities: its folder and its files are the
// owner's alone, also under a umask that would let everybody read them.
TEST_F(AlertCheckTest, TheMonthlyLogIsTheOwnersAlone) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableOutputLogs=1\n");
  AddFriendDiary(1102, "新しい日記");
  StartQuietly();
  const mode_t previousMask = ::umask(0);
  const bool checked = RunCheck();
  ::umask(previousMask);
  ASSERT_TRUE(checked);

  const std::filesystem::path log = home / "jalogs" / "200908.txt";
  EXPECT_NE(testing_support::FileText(log).find("2009/08/08 12:34:00"), std::string::npos);
  struct stat folder {}, file {};
  ASSERT_EQ(::stat((home / "jalogs").c_str(), &folder), 0);
  ASSERT_EQ(::stat(log.c_str(), &file), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
}

TEST_F(AlertCheckTest, AFriendCountOfZeroStartsNoFriendRead) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  OptionContainer->MyJubos.items = {{10, L"a"}};
  AddFriendDiary(1101, "x");
  // The profile's result would read the communities for want of a cached list.
  Intercept = [](std::uint32_t message, int) { return message != jubo::kWmReadMyProfileCommand; };
  ASSERT_TRUE(RunCheck());
  EXPECT_FALSE(Form_Alert->Reads().myJuboList.Pending());
  EXPECT_FALSE(Form_Alert->Reads().communityList.Pending());
}

// The counters and list lengths of a result: messages, commented own diaries, album and video
// comments; diaries, commented diaries, community posts, albums, reviews, videos.
std::vector<std::size_t> Kept(const jubo::CHomeInfo& info) {
  return {static_cast<std::size_t>(info.newMessageCount), static_cast<std::size_t>(info.newCommentDiaryCount),
          static_cast<std::size_t>(info.newAlbumCommentCount), static_cast<std::size_t>(info.newMovieCommentCount),
          info.diaries.size(), info.diaryComments.size(), info.communityLogs.size(), info.albums.size(),
          info.reviews.size(), info.movies.size()};
}

TEST_F(AlertCheckTest, TheAlertAndListChainsKeepWhatTheirSwitchesLetThrough) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  jubo::CHomeInfo page;
  page.newMessageCount = 1;
  page.newCommentDiaryCount = 2;
  page.newAlbumCommentCount = 3;
  page.newMovieCommentCount = 4;
  page.diaries.resize(1);
  page.diaryComments.resize(1);
  page.communityLogs.resize(3);
  for (std::int8_t kind = 0; kind < 3; ++kind) page.communityLogs[static_cast<std::size_t>(kind)].kind = kind;
  page.albums.resize(1);
  page.reviews.resize(1);
  page.movies.resize(1);
  const auto filtered = [&page](void (AlertNotify::*chain)(jubo::CHomeInfo&)) {
    jubo::CHomeInfo info = page;
    (Form_Alert->Alerts().*chain)(info);
    return Kept(info);
  };
  TOptionContainer& o = *OptionContainer;
  for (const bool on : {true, false}) {
    for (bool* setting : {&o.EnableAlertMessage, &o.EnableAlertComment, &o.EnableAlertAlbumComment, &o.EnableAlertDiary,
                          &o.EnableAlertDiaryRes, &o.EnableAlertMovieComment, &o.EnableListDiary,
                          &o.EnableListDiaryComment}) {
      *setting = on;
    }
    const std::size_t n = on ? 1 : 0;
    // Community posts, albums and reviews never alert nor are listed; videos are listed only.
    EXPECT_EQ(filtered(&AlertNotify::FilterForAlert),
              (std::vector<std::size_t>{1 * n, 2 * n, 3 * n, 4 * n, n, n, 0, 0, 0, 0}))
        << on;
    EXPECT_EQ(filtered(&AlertNotify::FilterForList), (std::vector<std::size_t>{0, 0, 0, 4, n, n, 0, 0, 0, 1})) << on;
  }
}

struct FailureCase {
  const char* name;
  int code;
  const char* error;
  const char* title;  // of the box; none for code 3
};

class HomeReadFailureTest : public AlertCheckTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HomeReadFailureTest, IsLoggedShownForLoginAndServerErrorsAndTheCycleGoesOn) {
  const FailureCase& failure = GetParam();
  WriteAccountSettings("EnableLoggingFootprint=0\nCycle=120000\n");
  AddFriendDiary(1101, "x");
  if (failure.code == 1) site.WithModel([](standin::Model& model) { model.password = "other"; });
  standin::Fault fault = failure.code == 2 ? standin::Fault::ErrorPage()
                                           : standin::Fault::Drop(standin::Fault::Transport::DropBeforeBody);
  fault.times = -1;
  if (failure.code != 1) site.SetFault("/home.pl", fault);
  StartQuietly();

  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(handled.back().resultCode, failure.code);
  EXPECT_EQ(ConsoleLinesWith("Warn : home.pl取得エラー "),
            std::vector<std::string>{std::string("Warn : home.pl取得エラー ") + failure.error});
  std::vector<ShownMessageBox> boxes;
  if (failure.title) boxes.push_back(platform::ProgramBox(failure.error, failure.title));
  EXPECT_EQ(ui.Shown(), boxes);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_TRUE(Form_Alert->CheckTimer().Enabled());
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), 120000);
  EXPECT_FALSE(Form_Alert->Reads().homeRead.Pending());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, HomeReadFailureTest,
    testing::Values(FailureCase{"Login", 1, "ログインに失敗しました。アカウントを確認してください。", "Jubo Alert - ログインエラー"},
                    FailureCase{"ServerError", 2, "500 Internal Server Error", "Jubo Alert - 500 Internal Server Error"},
                    FailureCase{"Transport", 3, "HTTPからの読み込みに失敗しました", nullptr}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// What a tick queues, in the order the worker runs it.
enum class Queued { Nothing, Home, ScanWaitHome, WaitHome };

struct TickCase {
  const char* name;
  const char* settings;
  std::function<void()> before;
  Queued queued;
  bool timerStaysOn;  // else it is off until the result (or the settings dialog) arms it
};

class CheckTickTest : public AlertCheckTest, public testing::WithParamInterface<TickCase> {};

TEST_P(CheckTickTest, QueuesWhatTheStateCallsFor) {
  const TickCase& tick = GetParam();
  WriteAccountSettings(std::string("EnableLoggingFootprint=0\nCycle=180000\n") + tick.settings);
  std::mutex mutex;
  std::vector<std::size_t> requestsAtPause;
  sleeper.onPause = [&](int) {
    std::lock_guard lock(mutex);
    requestsAtPause.push_back(site.Requests().size());
  };
  StartQuietly();
  Form_Alert->CheckTimer().SetEnabled(true);
  Intercept = [](std::uint32_t message, int) { return message == jubo::kWmReadCommand; };
  if (tick.before) tick.before();

  Form_Alert->Timer_CheckTimer();
  if (tick.queued == Queued::Nothing) {
    DrainWorker();
    EXPECT_TRUE(site.Requests().empty());
  } else {
    ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadCommand));
    EXPECT_EQ(Form_Alert->CheckTimer().Interval(), 180000);
    EXPECT_EQ(ConsoleLinesWith("Info : home.plの読込みを開始しました。").size(), 1u);
  }
  EXPECT_EQ(Form_Alert->CheckTimer().Enabled(), tick.timerStaysOn || tick.queued != Queued::Nothing);

  std::lock_guard lock(mutex);
  const std::vector<std::string> paths = RequestedPaths();
  const auto firstHome = std::find(paths.begin(), paths.end(), "/home.pl") - paths.begin();
  switch (tick.queued) {
    case Queued::Nothing:
      break;
    case Queued::Home:
      EXPECT_TRUE(requestsAtPause.empty());
      EXPECT_EQ(paths.front(), "/home.pl");
      break;
    case Queued::ScanWaitHome:
      // wait, first page of new posts, wait, home page
      ASSERT_GE(requestsAtPause.size(), 2u);
      EXPECT_EQ(requestsAtPause[0], 0u);
      EXPECT_EQ(paths.front(), "/new_bbs.pl");
      EXPECT_EQ(site.Requests().front().target, "/new_bbs.pl?page=1");
      EXPECT_EQ(static_cast<std::size_t>(firstHome), requestsAtPause[1]);
      EXPECT_EQ(ConsoleLinesWith("1ページ目のトピックリストの取得を開始しました。").size(), 1u);
      break;
    case Queued::WaitHome:
      ASSERT_GE(requestsAtPause.size(), 1u);
      EXPECT_EQ(requestsAtPause[0], 0u);
      EXPECT_EQ(RequestsFor("/new_bbs.pl"), 0u);
      EXPECT_EQ(paths.front(), "/home.pl");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, CheckTickTest,
    testing::Values(
        TickCase{"Closing", "", [] { Form_Alert->BeginClosing(); }, Queued::Nothing, true},
        TickCase{"Paused", "", [] { Form_Alert->PM_PauseClick(); }, Queued::Nothing, true},
        TickCase{"HomeReadStillPending", "", [] { Form_Alert->Reads().homeRead.Take(); }, Queued::Nothing, false},
        TickCase{"Account", "", nullptr, Queued::Home, false},
        TickCase{"CommunityList", "EnableListCommunity=1\n", nullptr, Queued::ScanWaitHome, false},
        TickCase{"CommunityAlert", "EnableAlertCommunity=1\n", nullptr, Queued::ScanWaitHome, false},
        TickCase{"ScanStillUnderWay", "EnableAlertCommunity=1\n", [] { Form_Alert->Reads().topicScan.Take(); },
                 Queued::WaitHome, false}),
    [](const testing::TestParamInfo<TickCase>& info) { return info.param.name; });

TEST_F(AlertCheckTest, APausedTickShowsThePausedIconAndTheNextOneComesACycleLater) {
  WriteAccountSettings("EnableLoggingFootprint=0\nCycle=180000\n");
  StartQuietly();
  // Paused before the first check: its 3 s would wake the program for as long as it is paused.
  Form_Alert->CheckTimer().SetEnabled(true);
  ASSERT_EQ(Form_Alert->CheckTimer().Interval(), kFirstCheckInterval);
  Form_Alert->PM_PauseClick();
  Form_Alert->Timer_CheckTimer();
  EXPECT_EQ(TrayIcon(), kTrayIconPaused);
  EXPECT_TRUE(Form_Alert->CheckTimer().Enabled());
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), 180000);
  // Resuming brings the first check 3 s later.
  Form_Alert->PM_PauseClick();
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), kFirstCheckInterval);
}

TEST_F(AlertCheckTest, WithoutAnAccountOneBoxAndTheSettingsDialogAndTheCycleStops) {
  WriteSettings("[Account]\nEmail=taro@example.com\n[Config]\nEnableOpenInstantJuboWithRun=0\nEnableLoggingFootprint=0\n");
  StartQuietly();
  Form_Alert->CheckTimer().SetEnabled(true);
  Form_Alert->Timer_CheckTimer();
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(
                            "ログインIDとパスワードが設定されていません。\nIDとパスワードを設定してください。",
                            "Jubo Alert - お知らせ")}));
  EXPECT_TRUE(Form_Setting->isVisible());
  EXPECT_FALSE(Form_Alert->CheckTimer().Enabled());
  DrainWorker();
  EXPECT_TRUE(site.Requests().empty());
}

TEST_F(AlertCheckTest, ArmingTheTimersWhileAReadRunsQueuesNoSecondRead) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  AddFriendDiary(1101, "x");
  StartQuietly();
  Intercept = [](std::uint32_t message, int) { return message != jubo::kWmReadCommand; };  // held back
  Form_Alert->Timer_CheckTimer();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadCommand));
  ASSERT_TRUE(Form_Alert->Reads().homeRead.Pending());

  // The settings dialog's confirmation arms the timers; the next tick finds the read pending.
  Form_Alert->ImportCookiesAndStartTimers();
  Form_Alert->Timer_CheckTimer();
  DrainWorker();
  EXPECT_EQ(HandledCount(jubo::kWmReadCommand), 1u);
  EXPECT_EQ(ConsoleLinesWith("home.plの読込みを開始しました。").size(), 1u);
  EXPECT_FALSE(Form_Alert->CheckTimer().Enabled());

  Intercept = nullptr;
  Form_Alert->OnHomeRead(0);  // the held-back result
  EXPECT_FALSE(Form_Alert->Reads().homeRead.Pending());
  EXPECT_TRUE(Form_Alert->CheckTimer().Enabled());
  EXPECT_TRUE(PopupShown());
}

TEST_F(AlertCheckTest, PauseAndResume) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  Form_Alert->CheckTimer().SetInterval(300000);
  Form_Alert->PM_PauseClick();
  EXPECT_FALSE(Form_Alert->Running());
  EXPECT_EQ(TrayIcon(), kTrayIconPaused);
  Form_Alert->PM_PauseClick();
  EXPECT_TRUE(Form_Alert->Running());
  EXPECT_EQ(TrayIcon(), kTrayIconNormal);
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), kFirstCheckInterval);
  EXPECT_EQ(Form_Alert->FootprintLogTimer().Interval(), 60000);
  EXPECT_FALSE(Form_Alert->CheckTimer().Enabled());  // a stopped timer stays stopped
  EXPECT_EQ(ConsoleLinesWith("Info : チェックを"),
            (std::vector<std::string>{"Info : チェックを一時停止しました。", "Info : チェックを再開しました。"}));

  // An alert that is pending shows again on resuming, with the popup gone or not.
  Form_Alert->Alerts().SetOKNotifyVisible(true);
  Form_Alert->PM_PauseClick();
  Form_Alert->PM_PauseClick();
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(TrayIcon(), kTrayIconAlert);
}

}  // namespace
