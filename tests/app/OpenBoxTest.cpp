// The program's real message boxes: against the stand-in with a wrong password, one box for
// one failed check, while the tray menu and the instant window go on taking input; and a
// question open while the tray menu ends the program.
#include "app/AlertUnit.h"

#include "platform/qt/QtUiServices.h"
#include "service/commands/CommandMessages.h"
#include "service/tables/DiaryDraftTable.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/AlertProgramTest.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoLastLoginPage.h"
#include "windows/InfoUnit.h"
#include "windows/MassageUnit.h"
#include "windows/PageControl.h"
#include "windows/StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr const char* kLoginFailure = "ログインに失敗しました。アカウントを確認してください。";

std::vector<QMessageBox*> VisibleBoxes() {
  std::vector<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible()) boxes.push_back(box);
  }
  return boxes;
}

// A left click as the window system delivers it, where a modal box keeps input away.
void Click(QWidget* widget, const QPoint& at) {
  QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), at));
}

// The desktop's tray reports a right click; the item of the menu is clicked.
void ChooseFromTrayMenu(QAction* item) {
  Form_Alert->TrayIcon().TrayActivated(QSystemTrayIcon::Context);
  QMenu* menu = &Form_Alert->TrayMenu();
  if (menu->isVisible()) Click(menu, menu->actionGeometry(item).center());
  menu->hide();
}

class OpenBoxTest : public testsupport::AlertProgramTest {
 protected:
  // The site's password is not the settings' one: every read fails to log in.
  void ChangePassword() {
    site.WithModel([](standin::Model& model) { model.password = "other"; });
  }

  // Runs step from whatever event loop runs every few milliseconds (a box that held the
  // program up would run its own) until it returns true; then every box is closed.
  void Poll(std::function<bool()> step) {
    QObject::connect(&poller, &QTimer::timeout, [this, step] {
      if (!step()) return;
      poller.stop();
      for (QMessageBox* box : VisibleBoxes()) box->done(QMessageBox::Ok);
      polled = true;
    });
    poller.start(2);
  }

  // Runs the program's event loop as main() does, with steps run from it in turn (each
  // again every few milliseconds until it returns true); false when the program did not end.
  bool RunProgram(std::vector<std::function<bool()>> steps) {
    QTimer stepper;
    std::size_t next = 0;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
      if (next < steps.size() && steps[next]()) ++next;
    });
    stepper.start(2);
    bool ended = true;
    QTimer guard;  // a guard against a program that does not end, not a wait
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&ended] {
      ended = false;
      QCoreApplication::exit(1);
    });
    guard.start(std::chrono::seconds(20));
    program->Run();
    return ended && next == steps.size();
  }

  platform::QtUiServices boxes;
  platform::ScopedUiServices installedBoxes{boxes};
  QTimer poller;
  bool polled = false;
};

TEST_F(OpenBoxTest, OneCheckWithAWrongPasswordShowsOneLoginBox) {
  // The check reads the community posts and the home page; the visitor read comes with it.
  WriteAccountSettings("EnableAlertCommunity=1\nEnableLoggingFootprint=1\n");
  ChangePassword();
  StartQuietly();
  std::size_t most = 0;
  std::vector<std::string> shown;
  Poll([&] {
    const std::vector<QMessageBox*> open = VisibleBoxes();
    most = std::max(most, open.size());
    const bool allRead = HandledCount(jubo::kWmReadFootprintCommand) > 0 &&
                         HandledCount(jubo::kWmReadTopicListCommand) > 0 && HandledCount(jubo::kWmReadCommand) > 0;
    if (!allRead) return false;
    for (QMessageBox* box : open) shown.push_back((box->windowTitle() + "|" + box->text()).toStdString());
    return true;
  });
  Form_Alert->Timer_FootprintLogTimer();
  Form_Alert->Timer_CheckTimer();
  ASSERT_TRUE(PumpUntil([&] { return polled; }));

  EXPECT_EQ(most, 1u);
  EXPECT_EQ(shown, std::vector<std::string>{std::string("Jubo Alert - ログインエラー|") + kLoginFailure});
  EXPECT_EQ(ConsoleLinesWith(kLoginFailure).size(), 3u);  // each failed read is still logged
}

TEST_F(OpenBoxTest, WhileABoxIsOpenTheTrayMenuAndTheInstantWindowTakeInput) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  ChangePassword();
  StartQuietly();
  bool consoleOpened = false;
  bool instantOpened = false;
  bool pageChosen = false;
  Poll([&] {
    if (VisibleBoxes().empty()) return false;
    ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_Console);
    ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_OCInstantJubo);
    consoleOpened = Form_Console->isVisible();
    instantOpened = Form_Info->isVisible();
    // The instant window: a click on the tab of the last logins' page chooses it.
    TPageTabBar* tabs = Form_Info->PageControl_Center->Tabs();
    const int loginTimes = Form_Info->PageControl_Center->indexOf(Form_Info->TabSheet_LoginTime);
    if (instantOpened) Click(tabs, tabs->tabRect(loginTimes).center());
    pageChosen = Form_Info->PageControl_Center->ActivePage() == Form_Info->TabSheet_LoginTime;
    return true;
  });
  ASSERT_TRUE(RunCheck());
  ASSERT_TRUE(PumpUntil([&] { return polled; }));

  EXPECT_TRUE(consoleOpened);
  EXPECT_TRUE(instantOpened);
  EXPECT_TRUE(pageChosen);
}

TEST_F(OpenBoxTest, TheTrayMenuEndsTheProgramWhileAQuestionIsOpenAndNobodyIsAnswered) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  const int draft = jubo::DiaryDraftTable::Add(L"下書き", {'a'}, jubo::DateTime(2009, 8, 1, 9, 5), 0);
  ASSERT_GT(draft, 0);
  Form_Info->show();
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_DiaryDraft);
  Form_Info->TabSheet_DiaryDraft->PageControl_Diary->SetActivePage(
      Form_Info->TabSheet_DiaryDraft->TabSheet_DraftForDiary);
  PumpEvents();
  TStringGrid* grid = Form_Info->TabSheet_DiaryDraft->StringGrid_DiaryDraft;
  Click(grid->viewport(), grid->CellCentre(2, 1));  // the draft's "削除"
  ASSERT_EQ(VisibleBoxes().size(), 1u);
  EXPECT_EQ(VisibleBoxes()[0]->parentWidget(), Form_Info);

  ASSERT_TRUE(RunProgram({[] {
    ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_Quit);
    return true;
  }}));
  program.reset();  // the window goes with its question, which nobody answers
  EXPECT_TRUE(VisibleBoxes().empty());
  std::vector<jubo::DiaryDraftIndex> drafts;
  jubo::DiaryDraftTable::ReadIndex(drafts);
  EXPECT_EQ(drafts.size(), 1u);
}

TEST_F(OpenBoxTest, EndingTheProgramAsksAboutAChangedDiaryOnceAndItsYesEndsIt) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_WriteDiary);
  ASSERT_EQ(OpenChildForms.size(), 1u);
  auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms[0]);
  ASSERT_NE(editor, nullptr);
  PumpEvents();
  QTest::keyClicks(editor->DiaryTitle_Edit, QStringLiteral("title"));
  ASSERT_TRUE(editor->Modified());

  std::size_t questions = 0;
  ASSERT_TRUE(RunProgram({
      [] {
        ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_Quit);
        return true;
      },
      [&] {
        questions = VisibleBoxes().size();
        if (questions != 1) return false;
        EXPECT_EQ(VisibleBoxes()[0]->parentWidget(), editor);
        // Asked to end again while the question is open: it stays the one question.
        ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_Quit);
        EXPECT_EQ(VisibleBoxes().size(), 1u);
        EXPECT_EQ(OpenChildForms.size(), 1u);
        QMessageBox* question = VisibleBoxes()[0];
        Click(question->button(QMessageBox::Yes), question->button(QMessageBox::Yes)->rect().center());
        return true;
      },
  }));
  EXPECT_EQ(questions, 1u);
  EXPECT_TRUE(OpenChildForms.empty());
}

// Enter or Space on any of the program's questions presses the button that keeps what Yes
// would throw away or stop: the editor's text, its styles, a draft, a message window's text,
// a pending send and a pending upload.
TEST_F(OpenBoxTest, EnterAndSpaceOnAQuestionKeepWhatYesWouldThrowAway) {
  standin::Fault stall = standin::Fault::Drop(standin::Fault::Transport::Stall);
  stall.times = -1;
  site.SetFault("/send_message.pl", stall);
  site.SetFault("/add_diary.pl", stall);
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  StartQuietly();
  OptionContainer->MyJubos.items = {{31, L"さくら"}};
  TempInfoContainer->MyProfile.userId = 100001;  // the stand-in account's id: a diary needs it

  // A diary entry and a message are being sent; an editor and a message window hold text.
  ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_WriteDiary);
  auto* posted = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  QTest::keyClicks(posted->DiaryTitle_Edit, QStringLiteral("t"));
  QTest::keyClicks(posted->DiaryBody_Edit, QStringLiteral("b"));
  Click(posted->Button_Post, posted->Button_Post->rect().center());
  ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_SendMessage);
  auto* sent = dynamic_cast<TForm_Message*>(OpenChildForms.back());
  QListWidget* friends = sent->Receiver_ListBox;
  Click(friends->viewport(), friends->visualItemRect(friends->item(0)).center());
  QTest::keyClicks(sent->Edit_Subject, QStringLiteral("s"));
  QTest::keyClicks(sent->MessageBody_Edit, QStringLiteral("b"));
  Click(sent->Button_Send, sent->Button_Send->rect().center());
  ASSERT_EQ(Form_Alert->Reads().uploads.Pending(), 1u);
  ASSERT_EQ(Form_Alert->Reads().sends.Pending(), 1u);
  ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_WriteDiary);
  auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  const QPointer<QWidget> editorWindow = editor;
  QTest::keyClicks(editor->DiaryTitle_Edit, QStringLiteral("title"));
  ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_SendMessage);
  auto* message = dynamic_cast<TForm_Message*>(OpenChildForms.back());
  const QPointer<QWidget> messageWindow = message;
  QTest::keyClicks(message->MessageBody_Edit, QStringLiteral("unsent"));
  ASSERT_GT(jubo::DiaryDraftTable::Add(L"下書き", {'a'}, jubo::DateTime(2009, 8, 1, 9, 5), 0), 0);
  Form_Info->show();
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_DiaryDraft);
  Form_Info->TabSheet_DiaryDraft->PageControl_Diary->SetActivePage(
      Form_Info->TabSheet_DiaryDraft->TabSheet_DraftForDiary);
  PumpEvents();
  const auto drafts = [] {
    std::vector<jubo::DiaryDraftIndex> index;
    jubo::DiaryDraftTable::ReadIndex(index);
    return index.size();
  };

  struct Case {
    const char* name;
    std::function<void()> ask;
    std::function<bool()> kept;
  };
  const Case cases[] = {
      {"the editor's text",
       [&] {
         if (editorWindow) QTest::keyClick(editor->windowHandle(), Qt::Key_Escape);
       },
       [&] { return editorWindow && editor->isVisible() && editor->DiaryTitle_Edit->text() == "title"; }},
      {"the editor's styles",
       [&] {
         if (!editorWindow) return;
         QCheckBox* premium = editor->CheckBox_juboPremium;
         if (!premium->isChecked()) Click(premium, premium->rect().center());
         Click(premium, premium->rect().center());
       },
       [&] { return editorWindow && editor->CheckBox_juboPremium->isChecked(); }},
      {"a draft",
       [] {
         TStringGrid* grid = Form_Info->TabSheet_DiaryDraft->StringGrid_DiaryDraft;
         Click(grid->viewport(), grid->CellCentre(2, 1));  // "削除"
       },
       [&] { return drafts() == 1; }},
      {"a message window's text",
       [&] {
         if (messageWindow) QTest::keyClick(message->windowHandle(), Qt::Key_Escape);
       },
       [&] { return messageWindow && message->isVisible(); }},
      // Quit asks about the send, then the upload; the windows close only once both may go.
      {"the send and the upload", [] { ChooseFromTrayMenu(Form_Alert->TrayMenu().PM_Quit); },
       [&] { return editorWindow && messageWindow && OpenChildForms.size() == 2; }},
  };
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? ", Enter" : ", Space"));
      c.ask();
      EXPECT_FALSE(VisibleBoxes().empty());
      for (int answered = 0; answered < 4 && !VisibleBoxes().empty(); ++answered) {
        QTest::keyClick(VisibleBoxes().back()->windowHandle(), key);
        for (int i = 0; i < 3; ++i) PumpEvents();
      }
      EXPECT_TRUE(VisibleBoxes().empty());
      EXPECT_TRUE(c.kept()) << "the key pressed the button that throws away";
    }
  }
}

}  // namespace
