// The popup's keys, pressed as the window system delivers them to the popup that took the focus:
// with them on, Tab goes round its two links, Escape does what "Close" does, Enter acknowledges
// and Space opens the top page whichever link has the focus; with them off, no key does anything.
#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "tests/app/AlertProgramTest.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

class AlertWindowKeysTest : public testsupport::AlertProgramTest {
 protected:
  // The popup shown for a new diary while the user works in another window; it takes the focus.
  void Alert() {
    elsewhere_.show();
    elsewhere_.activateWindow();
    ASSERT_TRUE(PumpUntil([this] { return elsewhere_.isActiveWindow(); }));
    AlertSummary summary;
    summary.newDiary = true;
    Form_Alert->Alerts().NotifyAlert(summary);
    ASSERT_TRUE(PumpUntil([] { return Form_AlertWindow->isActiveWindow(); }));
  }

  static void Press(Qt::Key key) { QTest::keyClick(Form_AlertWindow->windowHandle(), key); }

  static std::string Focused() {
    const QWidget* focused = QApplication::focusWidget();
    if (focused == Form_AlertWindow->UrlLabel) return "link";
    if (focused == Form_AlertWindow->CloseLabel) return "Close";
    return focused == Form_AlertWindow ? "popup" : "elsewhere";
  }

 private:
  QWidget elsewhere_;
};

TEST_F(AlertWindowKeysTest, TabGoesRoundTheLinksAndEachKeyKeepsItsMeaning) {
  WriteAccountSettings("EnableMoveFocusToAlertWindow=1\nEnableAlertWindowKey=1\n");
  StartQuietly();
  Alert();
  std::vector<std::string> focus = {Focused()};
  for (int i = 0; i < 3; ++i) {
    Press(Qt::Key_Tab);
    focus.push_back(Focused());
  }
  EXPECT_EQ(focus, (std::vector<std::string>{"popup", "link", "Close", "link"}));

  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;
    bool opens;  // the service's top page
  };
  const Case cases[] = {
      {"Escape", {Qt::Key_Escape}, false},
      {"Enter on the link", {Qt::Key_Tab, Qt::Key_Return}, false},
      {"Space on Close", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, true},
      {"Escape on the link", {Qt::Key_Tab, Qt::Key_Escape}, false},
      {"Enter, no link focused", {Qt::Key_Return}, false},
      {"Space, no link focused", {Qt::Key_Space}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Alert();
    ASSERT_EQ(Focused(), "popup") << "each showing starts on the popup";
    const std::size_t opened = browser.Urls().size();
    for (Qt::Key key : c.keys) Press(key);
    EXPECT_FALSE(AlertPending());
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(browser.Urls().size(), opened + (c.opens ? 1 : 0));
    if (c.opens && !browser.Urls().empty()) {
      EXPECT_EQ(browser.Urls().back(), ServiceTopUrl());
    }
  }
}

TEST_F(AlertWindowKeysTest, WithoutItsKeysNoKeyReachesALinkOrClosesThePopup) {
  WriteAccountSettings("EnableMoveFocusToAlertWindow=1\nEnableAlertWindowKey=0\n");
  StartQuietly();
  Alert();
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) Press(key);
  EXPECT_EQ(Focused(), "popup");
  EXPECT_TRUE(AlertPending());
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(browser.Urls().empty());
}

}  // namespace
