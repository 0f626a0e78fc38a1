// The popup's focus mark as a person sees it, on an X server of the test's own (Xvfb, 1024 x 768
// at QT_SCALE_FACTOR 1.5): with its keys on, each link that Tab reaches looks different while
// it has the focus than before.
#include "app/AlertWindow.h"
#include "tests/QtOwnThreads.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/ScreenPixels.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace {

class AlertWindowFocusMarkTest : public testing_support::OnXvfb, public testsupport::AlertProgramTest {
 protected:
  AlertWindowFocusMarkTest() : OnXvfb("1024x768x24", "1.5") {}

  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    AlertProgramTest::SetUp();
  }
  void TearDown() override {
    if (server.Available()) AlertProgramTest::TearDown();
  }
};

TEST_F(AlertWindowFocusMarkTest, EachLinkIsMarkedWhileItHasTheFocus) {
  WriteAccountSettings("EnableMoveFocusToAlertWindow=1\nEnableAlertWindowKey=1\n");
  StartQuietly();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  AlertSummary summary;
  summary.newDiary = true;
  Form_Alert->Alerts().NotifyAlert(summary);
  ASSERT_TRUE(PumpUntil([] {
    return Form_AlertWindow->isActiveWindow() && Form_AlertWindow->windowHandle()->isExposed();
  }));
  for (QLabel* link : {Form_AlertWindow->UrlLabel, Form_AlertWindow->CloseLabel}) {
    SCOPED_TRACE(link->text().toStdString());
    const QImage before = testing_support::SettledOnScreen(*link);
    QTest::keyClick(Form_AlertWindow->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link);
    EXPECT_GE(testing_support::ChangedPixels(*link, before, 12), 12);
  }
}

}  // namespace
