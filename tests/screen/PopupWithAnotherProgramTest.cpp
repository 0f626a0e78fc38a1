// The alert popup while the user goes between a window of the program's (the log browser, a
// message window) and another program's, on a desktop of the test's own (Xvfb, openbox and the
// README's tray, 1024x768 at QT_SCALE_FACTOR 1.5): the user clicks from window to window through
// XTEST, and the other program is a program of its own, xmessage, another client of the X
// server. The popup waits only while a window of the program's that it would cover is the
// active one, and its auto-hide countdown runs only while it shows. The test starts this test
// program again on the desktop, where the program runs.
#include "app/AlertWindow.h"
#include "tests/HelperProcess.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/screen/Desktop.h"
#include "windows/LogBrowserUnit.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kChildVariable = "JUBO_POPUP_DESKTOP_CHILD";

struct WindowCase {
  const char* name;
  std::function<QWidget*()> open;  // from the tray menu
};

class PopupWithAnotherProgramChild : public testsupport::AlertProgramTest,
                                     public testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    AlertProgramTest::SetUp();
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "started by PopupWithAnotherProgram";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    x.Connect(std::getenv("DISPLAY"));
    user.emplace(std::getenv("DISPLAY"));
    ASSERT_TRUE(x.Connected() && user->Connected());
    // A countdown far longer than the test: it is seen to run, and fired by the test.
    WriteAccountSettings("AutoHideAlertWindowTime=600\nEnableAutoHideAlertWindow=1\nEnableAppeaseWithAlertWindow=1\n");
    StartQuietly();

    // The other program, a strip at the top of the screen.
    otherProgram.emplace(std::vector<std::string>{"xmessage", "-geometry", "300x40+0+0", "another program"});
    std::optional<testing_support::ManagedWindow> theOther;
    ASSERT_TRUE(PumpUntil([&] {
      const std::vector<testing_support::ManagedWindow> windows = x.WindowsOfClass("Xmessage");
      if (!windows.empty()) theOther = windows.front();
      return theOther.has_value();
    })) << "xmessage did not come up";
    other = theOther->id;

    // The user works in the program's window, grown to fill the work area below the other
    // one: the popup has no place clear of it.
    window = GetParam().open();
    ASSERT_TRUE(window);
    // Resized once it has opened, as a user can: on the screen inside the work area, the window
    // manager done with it and the program told of all that. A size asked for before meets the
    // program's own look at the window's first place, which takes the window manager's answer to
    // the new size, half given, for a place to correct.
    const testing_support::Rect area = x.WorkArea();
    ASSERT_TRUE(PumpUntil([&] {
      const std::optional<testing_support::ManagedWindow> opened = x.Managed(Id(*window));
      if (!opened || !area.Contains(opened->frame) || !x.WindowManagerCaughtUp()) return false;
      QGuiApplication::sync();
      const std::optional<testing_support::ManagedWindow> still = x.Managed(Id(*window));
      return still && still->frame.Text() == opened->frame.Text();
    })) << "the window did not open inside the work area " << area.Text();
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    const int otherBottom = theOther->frame.y + theOther->frame.height;
    const int below = static_cast<int>(otherBottom / window->devicePixelRatioF()) + 30;
    window->setGeometry(QRect(QPoint(workArea.left(), below), workArea.bottomRight()));
    std::optional<testing_support::ManagedWindow> placed;
    ASSERT_TRUE(PumpUntil([&] {
      placed = x.Managed(Id(*window));
      // Up to the work area's right and bottom edges, but for what the scale rounds away.
      return placed && area.x + area.width - (placed->frame.x + placed->frame.width) < 8 &&
             area.y + area.height - (placed->frame.y + placed->frame.height) < 8 && placed->frame.y >= otherBottom;
    })) << "the window at " << (placed ? placed->frame.Text() : "none") << ", xmessage at "
        << theOther->frame.Text() << ", the work area " << area.Text();
    BackToTheWindow();
  }

  static std::uint32_t Id(const QWidget& window) { return static_cast<std::uint32_t>(window.winId()); }

  // The user clicks on the window's title bar: the window manager makes it the active one.
  void ClickInto(std::uint32_t window) {
    const std::optional<testing_support::ManagedWindow> managed = x.Managed(window);
    ASSERT_TRUE(managed);
    user->Click(1, managed->frame.x + managed->frame.width / 2, managed->frame.y + 4);
  }

  void GoToTheOtherProgram() {
    ClickInto(other);
    ASSERT_TRUE(PumpUntil([] { return !QApplication::activeWindow(); })) << "a window of the program's is active";
  }

  void BackToTheWindow() {
    ClickInto(Id(*window));
    ASSERT_TRUE(PumpUntil([&] { return window->isActiveWindow(); })) << "the program's window is not active";
  }

  static AlertSummary Diaries() {
    AlertSummary summary;
    summary.newDiary = true;
    return summary;
  }

  // The popup on the screen, as the X server has it.
  bool PopupOnTheScreen() const { return PopupShown() && x.Managed(Id(*Form_AlertWindow)).has_value(); }
  bool CountingDown() const { return Form_Alert->AlertWinHideTimer().Enabled(); }

  // Once the popup has been told of the change, it waits.
  void ExpectThePopupWaits() {
    PumpEvents();
    PumpEvents();
    EXPECT_FALSE(PopupShown()) << "the popup covers the window the user works in";
    EXPECT_FALSE(CountingDown()) << "a countdown for a popup the user does not see";
    EXPECT_TRUE(AlertPending());
  }

  void ExpectThePopupShowsAtOnce() {
    EXPECT_TRUE(PumpUntil([&] { return PopupOnTheScreen(); }, 10s)) << "the popup waits while the user is elsewhere";
    EXPECT_TRUE(CountingDown());
    EXPECT_TRUE(AlertPending());
  }

  testing_support::DesktopView x;
  std::optional<testing_support::OtherXClient> user;  // the user's mouse
  std::optional<testing_support::HelperProcess> otherProgram;
  std::uint32_t other = 0;
  QWidget* window = nullptr;  // the program's
};

// An alert comes while the user works in the program's window: the popup waits and its
// countdown does not run, until the user goes to another program; back in the window, it waits
// again.
TEST_P(PopupWithAnotherProgramChild, AnAlertWhileTheUserWorksInTheProgramWaitsUntilTheyGoElsewhere) {
  Form_Alert->Alerts().NotifyAlert(Diaries());
  ExpectThePopupWaits();

  GoToTheOtherProgram();
  ExpectThePopupShowsAtOnce();

  BackToTheWindow();
  ASSERT_TRUE(PumpUntil([&] { return !PopupShown(); }, 10s));
  ExpectThePopupWaits();

  // Seen again, for the whole of its countdown: that acknowledges the alert.
  GoToTheOtherProgram();
  ExpectThePopupShowsAtOnce();
  Form_Alert->Timer_AlertWinHideTimer();
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(AlertPending());
}

// The program's window left for another program's: an alert's popup shows at once, over the
// program's window.
TEST_P(PopupWithAnotherProgramChild, AnAlertWhileTheUserIsInAnotherProgramShowsAtOnce) {
  GoToTheOtherProgram();
  Form_Alert->Alerts().NotifyAlert(Diaries());
  ExpectThePopupShowsAtOnce();
  EXPECT_TRUE(Form_AlertWindow->frameGeometry().intersects(window->frameGeometry()));

  BackToTheWindow();
  ASSERT_TRUE(PumpUntil([&] { return !PopupShown(); }, 10s));
  ExpectThePopupWaits();
}

INSTANTIATE_TEST_SUITE_P(Windows, PopupWithAnotherProgramChild,
                         testing::Values(WindowCase{"LogBrowser",
                                                    [] {
                                                      Form_Alert->TrayMenu().PM_OpenCloseLogBrowser->trigger();
                                                      return static_cast<QWidget*>(Form_LogBrowser);
                                                    }},
                                         WindowCase{"MessageWindow",
                                                    [] {
                                                      Form_Alert->TrayMenu().PM_SendMessage->trigger();
                                                      return OpenChildForms.back();
                                                    }}),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST(PopupWithAnotherProgram, WaitsOnlyWhileAWindowOfTheProgramsIsActive) {
  testing_support::Desktop desktop("1024x768", testing_support::Panel::Trayer);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(desktop.Ready()) << "openbox and the tray did not come up: " << desktop.State();
  testing_support::HelperProcess child(testing_support::HelperProcess::ThisTestProgram("*/PopupWithAnotherProgramChild.*"),
                                       {.set = {{"DISPLAY", desktop.Display()},
                                                {"QT_QPA_PLATFORM", "xcb"},
                                                {"QT_SCALE_FACTOR", "1.5"},
                                                {kChildVariable, "1"}}});
  EXPECT_EQ(child.Wait(std::chrono::seconds(240)), 0);
}

}  // namespace
