// Enter on a control of a window that is no dialog does the same under both of Qt's themes that
// the program meets on Linux: its generic one (a bare X server; offscreen here) and its GNOME one
// (Xfce, GNOME and others), which counts Return among the keys that press a control and which
// only the xcb platform takes (an X server of the test's own here, with QT_QPA_PLATFORMTHEME).
// A button does what a click does, once, also with the key held down; a check box or a combo box
// leaves the key to the window, which has nothing for it. In a dialog too a button does what a
// click does: the file dialog's tool buttons.
#include "platform/qt/QtUiServices.h"
#include "service/tables/FootprintTable.h"
#include "state/OptionContainerUnit.h"
#include "tests/FileText.h"
#include "tests/windows/HeldKey.h"
#include "tests/windows/ModalDialog.h"
#include "tests/windows/ProgramOnItsOwnServer.h"
#include "tests/windows/ReceivedMessage.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/MassageUnit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::ShownMessageBox;

enum class Theme { Generic, Gnome };

class EnterOnAControlTest : public testing::WithParamInterface<Theme>, public testsupport::ProgramOnItsOwnServer {
 protected:
  // The GNOME theme is Qt's on an X server of the test's own.
  EnterOnAControlTest()
      : ProgramOnItsOwnServer(GetParam() == Theme::Gnome, "320x240x24", {{"QT_QPA_PLATFORMTHEME", "gnome"}}) {}

  // The log browser shows today's visits, one.
  void ShowTheLogBrowserWithAVisit() {
    jubo::FootprintList visits;
    visits.visits.push_back({L"guest", 7, 2009, 8, 8, 9, 0});
    ASSERT_TRUE(jubo::FootprintTable::Store(visits, nullptr));
    Form_LogBrowser->show();
    Settle();
    Form_LogBrowser->ListBox_FootprintTypeList->setCurrentRow(0);  // 今日
  }

  // The control has the focus, in its window made active.
  void FocusOn(QWidget* control) {
    QWidget* window = control->window();
    window->activateWindow();
    ASSERT_TRUE(PumpUntil([window] { return window->isActiveWindow(); }));
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
  }

  // The key pressed and let go on the control, through the window as the window system hands it.
  void PressOn(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    FocusOn(control);
    QTest::keyClick(control->window()->windowHandle(), key, modifiers);
  }

  // The key held down on the control and let go; up runs once the release has been handled,
  // pressed once the press has.
  void HoldOn(QWidget* control, testsupport::HeldKey key, const std::function<void()>& up,
              const std::function<void()>& pressed = {}) {
    FocusOn(control);
    key.Hold(up, pressed);
    ASSERT_TRUE(PumpUntil([&] { return key.Up(); }));
    Settle();
  }

  static bool IsOpen(const QPointer<QWidget>& window) {
    return window && window->isVisible() &&
           std::find(OpenChildForms.begin(), OpenChildForms.end(), window.data()) != OpenChildForms.end();
  }

  void Settle() {
    for (int i = 0; i < 3; ++i) PumpEvents();
  }
};

TEST_P(EnterOnAControlTest, AButtonDoesWhatAClickDoesOnceOtherControlsLeaveIt) {
  OptionContainer->EnableSealReceiveMessage = false;

  {
    SCOPED_TRACE("返信 in a received message");
    Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
    auto* window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
    QSignalSpy clicks(window->Button_Send, &QPushButton::clicked);
    PressOn(window->Button_Send, Qt::Key_Return);
    Settle();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(window->Mode(), TForm_Message::kReply);
    EXPECT_EQ(window->focusWidget(), window->MessageBody_Edit);
    EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());

    SCOPED_TRACE("閉じる, by the keypad's Enter");
    const QPointer<QWidget> open = window;
    PressOn(window->Button_Close, Qt::Key_Enter, Qt::KeypadModifier);
    Settle();
    EXPECT_FALSE(IsOpen(open));
  }

  Form_Alert->PM_WriteDiaryClick();
  auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  {
    SCOPED_TRACE("the diary editor's premium check box");
    const bool premium = editor->CheckBox_juboPremium->isChecked();
    PressOn(editor->CheckBox_juboPremium, Qt::Key_Return);
    Settle();
    EXPECT_EQ(editor->CheckBox_juboPremium->isChecked(), premium);
    EXPECT_TRUE(ui.Shown().empty());
  }
  {
    SCOPED_TRACE("投稿, before the profile's ID is known");
    PressOn(editor->Button_Post, Qt::Key_Return);
    Settle();
    EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{
                              {"IDの取得が完了していません。\nもうしばらくしてから投稿して下さい。", "Jubo Alert - ID取得中"}}));
  }

  {
    SCOPED_TRACE("the log browser's list of visit kinds");
    Form_LogBrowser->show();
    Settle();
    QComboBox* list = Form_LogBrowser->ComboBox_FootprintType;
    PressOn(list, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(list->view()->isVisible()) << "the list opened";
    list->hidePopup();
  }
}

// Held down on a button, the key presses it once, and what the press raised waits for the user:
// the repeats answer no box, press nothing again and type nothing into the reply that 返信 opened.
// In a text body the key types a line for each repeat, as ever.
TEST_P(EnterOnAControlTest, AHeldKeyPressesOnceAndWhatItRaisedWaits) {
  JUBO_SKIP_WHERE_QT_STARTS("the file dialog's file-info gatherer");
  platform::QtUiServices boxes;
  platform::ScopedUiServices shownBoxes{boxes};
  OptionContainer->EnableSealReceiveMessage = false;
  OptionContainer->MyJubos.items = {{31, L"さくら"}};
  ASSERT_NO_FATAL_FAILURE(ShowTheLogBrowserWithAVisit());
  // Exported once before: the dialog comes with that file's name.
  const std::filesystem::path exported = home / "visits.txt";
  testsupport::OnNextModalDialog<QFileDialog>(
      [&](QFileDialog* dialog) { testsupport::ChooseFile(dialog, QString::fromStdString(exported.string())); });
  QTest::mouseClick(Form_LogBrowser->Button_ExportFPLogs, Qt::LeftButton);
  const std::string row = testing_support::FileText(exported);
  ASSERT_FALSE(row.empty());

  const auto newMessage = [] {
    Form_Alert->PM_SendMessageClick();
    return dynamic_cast<TForm_Message*>(OpenChildForms.back());
  };
  // The one box on the screen, with the text; answered as Escape answers it, once looked at.
  const auto boxShowing = [&](const char* text) {
    const std::vector<QMessageBox*> open = boxes.OpenBoxes();
    ASSERT_EQ(open.size(), 1u) << "the box was answered unread";
    EXPECT_EQ(open[0]->text(), QString::fromUtf8(text));
    open[0]->reject();
  };
  struct Case {
    const char* name;
    std::function<QAbstractButton*()> open;  // the window opened; the button held on
    std::function<void()> up;                // what waits once the key is up
    Qt::Key key = Qt::Key_Return;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  };
  TForm_Message* reply = nullptr;
  const Case cases[] = {
      {"閉じる with text typed",
       [&] {
         TForm_Message* window = newMessage();
         QTest::keyClicks(window->MessageBody_Edit, QStringLiteral("b"));
         return window->Button_Close;
       },
       [&] { boxShowing("このまま閉じると編集内容は破棄されます。\nよろしいですか？"); }},
      {"送信 without a subject, by the keypad's Enter",
       [&] {
         TForm_Message* window = newMessage();
         window->Receiver_ListBox->item(0)->setSelected(true);
         QTest::keyClicks(window->MessageBody_Edit, QStringLiteral("b"));
         return window->Button_Send;
       },
       [&] { boxShowing("件名が入力されていません。"); }, Qt::Key_Enter, Qt::KeypadModifier},
      {"足あとを書き出す", [] { return Form_LogBrowser->Button_ExportFPLogs; },
       [&] {
         auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
         ASSERT_TRUE(dialog && dialog->isVisible()) << "the file dialog was answered unread";
         dialog->reject();
       }},
      {"返信",
       [&] {
         Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
         reply = dynamic_cast<TForm_Message*>(OpenChildForms.back());
         return reply->Button_Send;
       },
       [&] {
         EXPECT_EQ(reply->Mode(), TForm_Message::kReply);
         EXPECT_EQ(reply->focusWidget(), reply->MessageBody_Edit);
         EXPECT_FALSE(reply->MessageBody_Edit->toPlainText().contains(QChar('\n')))
             << "the repeats wrote empty lines into the reply";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAbstractButton* button = c.open();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    bool up = false;
    HoldOn(button, testsupport::HeldKey(c.key, c.modifiers), [&] {
      up = true;
      c.up();
    });
    EXPECT_TRUE(up);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(boxes.OpenBoxes().empty());
  }
  EXPECT_EQ(testing_support::FileText(exported), row) << "exported again";
  EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());

  SCOPED_TRACE("in a message's body");
  TForm_Message* window = newMessage();
  HoldOn(window->MessageBody_Edit, testsupport::HeldKey(Qt::Key_Return), [] {});
  EXPECT_EQ(window->MessageBody_Edit->toPlainText(), QString(testsupport::HeldKey::kRepeats + 1, QChar('\n')));
  // The focus goes from the body to a button while the key is held: the repeats press nothing.
  QSignalSpy closes(window->Button_Close, &QAbstractButton::clicked);
  HoldOn(window->MessageBody_Edit, testsupport::HeldKey(Qt::Key_Return), [] {},
         [window] { window->Button_Close->setFocus(); });
  EXPECT_EQ(closes.count(), 0);
  EXPECT_TRUE(boxes.OpenBoxes().empty());
}

// In the file dialog (Qt's own) Enter on a tool button does what a click does, and saves
// nothing; in the name field it saves.
TEST_P(EnterOnAControlTest, EnterOnAFileDialogsToolButtonClicksIt) {
  JUBO_SKIP_WHERE_QT_STARTS("the file dialog's file-info gatherer");
  ASSERT_NO_FATAL_FAILURE(ShowTheLogBrowserWithAVisit());
  const std::filesystem::path folder = userHome / "logs";
  std::filesystem::create_directory(folder);
  const std::filesystem::path exported = folder / "visits.txt";

  struct Case {
    const char* button;
    std::function<bool(QFileDialog*)> done;  // what its click does
  };
  const Case cases[] = {
      {"listModeButton", [](QFileDialog* dialog) { return dialog->viewMode() == QFileDialog::List; }},
      {"detailModeButton", [](QFileDialog* dialog) { return dialog->viewMode() == QFileDialog::Detail; }},
      {"toParentButton",
       [&](QFileDialog* dialog) { return dialog->directory().absolutePath().toStdString() == userHome.Path().string(); }},
      {"newFolderButton",
       [&](QFileDialog* dialog) {
         const QStringList folders = dialog->directory().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
         return folders.size() == 2;  // logs and the new one
       }},
  };
  bool saved = false;
  testsupport::OnNextModalDialog<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(folder.string()));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("visits.txt"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.button);
      auto* button = dialog->findChild<QToolButton*>(QString::fromLatin1(c.button));
      ASSERT_TRUE(button && button->isVisible());
      PressOn(button, Qt::Key_Return);
      ASSERT_TRUE(dialog->isVisible()) << "saved";
      EXPECT_TRUE(PumpUntil([&] { return c.done(dialog); }));
    }
    // The name field takes the focus back; there Enter saves.
    dialog->setDirectory(QString::fromStdString(folder.string()));
    name->setText(QStringLiteral("visits.txt"));
    PressOn(name, Qt::Key_Return);
    saved = !dialog->isVisible();
    if (!saved) dialog->reject();
  });
  QTest::mouseClick(Form_LogBrowser->Button_ExportFPLogs, Qt::LeftButton);
  EXPECT_TRUE(saved);
  EXPECT_FALSE(testing_support::FileText(exported).empty());
}

INSTANTIATE_TEST_SUITE_P(Themes, EnterOnAControlTest, testing::Values(Theme::Generic, Theme::Gnome),
                         [](const testing::TestParamInfo<Theme>& info) {
                           return info.param == Theme::Gnome ? "Gnome" : "Generic";
                         });

}  // namespace
