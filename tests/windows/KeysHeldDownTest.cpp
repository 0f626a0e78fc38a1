// A key held down does one thing, as on Windows, whichever of the program's controls has it: a
// handler of the key's release runs once, at the real release (the instant window's search text, the
// popup), a button or link panel that Space presses is pressed once, and what a press raised takes
// none of the key's repeats. The key is held as X11 hands it to the program (tests/windows/HeldKey.h),
// offscreen and on an X server of the test's own, which is asked how it sends the repeats.
#include "app/AlertSummary.h"
#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "tests/windows/HeldKey.h"
#include "tests/windows/ProgramOnItsOwnServer.h"
#include "tests/windows/ReceivedMessage.h"
#include "windows/InfoLinkButtons.h"
#include "windows/InfoSearchBox.h"
#include "windows/InfoUnit.h"
#include "windows/MassageUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Platform { Offscreen, XServer };

class KeysHeldDownTest : public testing::WithParamInterface<Platform>, public testsupport::ProgramOnItsOwnServer {
 protected:
  KeysHeldDownTest() : ProgramOnItsOwnServer(GetParam() == Platform::XServer, "1024x768x24") {}

  // The key held down on the control, in its window made active, and let go.
  void HoldOn(QWidget* control, testsupport::HeldKey key) {
    QWidget* window = control->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(PumpUntil([window] { return window->isActiveWindow(); }));
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    key.Hold();
    ASSERT_TRUE(PumpUntil([&] { return key.Up(); }));
    for (int i = 0; i < 3; ++i) PumpEvents();
  }
};

TEST_P(KeysHeldDownTest, OnePressDoesOneThing) {
  OptionContainer->EnableAlertWindowKey = true;
  OptionContainer->EnableMoveFocusToAlertWindow = true;
  OptionContainer->EnableSealReceiveMessage = false;
  OptionContainer->MyJubos.items = {{31, L"さくら"}};  // a receiver to choose
  // A browser still deciding: the popup stays until it has answered.
  browser.HoldAnswers(true);
  TForm_Message* received = nullptr;
  std::unique_ptr<QSignalSpy> clicks;
  std::size_t windows = 0;
  struct Case {
    const char* name;
    std::function<QWidget*()> control;  // made ready; the control held on
    testsupport::HeldKey key;
    std::function<void()> once;  // what it did, once, as the key is up
  };
  const Case cases[] = {
      {"Shift+Return in the search text: the shop's search",
       [] {
         Form_Info->PanelSearch->EditQuery->setText(QStringLiteral("a"));
         return Form_Info->PanelSearch->EditQuery;
       },
       {Qt::Key_Return, Qt::ShiftModifier}, [&] { EXPECT_EQ(browser.Urls().size(), 1u); }},
      {"Space on the popup: the top page",
       [] {
         AlertSummary diaries;
         diaries.newDiary = true;
         Form_Alert->Alerts().NotifyAlert(diaries);
         return Form_AlertWindow;
       },
       {Qt::Key_Space}, [&] { EXPECT_EQ(browser.Urls(), std::vector<std::string>{ServiceTopUrl()}); }},
      {"Space on 返信",
       [&] {
         Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
         received = dynamic_cast<TForm_Message*>(OpenChildForms.back());
         clicks = std::make_unique<QSignalSpy>(received->Button_Send, &QPushButton::clicked);
         return received->Button_Send;
       },
       {Qt::Key_Space},
       [&] {
         EXPECT_EQ(clicks->count(), 1);
         EXPECT_EQ(received->Mode(), TForm_Message::kReply);
         EXPECT_FALSE(received->MessageBody_Edit->document()->isModified()) << "the repeats typed into the reply";
       }},
      {"Space on the instant window's メッセージ",
       [&] {
         windows = OpenChildForms.size();
         return Form_Info->PanelLinks->Panel_SendMessage;
       },
       {Qt::Key_Space},
       [&] {
         ASSERT_EQ(OpenChildForms.size(), windows + 1);
         auto* window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
         EXPECT_TRUE(window->Receiver_ListBox->selectedItems().isEmpty()) << "the repeats chose a receiver";
         EXPECT_TRUE(window->MessageBody_Edit->toPlainText().isEmpty()) << "the repeats typed into the message";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    browser.Clear();
    HoldOn(c.control(), c.key);
    c.once();
  }
}

// Held in a text field, a key types on as ever, and Tab goes on moving the focus.
TEST_P(KeysHeldDownTest, TypingGoesOn) {
  QLineEdit* query = Form_Info->PanelSearch->EditQuery;
  query->clear();
  HoldOn(query, testsupport::HeldKey(Qt::Key_Space));
  EXPECT_EQ(query->text(), QString(testsupport::HeldKey::kRepeats + 1, QChar(' ')));
  QSignalSpy moves(qApp, &QApplication::focusChanged);
  HoldOn(query, testsupport::HeldKey(Qt::Key_Tab));
  EXPECT_EQ(moves.count(), testsupport::HeldKey::kRepeats + 1);
}

INSTANTIATE_TEST_SUITE_P(Platforms, KeysHeldDownTest, testing::Values(Platform::Offscreen, Platform::XServer),
                         [](const testing::TestParamInfo<Platform>& info) {
                           return info.param == Platform::XServer ? "XServer" : "Offscreen";
                         });

}  // namespace
