// The program started on a display's second screen by -display, with no DISPLAY: its windows are
// on that screen, and so are its global hot key and the measures of its windows.
#include "platform/qt/GlobalHotKey.h"
#include "platform/qt/VirtualKeys.h"
#include "platform/qt/WindowFrame.h"
#include "platform/qt/Xcb.h"
#include "tests/ApplicationArguments.h"
#include "tests/PumpUntil.h"
#include "tests/QtOwnThreads.h"
#include "tests/ScopedVariable.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/platform/qt/XvfbServer.h"

#include <QApplication>
#include <QRect>
#include <QWidget>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The program is pointed at the second screen only by Qt's -display argument, with DISPLAY unset.
class OnTheSecondScreen : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    // The ".1" suffix picks screen 1 of the server's display.
    const std::string display = server.Display() + ".1";
    // The environment is set before the application is made, so Qt starts on xcb with no DISPLAY
    // and no scale factor.
    variables.emplace(testing_support::Variables{{"QT_QPA_PLATFORM", "xcb"},
                                                 {"DISPLAY", std::nullopt},
                                                 {"QT_SCALE_FACTOR", std::nullopt},
                                                 {testing_support::kQtArgumentsVariable, "-display " + display}});
    arguments.emplace("test_platform");
    application.emplace(arguments->Count(), arguments->Values());
    // Screen 1 must exist on Qt's own connection; its root puts the other client on that same
    // screen.
    const xcb_screen_t* second = platform::XcbScreen(platform::QtXcbConnection(), 1);
    ASSERT_NE(second, nullptr);
    user.emplace(server.Display(), second->root);
    ASSERT_TRUE(user->Connected());
  }

  // Declared first, so it is destroyed last: the user client, the application and then the
  // environment are all gone before the server stops.
  testing_support::XvfbServer server{"320x240x24", 2};
  std::optional<testing_support::ScopedVariables> variables;
  std::optional<testing_support::ApplicationArguments> arguments;
  std::optional<QApplication> application;
  std::optional<testing_support::OtherXClient> user;  // another program, on the second screen
};

TEST_F(OnTheSecondScreen, TheHotKeyIsHeldAndHeardThere) {
  // Made with no connection given, it uses Qt's connection, which here is to the second screen.
  platform::GlobalHotKey hotKey;
  std::vector<int> heard;
  hotKey.SetOnHotKey([&](int id) { heard.push_back(id); });
  ASSERT_TRUE(hotKey.Register(7, 0x4A | platform::kHotKeyCtrl | platform::kHotKeyAlt));
  // The other client cannot grab Ctrl+Alt+J on that screen, so the program holds it there.
  EXPECT_FALSE(user->CanGrab(platform::QtXcbConnection(), XK_j, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
  // The focus goes to another client's window, so the press reaches the program only through its
  // grab.
  user->TakeFocus();  // the user works in another program's window there
  user->Press({XK_Control_L, XK_Alt_L, XK_j});
  // Pumping Qt's event loop lets the program's connection read the key event and run the posted
  // handler.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return !heard.empty(); }, 10s));
  EXPECT_EQ(heard, std::vector<int>{7});
}

TEST_F(OnTheSecondScreen, AWindowIsMeasuredThere) {
  QWidget window;
  window.setGeometry(40, 50, 120, 80);
  window.show();
  std::optional<QRect> frame;
  // NativeFrame gives nothing until the window can be measured, so it is polled while Qt runs.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return (frame = platform::NativeFrame(window)).has_value(); }, 10s));
  const QRect expected(40, 50, 120, 80);  // no window manager: no frame
  EXPECT_EQ(frame, expected) << "measured at " << frame.value_or(QRect()).x() << "," << frame.value_or(QRect()).y();
}

}  // namespace
