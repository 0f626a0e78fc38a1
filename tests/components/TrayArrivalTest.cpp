#include "components/TrayArrival.h"

#include "platform/qt/Xcb.h"
#include "tests/ScopedVariable.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/platform/qt/XvfbServer.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

namespace {

struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// A tray's hold on the tray selection of the display's screen, by a client of its own.
class TrayOnTheScreen {
 public:
  explicit TrayOnTheScreen(const std::string& display) {
    int number = 0;
    connection_.reset(xcb_connect(display.c_str(), &number));
    const xcb_window_t window = xcb_generate_id(connection_.get());
    xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window,
                      platform::XcbScreen(connection_.get(), number)->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(number);
    xcb_set_selection_owner(connection_.get(), window, platform::InternAtom(connection_.get(), name), XCB_CURRENT_TIME);
    testing_support::RoundTrip(connection_.get());
  }

 private:
  std::unique_ptr<xcb_connection_t, Disconnect> connection_;
};

// The program started on the second screen of a display by -display, with no DISPLAY: the tray
// there is the one it sees.
TEST(TrayArrivalTest, TrayOfTheScreenTheProgramWasGivenByItsCommandLine) {
  testing_support::XvfbServer server("320x240x24", 2);
  if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string second = server.Display() + ".1";
  const TrayOnTheScreen tray(second);
  const testing_support::ScopedVariables variables({{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}});
  std::string name = "tests", option = "-display", display = second;
  int argc = 3;
  char* argv[] = {name.data(), option.data(), display.data(), nullptr};
  QApplication application(argc, argv);
  EXPECT_TRUE(TrayArrival::Present());
}

}  // namespace
