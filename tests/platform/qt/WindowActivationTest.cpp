// A window of the program's activated at the X server's present time, under a real window manager
// (openbox), also once another X client has destroyed the window the program tells that time by.
#include "platform/qt/WindowActivation.h"

#include "platform/qt/Xcb.h"
#include "tests/HelperProcess.h"
#include "tests/PumpUntil.h"
#include "tests/QtOwnThreads.h"
#include "tests/QtApplication.h"
#include "tests/WaitFor.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/OtherXClient.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Past its bound, a call that has not come back is ended from outside: the test fails rather than
// hold the run up.
class Watchdog {
 public:
  Watchdog(std::chrono::milliseconds bound, std::function<void()> end)
      : thread_([this, bound, end = std::move(end)] {
          std::unique_lock lock(mutex_);
          if (!changed_.wait_for(lock, bound, [this] { return back_; })) {
            expired_ = true;
            std::fprintf(stderr, "still waiting after %lld ms: ended from outside\n",
                         static_cast<long long>(bound.count()));
            end();
          }
        }) {}
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() { Back(); }

  // The call came back: true where it did so before the bound.
  bool Back() {
    {
      const std::lock_guard lock(mutex_);
      back_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
    return !expired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool back_ = false;
  std::atomic<bool> expired_{false};
  std::thread thread_;
};

class WindowActivationTest : public testing_support::OnXvfb, public testing::Test {
 protected:
  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    user.emplace(server.Display());
    ASSERT_TRUE(user->Connected());
    // The other program's window first: the window manager takes it in as it starts, and once it
    // has, it is ready for new windows (one that comes while it starts may never be taken in).
    OtherWindow();
    manager.emplace(std::vector<std::string>{"openbox"},
                    testing_support::HelperOptions{.set = {{"DISPLAY", server.Display()}}});
    ASSERT_TRUE(testing_support::WaitFor([&] { return Framed(OtherWindow()) && ManagerActivates(); }, 30s))
        << "openbox did not come up";
    application.emplace();
    window.emplace();
    window->setWindowTitle("program");
    window->setGeometry(40, 40, 160, 100);
    window->show();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return window->windowHandle()->isExposed(); }, 10s));
  }

  // A window of the other program's, which the window manager takes in.
  xcb_window_t OtherWindow() {
    if (other_ != XCB_NONE) return other_;
    xcb_connection_t* connection = user->Connection();
    other_ = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, other_, user->Root(), 0, 0, 100, 60, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection, other_);
    testing_support::RoundTrip(connection);
    return other_;
  }

  // Whether the window is in a frame of the window manager's, on the screen.
  bool Framed(xcb_window_t id) {
    xcb_connection_t* connection = user->Connection();
    const platform::XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    const platform::XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    return tree && tree->parent != tree->root && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  // Whether the window manager has said it takes activation requests.
  bool ManagerActivates() {
    xcb_connection_t* connection = user->Connection();
    return platform::ManagerSupports(connection, user->Root(), platform::InternAtom(connection, "_NET_ACTIVE_WINDOW"));
  }

  // The user's other program destroys the windows on the screen that carry the program's time
  // property: the program's clock. How many it destroyed.
  int DestroyTheClock() {
    xcb_connection_t* connection = user->Connection();
    const xcb_atom_t time = platform::InternAtom(connection, "_JUBO_ALERT_TIME");
    const platform::XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, user->Root()), nullptr));
    int destroyed = 0;
    for (int index = 0; tree && index < xcb_query_tree_children_length(tree.get()); ++index) {
      const xcb_window_t child = xcb_query_tree_children(tree.get())[index];
      const platform::XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, child, time, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
      if (!property || property->type == XCB_ATOM_NONE) continue;
      xcb_destroy_window(connection, child);
      ++destroyed;
    }
    testing_support::RoundTrip(connection);
    return destroyed;
  }

  // The window the window manager counts active (its _NET_ACTIVE_WINDOW on the root).
  xcb_window_t ManagersActive() {
    xcb_connection_t* connection = user->Connection();
    const platform::XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, user->Root(), platform::InternAtom(connection, "_NET_ACTIVE_WINDOW"),
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return property && xcb_get_property_value_length(property.get()) == 4
               ? *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()))
               : xcb_window_t{XCB_NONE};
  }

  // The user goes to the other program's window, then the program activates its window: the call
  // comes back within the bound (else the X server is stopped to end it), and the window has the
  // focus, as the X server, the window manager and the program have it. The window manager
  // serves an activation request after the focus has come (openbox then sets it at the server's
  // present time): once it counts the window active, it has served the request, which would
  // otherwise take the focus back from where the user goes next.
  testing::AssertionResult ActivatedFromTheOtherProgram(platform::WindowActivation& activation) {
    xcb_set_input_focus(user->Connection(), XCB_INPUT_FOCUS_PARENT, OtherWindow(), XCB_CURRENT_TIME);
    testing_support::RoundTrip(user->Connection());
    if (user->Focus() != OtherWindow()) return testing::AssertionFailure() << "the other program did not get the focus";
    if (!testing_support::WaitFor([&] { return ManagersActive() == OtherWindow(); }, 10s)) {
      return testing::AssertionFailure() << "the window manager did not count the other program's window active";
    }
    Watchdog watchdog(5s, [this] { server.Stop(); });
    activation.Activate(*window);
    if (!watchdog.Back()) return testing::AssertionFailure() << "the activation had not come back after 5 s";
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!testing_support::PumpUntil(
            [&] {
              return user->Focus() == id && ManagersActive() == id && QApplication::activeWindow() == &*window;
            },
            10s)) {
      return testing::AssertionFailure() << "the window did not get the focus";
    }
    return testing::AssertionSuccess();
  }

  std::optional<testing_support::OtherXClient> user;
  xcb_window_t other_ = XCB_NONE;
  std::optional<testing_support::HelperProcess> manager;
  std::optional<testing_support::QtApplication> application;
  std::optional<QWidget> window;
};

TEST_F(WindowActivationTest, AnotherClientDestroyingTheClockHoldsNoActivationUp) {
  platform::WindowActivation activation;
  ASSERT_TRUE(ActivatedFromTheOtherProgram(activation));
  ASSERT_EQ(DestroyTheClock(), 1);
  EXPECT_TRUE(ActivatedFromTheOtherProgram(activation));
  EXPECT_TRUE(ActivatedFromTheOtherProgram(activation));
}

}  // namespace
