/*
 * Drives TCTrayIcon by handing TrayActivated the activation reasons a system tray reports, with a
 * manual clock the tests move forward themselves and DoOnDblClickTimer called in place of the
 * double-click timer firing. The fixture's handlers record each mouse event as text in events, so
 * each test compares the order of downs, ups, clicks and double clicks. A left click is held back
 * for the double-click time before it becomes a click, while right and middle clicks come out at
 * once. Further tests cover the popup menu, the hint's byte limit, showing the icon with no tray
 * and the icon animation.
 */
#include "components/CTrayIcon.h"

#include "components/TrayHint.h"
#include "platform/ExceptionDisplay.h"
#include "platform/RecordingUiServices.h"
#include "tests/ManualSteadyClock.h"
#include "tests/QtApplication.h"

#include <QMenu>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

QIcon Coloured(Qt::GlobalColor colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

// Each test gets a fresh application, clock and icon; SetUp gives the icon the clock, so its
// double-click timing follows clock.now, and wires every mouse handler to append to events.
class CTrayIconTest : public testing::Test {
 protected:
  void SetUp() override {
    tray.SetClock(clock);
    tray.SetOnDblClick([this](TCTrayIcon*) { events.push_back("double"); });
    tray.SetOnMouseDown([this](TCTrayIcon*, TMouseButton button, TShiftState shift, int, int) {
      events.push_back("down " + Name(button, shift));
    });
    tray.SetOnMouseUp([this](TCTrayIcon*, TMouseButton button, TShiftState shift, int, int) {
      events.push_back("up " + Name(button, shift));
    });
  }

  // Adds " (unflagged)" when shift lacks the button's own flag, so an expectation such as "down
  // left" also checks that the flag is set.
  static std::string Name(TMouseButton button, TShiftState shift) {
    std::string name = button == TMouseButton::mbLeft ? "left" : button == TMouseButton::mbRight ? "right" : "middle";
    const bool flagged = (button == TMouseButton::mbLeft && (shift & ssLeft)) ||
                         (button == TMouseButton::mbRight && (shift & ssRight)) ||
                         (button == TMouseButton::mbMiddle && (shift & ssMiddle));
    return flagged ? name : name + " (unflagged)";
  }

  // Half the double-click time keeps a second click inside the window; for example, a 500 ms time
  // gives 250 ms.
  std::chrono::milliseconds Half() const { return std::chrono::milliseconds(tray.DoubleClickTime() / 2); }

  testing_support::QtApplication app;
  testing_support::ManualSteadyClock clock;
  TCTrayIcon tray;
  std::vector<std::string> events;
};

TEST_F(CTrayIconTest, TwoClicksWithinTheDoubleClickTimeAreOneDoubleClick) {
  // The first Trigger reports the press at once as "down left"; the second, half a window later,
  // makes it a double click with no up or click between.
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  clock.now += Half();
  tray.TrayActivated(QSystemTrayIcon::Trigger);  // a tray that reports each click
  EXPECT_EQ(events, (std::vector<std::string>{"down left", "double"}));
  EXPECT_FALSE(tray.DoubleClickPending());

  events.clear();
  // After ten seconds any earlier window is over, so this case starts afresh and shows that a
  // DoubleClick reason ends the wait the same way as a second Trigger.
  clock.now += 10s;
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  clock.now += Half();
  tray.TrayActivated(QSystemTrayIcon::DoubleClick);  // a tray that reports the double click
  EXPECT_EQ(events, (std::vector<std::string>{"down left", "double"}));
}

TEST_F(CTrayIconTest, ASingleClickIsReportedWhenItsDoubleClickTimeIsOver) {
  bool clicked = false;
  tray.SetOnClick([&](TCTrayIcon*) { events.push_back("click"); clicked = true; });
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  EXPECT_EQ(events, (std::vector<std::string>{"down left"}));
  EXPECT_TRUE(tray.DoubleClickPending());
  // The timer's handler ends the wait: the held click comes out as click, then up left, and
  // nothing stays pending.
  tray.DoOnDblClickTimer();
  EXPECT_EQ(events, (std::vector<std::string>{"down left", "click", "up left"}));
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(tray.DoubleClickPending());
}

TEST_F(CTrayIconTest, AClickAfterTheDoubleClickTimeIsANewClickEvenBeforeTheTimerCameThrough) {
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  // Exactly the double-click time is already outside the window, so the old click ends with up
  // left before the timer has run, and the new press starts its own wait.
  clock.now += std::chrono::milliseconds(tray.DoubleClickTime());
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  EXPECT_EQ(events, (std::vector<std::string>{"down left", "up left", "down left"}));
  EXPECT_TRUE(tray.DoubleClickPending());
}

TEST_F(CTrayIconTest, RightAndMiddleClicksAreReportedAtOnce) {
  tray.TrayActivated(QSystemTrayIcon::Context);
  tray.TrayActivated(QSystemTrayIcon::MiddleClick);
  EXPECT_EQ(events, (std::vector<std::string>{"down right", "up right", "down middle", "up middle"}));
  EXPECT_FALSE(tray.DoubleClickPending());
}

TEST_F(CTrayIconTest, AHandlerThatThrowsIsShownAndTheIconGoesOn) {
  platform::RecordingUiServices ui;
  platform::ScopedUiServices installed(ui);
  // The up handler of the right click throws; the text is shown with a full stop added, and a
  // later left click still starts its wait.
  tray.SetOnMouseUp([](TCTrayIcon*, TMouseButton, TShiftState, int, int) { throw "Unknown error occur"; });
  tray.TrayActivated(QSystemTrayIcon::Context);
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].text, "Unknown error occur.");
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(tray.DoubleClickPending());
}

TEST_F(CTrayIconTest, TheMenuOpensOnTheChosenActionAndIsForgottenWhenItGoes) {
  auto menu = std::make_unique<QMenu>();
  menu->addAction("設定(&S)");
  tray.SetPopupMenu(menu.get());
  // With the menu set to open on a left double click, a right click must leave it closed.
  tray.SetPopupMenuOn(imLeftDoubleClick);
  tray.TrayActivated(QSystemTrayIcon::Context);
  EXPECT_FALSE(menu->isVisible());
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  tray.TrayActivated(QSystemTrayIcon::DoubleClick);
  EXPECT_TRUE(menu->isVisible());
  // Destroying the menu clears the icon's pointer to it, so the later double click finds no menu.
  menu.reset();
  EXPECT_EQ(tray.PopupMenu(), nullptr);
  tray.TrayActivated(QSystemTrayIcon::Trigger);
  tray.TrayActivated(QSystemTrayIcon::DoubleClick);  // no menu: nothing happens
}

TEST_F(CTrayIconTest, AHintOfSixtyFourBytesOrMoreLeavesTheOldOne) {
  tray.SetHint("Jubo Alert");
  EXPECT_EQ(tray.TrayIcon()->toolTip(), QStringLiteral("Jubo Alert"));

  std::string japanese;
  for (int i = 0; i < 31; ++i) japanese += "新";
  // Each 新 is three bytes in UTF-8, so 31 of them and "!" make 63 bytes and are taken, while 32 of
  // them make 64 bytes and are refused, leaving the 63-byte hint on the tooltip too.
  tray.SetHint(japanese + "!");  // 63 bytes
  EXPECT_EQ(tray.Hint(), japanese + "!");
  tray.SetHint(japanese + "新");  // 64 bytes
  EXPECT_EQ(tray.Hint(), japanese + "!");
  EXPECT_EQ(tray.TrayIcon()->toolTip(), QString::fromStdString(japanese + "!"));

  // An empty hint is taken and clears the tooltip.
  tray.SetHint("");
  EXPECT_EQ(tray.TrayIcon()->toolTip(), QString());
}

TEST_F(CTrayIconTest, ShowingTheIconNeverWaitsForATray) {
  tray.SetIcons({Coloured(Qt::red)});
  tray.Loaded();
  tray.SetVisible(true);  // offscreen: there is no tray
  EXPECT_FALSE(TCTrayIcon::TrayAvailable());
  EXPECT_TRUE(tray.Visible());
  // Hide returns true while the icon is shown and false once it is already hidden.
  EXPECT_TRUE(tray.Hide());
  tray.SetVisible(false);
  EXPECT_FALSE(tray.Hide());
}

TEST_F(CTrayIconTest, TheAnimationStepsThroughTheIconsInTurn) {
  const std::vector<QIcon> icons{Coloured(Qt::red), Coloured(Qt::green), Coloured(Qt::blue)};
  tray.SetIcons(icons);
  tray.SetAnimate(true);  // before Loaded: only stored
  tray.Loaded();
  EXPECT_TRUE(tray.Animate());
  // The index starts at 0 and steps by one, wrapping after the third icon, and the shown icon's
  // cache key matches at each step.
  std::vector<int> shown{tray.IconIndex()};
  for (int i = 0; i < 6; ++i) {
    tray.DoOnAnimate();
    shown.push_back(tray.IconIndex());
    EXPECT_EQ(tray.TrayIcon()->icon().cacheKey(), icons[static_cast<std::size_t>(tray.IconIndex())].cacheKey());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(CTrayIconTest, WithoutIconsThereIsNoAnimation) {
  tray.Loaded();
  // With no icons, asking to animate after Loaded leaves animation off.
  tray.SetAnimate(true);
  EXPECT_FALSE(tray.Animate());
}

}  // namespace
