#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "platform/ExceptionDisplay.h"
#include "service/commands/CommandMessages.h"
#include "service/tables/Database.h"
#include "service/tables/MyCommunityTable.h"
#include "service/tables/TopicLogTable.h"
#include "service/tables/UserTable.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLineEdit>

#include <thread>

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxResult;
using platform::ShownMessageBox;

class AlertUnitTest : public testsupport::ProgramTest {};

jubo::DetailTopic Post(int topicId, int month, int day) {
  jubo::DetailTopic post;
  post.date = jubo::DateTime(2009, month, day, 10, 0);
  post.topicId = topicId;
  post.communityId = 7;
  post.commentCount = 1;
  return post;
}

TEST_F(AlertUnitTest, StartUpCreatesTheFormsInOrderAndTidiesTheDatabase) {
  jubo::SetDatabasePath(jubo::PathToWide(DatabaseFile()));
  // the list the last comparison read no longer held post 1
  ASSERT_TRUE(
      jubo::TopicLogTable::Store({Post(1, 7, 31), Post(2, 8, 2), Post(3, 8, 8)}, {Post(2, 8, 2), Post(3, 8, 8)}));
  jubo::CMyJubos friends;
  friends.items = {{30, L"c"}, {10, L"a"}, {20, L"b"}};
  ASSERT_TRUE(jubo::UserTable::StoreAll(friends));
  jubo::CCommunityList communities;
  communities.items = {jubo::CommunityItem(9, false), jubo::CommunityItem(4, true)};
  ASSERT_TRUE(jubo::MyCommunityTable::StoreAll(communities));
  WriteSettings("[Diary]\nID1=11\nID2=12\n");

  StartProgram();

  for (const void* form : {static_cast<const void*>(Form_Alert), static_cast<const void*>(Form_Info),
                           static_cast<const void*>(Form_Setting), static_cast<const void*>(Form_AlertWindow),
                           static_cast<const void*>(Form_LogBrowser), static_cast<const void*>(OptionContainer),
                           static_cast<const void*>(TempInfoContainer), static_cast<const void*>(Form_Console)}) {
    EXPECT_NE(form, nullptr);
  }
  EXPECT_FALSE(Form_Alert->isVisible());
  EXPECT_EQ(platform::ApplicationTitle(), "Jubo Alert");
  EXPECT_EQ(jubo::GetDatabasePath(), jubo::PathToWide(home.Path() / "juboalert.db"));
  EXPECT_EQ(Form_Alert->TrayIcon().IconIndex(), kTrayIconNormal);
  EXPECT_EQ(Form_Alert->TrayIcon().Hint(), "Jubo Alert");
  EXPECT_TRUE(Form_Alert->TrayIcon().Visible());
  EXPECT_NE(Form_Alert->Worker(), nullptr);
  // Both timers are armed: the first visitor read half a second later, the first check 3 s.
  EXPECT_TRUE(Form_Alert->CheckTimer().Enabled());
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), kFirstCheckInterval);
  EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
  EXPECT_EQ(Form_Alert->FootprintLogTimer().Interval(), kFirstFootprintInterval);
  EXPECT_TRUE(Form_Alert->Running());
  EXPECT_FALSE(Form_Alert->Closing());

  // Topic-log rows dated more than seven days before the newest (before 2009/08/01 10:00) and
  // no longer listed are forgotten.
  EXPECT_FALSE(jubo::TopicLogTable::IsLogged(Post(1, 7, 31)));
  EXPECT_TRUE(jubo::TopicLogTable::IsLogged(Post(2, 8, 2)));
  ASSERT_EQ(OptionContainer->MyJubos.items.size(), 3u);
  EXPECT_EQ(OptionContainer->MyJubos.items[0].userId, 10);
  EXPECT_EQ(OptionContainer->MyJubos.items[2].userId, 30);
  ASSERT_EQ(OptionContainer->Communities.items.size(), 2u);
  EXPECT_EQ(OptionContainer->Communities.items[0].id, 4);

  // The working state: the working log starts as the acknowledged one; nothing learnt yet.
  ASSERT_GE(Form_Alert->Alerts().WorkingHomeLog().diaries.size(), 2u);
  EXPECT_EQ(Form_Alert->Alerts().WorkingHomeLog().diaries, Form_Alert->AcknowledgedHomeLog().diaries);
  EXPECT_EQ(Form_Alert->Alerts().WorkingHomeLog().diaries[1], 12);
  EXPECT_FALSE(TempInfoContainer->Premium);
  EXPECT_EQ(TempInfoContainer->MyProfile.userId, 0);
  // The instant window opens at start by default; the console stays hidden and says once
  // that there is no notification area (there is none offscreen).
  EXPECT_TRUE(Form_Info->isVisible());
  EXPECT_TRUE(Form_Info->placed);
  EXPECT_FALSE(Form_Console->isVisible());
  EXPECT_EQ(ConsoleLines(),
            std::vector<std::string>{
                "Warn : 通知領域が見つかりません。トレイアイコンは通知領域が現れたときに表示されます。"});
  // Nothing is saved at start.
  EXPECT_EQ(SettingsText(), "[Diary]\nID1=11\nID2=12\n");
}

// What nothing shows costs the idle program nothing: the settings dialog, the log browser and
// the console build their controls when first shown, and no file dialog (a file-system model
// with threads of its own) is made before one is opened.
TEST_F(AlertUnitTest, StartUpBuildsNoControlsOfAHiddenWindowAndNoFileDialog) {
  WriteAccountSettings();
  StartProgram();
  EXPECT_EQ(Form_Setting->Setting_PageControl, nullptr);
  EXPECT_EQ(Form_LogBrowser->PageControl_All, nullptr);
  EXPECT_EQ(Form_Console->Memo_ConsoleBuffer, nullptr);
  for (QWidget* widget : QApplication::allWidgets()) EXPECT_EQ(qobject_cast<QFileDialog*>(widget), nullptr);
}

TEST_F(AlertUnitTest, TheInstantWindowStaysClosedWhenSoSet) {
  WriteAccountSettings("EnableShowAlwaysTopInstantJubo=1\n");
  StartProgram();
  EXPECT_FALSE(Form_Info->isVisible());
  EXPECT_TRUE(Form_Info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  // The hot key shows it with the focus in its search box.
  EXPECT_TRUE(Form_Alert->WndProc(kWmHotKey, kInstantHotKeyId, 0));
  EXPECT_TRUE(Form_Info->isVisible());
}

TEST_F(AlertUnitTest, EachCompletionMessageFromTheWorkerReachesItsHandlerOnTheMainThread) {
  using T = TForm_Alert;
  const std::vector<std::pair<std::uint32_t, T::MessageHandler>> table = {
      {platform::kWmApp + 3, &T::OnHomeRead},
      {platform::kWmApp + 4, &T::OnMyJuboListRead},
      {platform::kWmApp + 5, &T::OnMessageSent},
      {platform::kWmApp + 6, &T::OnNewMessagesRead},
      {platform::kWmApp + 7, &T::OnInboxMessageListRead},
      {platform::kWmApp + 8, &T::OnMessageRead},
      {platform::kWmApp + 9, &T::OnFootprintRead},
      {platform::kWmApp + 10, &T::OnLastLoginTimesRead},
      {platform::kWmApp + 11, &T::OnDiaryPublished},
      {platform::kWmApp + 12, &T::OnMyProfileRead},
      {platform::kWmApp + 13, &T::OnCommunityListRead},
      {platform::kWmApp + 14, &T::OnTopicListRead},
      {platform::kWmApp + 15, &T::OnNewTopicsFound},
      {platform::kWmApp + 16, &T::OnMyDiaryListRead},
      {platform::kWmApp + 17, &T::OnCommentListRead},
      {platform::kWmApp + 18, &T::OnDiaryResListRead},
      {platform::kWmApp + 19, &T::OnNewFriendDiaryListRead},
      {platform::kWmApp + 20, &T::OnTopicBBSListRead},
      {platform::kWmApp + 21, &T::OnTopicListForInfoRead},
  };
  StartProgram();
  Intercept = [](std::uint32_t, int) { return false; };  // the handlers themselves are not under test

  const platform::WindowHandle window = Form_Alert->Handle();
  std::thread poster([&] {
    for (std::size_t i = 0; i < table.size(); ++i) platform::PostMessage(window, table[i].first, i % 4, 0);
  });
  poster.join();
  ASSERT_TRUE(PumpUntil([&] { return handled.size() >= table.size(); }));

  ASSERT_EQ(handled.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].first - platform::kWmApp);
    EXPECT_EQ(handled[i].message, table[i].first);
    EXPECT_TRUE(handled[i].handler == table[i].second);
    EXPECT_EQ(handled[i].resultCode, static_cast<int>(i % 4));
    EXPECT_EQ(handled[i].thread, std::this_thread::get_id());
  }
}

TEST_F(AlertUnitTest, OtherMessagesAreLeftAlone) {
  StartProgram();
  for (std::uint32_t message :
       {platform::kWmApp + 22, platform::kWmApp + 1, platform::kWmApp, platform::kWmUser + 1, std::uint32_t{0}}) {
    EXPECT_FALSE(Form_Alert->WndProc(message, 0, 0)) << message;
    EXPECT_EQ(TForm_Alert::HandlerOf(message), nullptr);
  }
  EXPECT_TRUE(handled.empty());
}

class ThrowingCommand : public jubo::CCommand {
 public:
  void Execute() override { throw std::runtime_error("broken"); }
};

class CountingCommand : public jubo::CCommand {
 public:
  explicit CountingCommand(int& runs) : runs_(runs) {}
  void Execute() override { ++runs_; }

 private:
  int& runs_;
};

TEST_F(AlertUnitTest, AWorkerThatEndsOutsideTheCloseIsReportedAndNeverUsedAgain) {
  StartProgram();
  // A slow run reaches the first check (3 s), whose box about the missing account is not this
  // test's.
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->PushCommand(std::make_unique<ThrowingCommand>());
  Form_Alert->WakeWorker();
  ASSERT_TRUE(PumpUntil([] { return Form_Alert->Worker() == nullptr; }));
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{"Fatal error occur.", "Jubo Alert", MessageBoxButtons::Ok,
                                                       platform::MessageBoxIcon::Error}}));

  // Commands for the ended worker are dropped, never run.
  int runs = 0;
  Form_Alert->PushCommand(std::make_unique<CountingCommand>(runs));
  Form_Alert->WakeWorker();
  PumpEvents();
  EXPECT_EQ(runs, 0);
}

TEST_F(AlertUnitTest, AWorkerStoppedOutsideTheCloseIsAnUnknownError) {
  StartProgram();
  // A slow run reaches the first check (3 s), whose box about the missing account is not this
  // test's.
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->Worker()->Terminate();
  ASSERT_TRUE(PumpUntil([] { return Form_Alert->Worker() == nullptr; }));
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].text, "Unknown error occur.");
}

// A message window as it will be: registered when opened, unregistered and freed on close.
class ChildWindow : public QWidget {
 public:
  explicit ChildWindow(int& closed) : closed_(closed) {
    setAttribute(Qt::WA_DeleteOnClose);
    RegisterChildForm(this);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    UnregisterChildForm(this);
    ++closed_;
    event->accept();
  }

 private:
  int& closed_;
};

struct CloseCase {
  unsigned sends;
  unsigned uploads;
  std::vector<MessageBoxResult> answers;
  std::size_t questions;
  bool closes;
};

class CloseQueryTest : public testsupport::ProgramTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQueryTest, ClosesOnlyWhenEveryQuestionIsAnsweredYes) {
  const CloseCase& c = GetParam();
  StartProgram();
  for (unsigned i = 0; i < c.sends; ++i) Form_Alert->Reads().sends.Add({});
  for (unsigned i = 0; i < c.uploads; ++i) Form_Alert->Reads().uploads.Add({});
  for (MessageBoxResult answer : c.answers) ui.QueueAnswers({answer});
  int closed = 0;
  auto* child = new ChildWindow(closed);

  // The answers come from the event loop; closing the program closes its windows first.
  Form_Alert->close();
  PumpEvents();
  EXPECT_EQ(closed == 1, c.closes);
  if (closed == 0) {
    UnregisterChildForm(child);
    delete child;
  }
  ASSERT_EQ(ui.Shown().size(), c.questions);
  if (c.sends > 0) {
    EXPECT_EQ(ui.Shown()[0],
              (ShownMessageBox{"メッセージの送信が完了していません。\n送信を中断してアプリケーションを終了しますか？",
                               "終了確認", MessageBoxButtons::YesNo, platform::MessageBoxIcon::None}));
  }
  if (c.uploads > 0) {
    EXPECT_EQ(ui.Shown().back().text,
              "日記のアップロードが完了していません。\nアップロード中断してアプリケーションを終了しますか？");
    EXPECT_EQ(ui.Shown().back().title, "終了確認");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseQueryTest,
                         testing::Values(CloseCase{0, 0, {}, 0, true},
                                         CloseCase{1, 0, {MessageBoxResult::Yes}, 1, true},
                                         CloseCase{1, 0, {MessageBoxResult::No}, 1, false},
                                         CloseCase{0, 2, {MessageBoxResult::Cancel}, 1, false},
                                         CloseCase{1, 1, {MessageBoxResult::Yes, MessageBoxResult::Yes}, 2, true},
                                         CloseCase{1, 1, {MessageBoxResult::No, MessageBoxResult::Yes}, 2, false},
                                         CloseCase{1, 1, {MessageBoxResult::Yes, MessageBoxResult::No}, 2, false}));

TEST_F(AlertUnitTest, ClosingClosesEveryOpenChildWindow) {
  StartProgram();
  int closed = 0;
  for (int i = 0; i < 3; ++i) (new ChildWindow(closed))->show();
  ASSERT_EQ(OpenChildForms.size(), 3u);

  Form_Alert->close();  // no question: nothing is being sent
  EXPECT_EQ(closed, 3);
  EXPECT_TRUE(OpenChildForms.empty());
  EXPECT_TRUE(ui.Shown().empty());
  PumpEvents();  // the windows free themselves
}

TEST_F(AlertUnitTest, AnUnansweredQuestionKeepsTheChildWindowsOpen) {
  StartProgram();
  int closed = 0;
  auto* child = new ChildWindow(closed);
  Form_Alert->Reads().sends.Add({});
  ui.QueueAnswers({MessageBoxResult::No});
  Form_Alert->close();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(OpenChildForms, std::vector<QWidget*>{child});
  UnregisterChildForm(child);  // the registry keeps what it was given until told otherwise
  EXPECT_TRUE(OpenChildForms.empty());
  delete child;
}

TEST_F(AlertUnitTest, TheRegistryKeepsDuplicatesAndRemovesEveryEntryOfAWindow) {
  QWidget a, b;
  RegisterChildForm(&a);
  RegisterChildForm(&b);
  RegisterChildForm(&a);
  EXPECT_EQ(OpenChildForms, (std::vector<QWidget*>{&a, &b, &a}));
  UnregisterChildForm(&a);
  EXPECT_EQ(OpenChildForms, std::vector<QWidget*>{&b});
  UnregisterChildForm(&a);  // not there: nothing happens
  UnregisterChildForm(&b);
  EXPECT_TRUE(OpenChildForms.empty());
}

TEST_F(AlertUnitTest, SavedSettingsReachTheTimers) {
  WriteAccountSettings("Cycle=120000\nEnableLoggingFootprint=1\n");
  StartProgram();

  // A first check still pending keeps its 3000 ms; the visitor timer starts.
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  OptionContainer->SaveAndNotify();
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), kFirstCheckInterval);
  EXPECT_FALSE(Form_Alert->CheckTimer().Enabled());
  EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());

  // Otherwise the cycle is taken, and setting it does not start the timer.
  Form_Alert->CheckTimer().SetInterval(60000);
  OptionContainer->SetCycle(180000);
  OptionContainer->SaveAndNotify();
  EXPECT_EQ(Form_Alert->CheckTimer().Interval(), 180000);
  EXPECT_FALSE(Form_Alert->CheckTimer().Enabled());

  // A visitor read in progress keeps the visitor timer off.
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  Form_Alert->Reads().footprint.Take();
  OptionContainer->SaveAndNotify();
  EXPECT_FALSE(Form_Alert->FootprintLogTimer().Enabled());
}

TEST_F(AlertUnitTest, MinimisingTheApplicationHidesTheWindows) {
  StartProgram();
  Form_Setting->show();
  Form_AlertWindow->show();
  ASSERT_TRUE(Form_Info->isVisible());
  Form_Alert->ApplicationEvents().WindowMinimized();  // nothing is minimised yet
  EXPECT_TRUE(Form_Setting->isVisible());

  Form_Alert->JuboAlert_ApplicationEventsMinimize();
  EXPECT_FALSE(Form_Info->isVisible());
  EXPECT_FALSE(Form_Setting->isVisible());
  EXPECT_FALSE(Form_AlertWindow->isVisible());
}

TEST_F(AlertUnitTest, TheServicesLinksFollowTheServiceHost) {
  EXPECT_EQ(ServiceTopUrl(), "http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_EQ(CommunityPageUrl(), "http://127.0.0.1:" + std::to_string(port) + "/view_community.pl?id=6001");
}

}  // namespace
