// The focus mark as a person sees it, on an X server of the test's own (Xvfb, 1024 x 768 at
// QT_SCALE_FACTOR 1.5, as on a small laptop with scaling): every control that Tab reaches in
// the instant window, the seal of a received message, and every button that Tab reaches in the
// other windows look different while they have the focus than before.
#include "tests/QtOwnThreads.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/ScreenPixels.h"
#include "tests/windows/InfoFixture.h"
#include "tests/windows/InstantTabCycle.h"
#include "tests/windows/ReceivedMessage.h"

#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// At least this many pixels change when a control takes the focus (a dotted line around a
// 12-pixel link has more than twice as many).
constexpr int kMarkPixels = 12;

class FocusMarkOnScreenTest : public testing_support::OnXvfb, public testsupport::InfoTest {
 protected:
  FocusMarkOnScreenTest() : OnXvfb("1024x768x24", "1.5") {}

  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    InfoTest::SetUp();
    Start();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
  }
  void TearDown() override {
    if (server.Available()) InfoTest::TearDown();
  }

  bool Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return PumpUntil([window] { return window->isActiveWindow() && window->windowHandle()->isExposed(); });
  }
};

TEST_F(FocusMarkOnScreenTest, EveryControlOfTheInstantWindowIsMarkedWhileItHasTheFocus) {
  ActivatePanel({5, 5});
  Form_Info->Panel_CM->Timer_UpdateCMTimer();  // the panel shows a product and its next link
  ASSERT_TRUE(Activate(Form_Info));
  Form_Info->FocusSearchBox();
  const std::vector<std::pair<QWidget*, std::string>> cycle = testsupport::InstantTabCycle();
  // From the search text's next stop round to the search text.
  for (std::size_t stop = 1; stop <= cycle.size(); ++stop) {
    const auto& [control, name] = cycle[stop % cycle.size()];
    SCOPED_TRACE(name);
    const QImage before = testing_support::SettledOnScreen(*control);
    QTest::keyClick(Form_Info->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control);
    EXPECT_GE(testing_support::ChangedPixels(*control, before, kMarkPixels), kMarkPixels);
  }
}

TEST_F(FocusMarkOnScreenTest, TheSealOfAReceivedMessageIsMarkedWhileItHasTheFocus) {
  OptionContainer->EnableSealReceiveMessage = true;
  Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
  TForm_Message* window = MessageWindows().back();
  ASSERT_TRUE(Activate(window));
  ASSERT_EQ(QApplication::focusWidget(), window->Right_Panel);
  window->Right_Panel->clearFocus();
  const QImage before = testing_support::SettledOnScreen(*window->Right_Panel);
  QTest::keyClick(window->windowHandle(), Qt::Key_Tab);  // the seal is the one control to reach
  ASSERT_EQ(QApplication::focusWidget(), window->Right_Panel);
  EXPECT_GE(testing_support::ChangedPixels(*window->Right_Panel, before, kMarkPixels), kMarkPixels);
}

// The settings dialog's OK, its default button, too: a style may frame the default button as it
// frames a focused one.
TEST_F(FocusMarkOnScreenTest, EveryButtonIsMarkedWhileItHasTheFocus) {
  const std::pair<const char*, std::function<QWidget*()>> windows[] = {
      {"settings dialog",
       [] {
         Form_Alert->PM_SettingClick();
         return Form_Setting;
       }},
      {"message window",
       [] {
         Form_Alert->PM_SendMessageClick();
         return OpenChildForms.back();
       }},
      {"diary editor",
       [] {
         Form_Alert->PM_WriteDiaryClick();
         return OpenChildForms.back();
       }},
      {"log browser",
       [] {
         Form_Alert->PM_OpenCloseLogBrowserClick();
         return Form_LogBrowser;
       }},
  };
  for (const auto& [name, open] : windows) {
    SCOPED_TRACE(name);
    QWidget* window = open();
    ASSERT_TRUE(Activate(window));
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    std::vector<QPushButton*> reached;
    // Round the window's Tab cycle once, each button looked at just before Tab reaches it.
    QWidget* const start = QApplication::focusWidget();
    for (int tab = 0; tab < 40 && (tab == 0 || QApplication::focusWidget() != start); ++tab) {
      testing_support::SettledOnScreen(*window);
      std::map<QPushButton*, QImage> before;
      for (QPushButton* button : buttons) {
        if (button->isVisible() && !button->hasFocus()) before[button] = testing_support::OnScreen(*button);
      }
      QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
      auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
      if (!button || !before.contains(button)) continue;
      reached.push_back(button);
      EXPECT_GE(testing_support::ChangedPixels(*button, before[button], kMarkPixels), kMarkPixels)
          << button->text().toStdString();
    }
    EXPECT_FALSE(reached.empty()) << "Tab reached no button";
    window->hide();
  }
}

}  // namespace
