// The popup finds its place again as a window of the program's closes while another X client holds
// the server (a server grab of 3 s), under a window manager (openbox): the GUI thread waits for the
// server no longer than about the program's bound, and once the server answers again, the popup is
// where it was (its place still clear) and the next alert's place is right.
#include "app/AlertWindow.h"
#include "components/WorkArea.h"
#include "platform/qt/WindowFrame.h"
#include "platform/qt/Xcb.h"
#include "tests/HelperProcess.h"
#include "tests/PumpUntil.h"
#include "tests/QtApplication.h"
#include "tests/QtOwnThreads.h"
#include "tests/WaitFor.h"
#include "tests/platform/qt/HeldServer.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/OtherXClient.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class PopupWhileTheServerIsHeld : public testing_support::OnXvfb, public testing::Test {
 protected:
  PopupWhileTheServerIsHeld() : OnXvfb("640x480x24") {}

  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    user.emplace(server.Display());
    ASSERT_TRUE(user->Connected());
    // Another program's window first: once the window manager has taken it in, it takes in new ones.
    user->ManagedWindow();
    manager.emplace(std::vector<std::string>{"openbox"},
                    testing_support::HelperOptions{.set = {{"DISPLAY", server.Display()}}});
    ASSERT_TRUE(testing_support::WaitFor([&] { return user->Framed(user->ManagedWindow()); }, 30s))
        << "openbox did not come up";
    application.emplace();
  }

  // The window is on the screen in the window manager's frame, as the program has it.
  bool Framed(const QWidget& window) {
    const std::optional<QRect> frame = platform::NativeFrame(window);
    return window.windowHandle()->isExposed() && user->Framed(static_cast<xcb_window_t>(window.winId())) && frame &&
           *frame == window.frameGeometry();
  }

  std::optional<testing_support::OtherXClient> user;
  std::optional<testing_support::HelperProcess> manager;
  std::optional<testing_support::QtApplication> application;
};

TEST_F(PopupWhileTheServerIsHeld, AWindowClosingHoldsTheGuiThreadOnlyAboutTheBound) {
  const QRect area = components::WorkAreaOf(*QGuiApplication::primaryScreen());
  // Windows of the program's: one over the work area's bottom right corner, which the popup steps
  // aside for, and one away from the bottom and the right edges.
  QWidget corner;
  corner.setGeometry(area.right() - 260, area.bottom() - 180, 240, 150);
  QWidget other;
  other.setGeometry(area.left() + 150, area.top() + 40, 160, 100);
  corner.show();
  other.show();
  ASSERT_TRUE(testing_support::PumpUntil([&] { return Framed(corner) && Framed(other); }, 10s));
  TForm_AlertWindow popup;
  popup.SetMessage("新着メッセージが1件あります。");
  popup.ShowTopmost();
  ASSERT_TRUE(testing_support::PumpUntil(
      [&] { return Framed(popup) && !popup.frameGeometry().intersects(corner.frameGeometry()); }, 10s))
      << "the popup did not step aside";
  const QRect aside = popup.frameGeometry();
  testing_support::RoundTrip(platform::QtXcbConnection());
  QCoreApplication::processEvents();

  std::chrono::steady_clock::duration longest{};
  {
    testing_support::HeldServer hold(*user, 3s);
    corner.hide();
    while (hold.Held()) {
      const auto start = std::chrono::steady_clock::now();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
  }
  // The bound is half a second; a loaded machine may add to it, never the grab's 3 s.
  EXPECT_LT(longest, 1500ms) << "the GUI thread was held "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
  EXPECT_TRUE(testing_support::PumpUntil(
      [&] { return popup.isVisible() && Framed(popup) && popup.frameGeometry() == aside; }, 10s))
      << "the popup is no longer where it was";
  popup.ShowTopmost();  // the next alert, now that the corner is clear
  EXPECT_TRUE(testing_support::PumpUntil(
      [&] { return Framed(popup) && popup.frameGeometry().bottomRight() == area.bottomRight(); }, 10s))
      << "the popup did not go to the corner";
}

}  // namespace
