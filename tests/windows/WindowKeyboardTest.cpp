// The keys a person uses in any window: where typing starts, Tab, Enter and Escape, in the
// diary editor, the message window and the settings dialog. Keys go to the window as the
// window system delivers them, so they reach whichever control has the focus.
#include "components/NumberEdit.h"
#include "state/OptionContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "tests/windows/ReceivedMessage.h"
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
#include <QTextEdit>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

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

  // A received message in its window, unsealed (the seal off).
  static TForm_Message* ShowReceived() {
    OptionContainer->EnableSealReceiveMessage = false;
    Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
    return dynamic_cast<TForm_Message*>(OpenChildForms.back());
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

// A message window goes at once when it holds no text of the user's; with a typed subject or
// body (or a reply written into) it asks first, with the diary editor's question, whatever
// closes it: No keeps it and the text, Yes lets it go.
TEST_F(WindowKeyboardTest, AMessageWindowWithUnsentTextAsksHoweverItIsClosed) {
  struct Closer {
    const char* name;
    std::function<void(TForm_Message*)> close;
  };
  const Closer closers[] = {
      {"Escape", [](TForm_Message* window) { Press(window, Qt::Key_Escape); }},
      {"the title bar", [](TForm_Message* window) { window->windowHandle()->close(); }},
      {"閉じる", [](TForm_Message* window) { QTest::mouseClick(window->Button_Close, Qt::LeftButton); }},
  };
  struct Content {
    const char* name;
    std::function<TForm_Message*()> open;
    bool asks;
  };
  const auto newMessage = [] {
    Form_Alert->PM_SendMessageClick();
    return dynamic_cast<TForm_Message*>(OpenChildForms.back());
  };
  const auto reply = [] {
    TForm_Message* window = ShowReceived();
    QTest::mouseClick(window->Button_Send, Qt::LeftButton);  // 返信
    return window;
  };
  // The window opened, then text typed into one of its fields.
  const auto typedInto = [](auto open, auto field, const char* text) {
    return [=] {
      TForm_Message* window = open();
      (window->*field)->setFocus();
      Type(window, text);
      return window;
    };
  };
  const Content contents[] = {
      {"nothing typed", newMessage, false},
      {"a subject", typedInto(newMessage, &TForm_Message::Edit_Subject, "s"), true},
      {"a body", typedInto(newMessage, &TForm_Message::MessageBody_Edit, "b"), true},
      {"a reply not written into", reply, false},
      {"a reply written into", typedInto(reply, &TForm_Message::MessageBody_Edit, "r"), true},
  };
  ui.HoldQuestions();
  for (const Closer& closer : closers) {
    for (const Content& content : contents) {
      SCOPED_TRACE(std::string(closer.name) + ", " + content.name);
      TForm_Message* message = content.open();
      const QPointer<QWidget> window = message;
      const QString body = message->MessageBody_Edit->toPlainText();
      ui.Clear();
      closer.close(message);
      Settle();
      if (!content.asks) {
        EXPECT_EQ(ui.OpenQuestions(), 0u);
        EXPECT_FALSE(IsOpen(window));
        continue;
      }
      ASSERT_EQ(ui.OpenQuestions(), 1u) << "the typed text went without a question";
      EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{"このまま閉じると編集内容は破棄されます。\nよろしいですか？",
                                                            "確認", platform::MessageBoxButtons::YesNo}}));
      ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::No));
      Settle();
      ASSERT_TRUE(IsOpen(window));
      EXPECT_EQ(message->MessageBody_Edit->toPlainText(), body);
      closer.close(message);
      ASSERT_TRUE(ui.AnswerOldest(MessageBoxResult::Yes));
      Settle();
      EXPECT_FALSE(IsOpen(window));
    }
  }
}

// Tab to 返信 and Space: the window turns into the reply with the cursor in its body, so the
// next keys write the reply instead of pressing 送信, which now sits where 返信 was.
TEST_F(WindowKeyboardTest, AfterReplyTheKeysWriteTheReply) {
  TForm_Message* window = ShowReceived();
  const QPointer<QWidget> open = window;
  for (int tabs = 0; tabs < 10 && window->focusWidget() != window->Button_Send; ++tabs) Press(window, Qt::Key_Tab);
  ASSERT_EQ(window->focusWidget(), window->Button_Send);
  Press(window, Qt::Key_Space);
  ASSERT_EQ(window->Mode(), TForm_Message::kReply);
  Press(window, Qt::Key_Space);
  EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty()) << "the second Space sent the quoted reply";
  ASSERT_TRUE(IsOpen(open));
  Type(window, "ok");
  EXPECT_EQ(window->focusWidget(), window->MessageBody_Edit);
  EXPECT_EQ(window->MessageBody_Edit->toPlainText(), QStringLiteral(" ok> 本文"));
  EXPECT_TRUE(ui.Shown().empty());
}

// In the body of a message or a diary entry Tab and Shift+Tab move the focus, as in the other
// fields, and type no tab character: from a message's body Tab goes on to 送信.
TEST_F(WindowKeyboardTest, TabAndShiftTabLeaveTheBody) {
  struct Stops {
    QWidget* window;
    QTextEdit* body;
    QWidget* before;  // Shift+Tab's stop
    QWidget* after;   // Tab's stop, where known
  };
  const std::pair<const char*, std::function<Stops()>> windows[] = {
      {"message window",
       [] {
         Form_Alert->PM_SendMessageClick();
         auto* window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
         return Stops{window, window->MessageBody_Edit, window->Edit_Subject, window->Button_Send};
       }},
      {"diary editor",
       [] {
         Form_Alert->PM_WriteDiaryClick();
         auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
         return Stops{editor, editor->DiaryBody_Edit, editor->DiaryTitle_Edit, nullptr};
       }},
  };
  for (const auto& [name, open] : windows) {
    SCOPED_TRACE(name);
    const Stops stops = open();
    stops.body->setFocus();
    Type(stops.window, "a");
    Press(stops.window, Qt::Key_Tab);
    EXPECT_NE(stops.window->focusWidget(), stops.body);
    if (stops.after) {
      EXPECT_EQ(stops.window->focusWidget(), stops.after);
    }
    Press(stops.window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(stops.window->focusWidget(), stops.body);
    Press(stops.window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(stops.window->focusWidget(), stops.before);
    EXPECT_EQ(stops.body->toPlainText(), QStringLiteral("a"));
  }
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
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  const Case cases[] = {
      {"the address", [&] { return dialog->Edit_UserEMail; }, Qt::Key_Return, Qt::NoModifier, true},
      {"the address, Escape", [&] { return dialog->Edit_UserEMail; }, Qt::Key_Escape, Qt::NoModifier, false},
      {"a check box", [&] { return dialog->CheckBox_AlertMessage; }, Qt::Key_Enter, Qt::KeypadModifier, true},
      {"a list", [&] { return dialog->ComboBox_CheckCycle; }, Qt::Key_Return, Qt::NoModifier, true},
      {"a list, Escape", [&] { return dialog->ComboBox_CheckCycle; }, Qt::Key_Escape, Qt::NoModifier, false},
      {"a number", [&] { return dialog->NumberEdit_FootprintCycle; }, Qt::Key_Return, Qt::NoModifier, true},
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
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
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
