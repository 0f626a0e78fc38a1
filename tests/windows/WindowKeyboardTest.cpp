// The keys a person uses in any window: where typing starts, Tab, Enter and Escape, in the
// diary editor, the message window and the settings dialog. Keys go to the window as the
// window system delivers them, so they reach whichever control has the focus.
#include "state/OptionContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/HotKeyEdit.h"
#include "windows/MassageUnit.h"
#include "windows/SettingUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

using platform::MessageBoxResult;
using platform::ShownMessageBox;

constexpr int kCtrlShiftF12 = 0x40000 | 0x10000 | 0x7B;

class WindowKeyboardTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
  }

  static void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
  }
  static void Type(QWidget* window, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(window->windowHandle(), *c);
  }

  static bool IsOpen(const QPointer<QWidget>& window) {
    return window && window->isVisible() &&
           std::find(OpenChildForms.begin(), OpenChildForms.end(), window.data()) != OpenChildForms.end();
  }

  void Settle() {
    for (int i = 0; i < 3; ++i) PumpEvents();
  }
};

TEST_F(WindowKeyboardTest, TheDiaryEditorTakesTheTitleFirstTabGoesToTheBodyAndEscapeCloses) {
  Form_Alert->PM_WriteDiaryClick();
  auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  const QPointer<QWidget> window = editor;
  Type(editor, "title");
  Press(editor, Qt::Key_Tab);
  Type(editor, "body");
  EXPECT_EQ(editor->DiaryTitle_Edit->text(), QStringLiteral("title"));
  EXPECT_EQ(editor->DiaryBody_Edit->toPlainText(), QStringLiteral("body"));

  // Escape closes it as its close button does: the changed text is asked about first.
  ui.QueueAnswers({MessageBoxResult::No, MessageBoxResult::Yes});
  Press(editor, Qt::Key_Escape);
  Settle();
  const ShownMessageBox question{"このまま閉じると編集内容は破棄されます。\nよろしいですか？", "確認",
                                 platform::MessageBoxButtons::YesNo};
  EXPECT_EQ(ui.Shown(), std::vector<ShownMessageBox>{question});
  EXPECT_TRUE(IsOpen(window));
  editor->DiaryTitle_Edit->setFocus();
  Press(editor, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{question, question}));
  EXPECT_FALSE(IsOpen(window));

  // An untouched editor goes at once.
  Form_Alert->PM_WriteDiaryClick();
  const QPointer<QWidget> untouched = OpenChildForms.back();
  Press(untouched, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(IsOpen(untouched));
  EXPECT_EQ(ui.Shown().size(), 2u);
}

TEST_F(WindowKeyboardTest, EscapeClosesTheMessageWindow) {
  Form_Alert->PM_SendMessageClick();
  auto* message = dynamic_cast<TForm_Message*>(OpenChildForms.back());
  const QPointer<QWidget> window = message;
  message->Edit_Subject->setFocus();
  Type(message, "s");
  ASSERT_EQ(message->Edit_Subject->text(), QStringLiteral("s"));
  message->MessageBody_Edit->setFocus();
  Press(message, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(IsOpen(window));
  EXPECT_TRUE(ui.Shown().empty());
}

// Enter presses OK and Escape is Cancel wherever the focus is; in the hot-key edit too (a plain
// Enter or Escape is no key to grab for the whole desktop), so a key chosen there is kept.
TEST_F(WindowKeyboardTest, EnterIsOkAndEscapeIsCancelInTheSettingsDialog) {
  struct Case {
    const char* name;
    std::function<QWidget*()> field;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool stored;
  };
  TForm_Setting* dialog = Form_Setting;
  Form_Alert->Timer_Check.SetEnabled(false);
  Form_Alert->Timer_FootprintLog.SetEnabled(false);
  const Case cases[] = {
      {"the address", [&] { return dialog->Edit_UserEMail; }, Qt::Key_Return, Qt::NoModifier, true},
      {"the address, Escape", [&] { return dialog->Edit_UserEMail; }, Qt::Key_Escape, Qt::NoModifier, false},
      {"a check box", [&] { return dialog->CheckBox_AlertMessage; }, Qt::Key_Enter, Qt::KeypadModifier, true},
      {"a list", [&] { return dialog->ComboBox_CheckCycle; }, Qt::Key_Return, Qt::NoModifier, true},
      {"a list, Escape", [&] { return dialog->ComboBox_CheckCycle; }, Qt::Key_Escape, Qt::NoModifier, false},
      {"the hot key, Escape", [&] { return dialog->HotKey_InstantJubo; }, Qt::Key_Escape, Qt::NoModifier, false},
      {"the hot key", [&] { return dialog->HotKey_InstantJubo; }, Qt::Key_Return, Qt::NoModifier, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string email = "case" + std::to_string(++number) + "@example.com";
    dialog->show();
    PumpEvents();
    dialog->Edit_UserEMail->setText(QString::fromStdString(email));
    QWidget* field = c.field();
    for (int page = 0; page < dialog->Setting_PageControl->count(); ++page) {
      if (dialog->Setting_PageControl->widget(page)->isAncestorOf(field)) {
        dialog->Setting_PageControl->setCurrentIndex(page);
      }
    }
    field->setFocus();
    ASSERT_EQ(dialog->focusWidget(), field);
    if (field == dialog->HotKey_InstantJubo) Press(dialog, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    Press(dialog, c.key, c.modifiers);
    // OK arms the check and visitor timers; a slow run would reach their reads, whose login
    // box about the changed address is not this test's.
    Form_Alert->Timer_Check.SetEnabled(false);
    Form_Alert->Timer_FootprintLog.SetEnabled(false);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(OptionContainer->Email == email, c.stored);
    if (field == dialog->HotKey_InstantJubo) {
      EXPECT_EQ(OptionContainer->HotKeyCodeForInstant == kCtrlShiftF12, c.stored);
    }
    dialog->hide();
  }
  for (const auto& box : ui.Shown()) ADD_FAILURE() << "box: " << box.title << " / " << box.text;
}

}  // namespace
