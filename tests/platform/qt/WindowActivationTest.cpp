// A window of the program's activated at the X server's present time, under a real window manager
// (openbox), also once another X client has destroyed the window the program tells that time by
// or killed the program's connection that tells it, and while another client holds the server.
#include "platform/qt/WindowActivation.h"

#include "platform/qt/FocusReturn.h"
#include "platform/qt/Xcb.h"
#include "tests/HelperProcess.h"
#include "tests/PumpUntil.h"
#include "tests/QtOwnThreads.h"
#include "tests/QtApplication.h"
#include "tests/WaitFor.h"
#include "tests/platform/qt/HeldServer.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/OtherXClient.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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
    ASSERT_TRUE(testing_support::WaitFor([&] { return user->Framed(OtherWindow()) && ManagerActivates(); }, 30s))
        << "openbox did not come up";
    application.emplace();
    window.emplace();
    window->setWindowTitle("program");
    window->setGeometry(40, 40, 160, 100);
    window->show();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return window->windowHandle()->isExposed(); }, 10s));
  }

  // A window of the other program's, which the window manager takes in.
  xcb_window_t OtherWindow() { return user->ManagedWindow(); }

  xcb_atom_t Atom(std::string_view name) { return platform::InternAtom(user->Connection(), name); }

  // The hints the window manager says it supports (its _NET_SUPPORTED).
  std::vector<xcb_atom_t> ManagersHints() {
    xcb_connection_t* connection = user->Connection();
    const platform::XcbReply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, user->Root(), Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!list || list->format != 32) return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    return {atoms, atoms + xcb_get_property_value_length(list.get()) / 4};
  }

  void SetManagersHints(const std::vector<xcb_atom_t>& hints) {
    xcb_change_property(user->Connection(), XCB_PROP_MODE_REPLACE, user->Root(), Atom("_NET_SUPPORTED"),
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(hints.size()), hints.data());
    testing_support::RoundTrip(user->Connection());
  }

  // Whether the window manager has said it takes activation requests.
  bool ManagerActivates() {
    const std::vector<xcb_atom_t> hints = ManagersHints();
    return std::find(hints.begin(), hints.end(), Atom("_NET_ACTIVE_WINDOW")) != hints.end();
  }

  // The windows on the screen that carry the program's time property: the program's clock.
  std::vector<xcb_window_t> Clocks() {
    xcb_connection_t* connection = user->Connection();
    const xcb_atom_t time = Atom("_JUBO_ALERT_TIME");
    const platform::XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, user->Root()), nullptr));
    std::vector<xcb_window_t> clocks;
    for (int index = 0; tree && index < xcb_query_tree_children_length(tree.get()); ++index) {
      const xcb_window_t child = xcb_query_tree_children(tree.get())[index];
      const platform::XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, child, time, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
      if (property && property->type != XCB_ATOM_NONE) clocks.push_back(child);
    }
    return clocks;
  }

  // The user's other program destroys the program's clock. How many it destroyed.
  int DestroyTheClock() {
    const std::vector<xcb_window_t> clocks = Clocks();
    for (const xcb_window_t clock : clocks) xcb_destroy_window(user->Connection(), clock);
    testing_support::RoundTrip(user->Connection());
    return static_cast<int>(clocks.size());
  }

  // How often the program has told the time by the clock since last asked (the user's program
  // watches the clock's changes).
  int TimesTold(xcb_window_t clock) {
    testing_support::RoundTrip(user->Connection());
    int told = 0;
    while (const platform::XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(user->Connection())}) {
      const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      told += (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notice->window == clock &&
              notice->atom == Atom("_JUBO_ALERT_TIME");
    }
    return told;
  }

  // The user's program sees the requests to the window manager from now on, as a pager does.
  void WatchRequests() {
    const std::uint32_t watched = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(user->Connection(), user->Root(), XCB_CW_EVENT_MASK, &watched);
    testing_support::RoundTrip(user->Connection());
  }

  // Whether a request to activate the window has come since last asked.
  bool ActivationRequested(xcb_window_t id) {
    const xcb_atom_t activeWindow = Atom("_NET_ACTIVE_WINDOW");
    bool requested = false;
    while (const platform::XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(user->Connection())}) {
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
      requested = requested || ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                message->type == activeWindow && message->window == id);
    }
    return requested;
  }

  // The window the window manager counts active (its _NET_ACTIVE_WINDOW on the root).
  xcb_window_t ManagersActive() {
    xcb_connection_t* connection = user->Connection();
    const platform::XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, user->Root(), Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return property && xcb_get_property_value_length(property.get()) == 4
               ? *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()))
               : xcb_window_t{XCB_NONE};
  }

  // The window has the focus, as the X server, the window manager and the program have it. The
  // window manager serves an activation request after the focus has come (openbox then sets it
  // at the server's present time): once it counts the window active, it has served the request,
  // which would otherwise take the focus back from where the user goes next.
  testing::AssertionResult Active(QWidget& widget) {
    const auto id = static_cast<xcb_window_t>(widget.winId());
    if (!testing_support::PumpUntil(
            [&] { return user->Focus() == id && ManagersActive() == id && QApplication::activeWindow() == &widget; },
            10s)) {
      return testing::AssertionFailure() << "the window did not get the focus";
    }
    return testing::AssertionSuccess();
  }

  // The user goes to the other program's window, as a click on its taskbar entry does: the
  // window manager serves that after every activation request it had before.
  testing::AssertionResult AtTheOtherProgram() {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = OtherWindow();
    request.type = Atom("_NET_ACTIVE_WINDOW");
    request.data.data32[0] = 2;  // from a pager or taskbar
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(user->Connection(), 0, user->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(user->Connection());
    if (!testing_support::PumpUntil([&] { return user->Focus() == OtherWindow() && ManagersActive() == OtherWindow(); },
                                    10s)) {
      return testing::AssertionFailure() << "the other program did not get the focus";
    }
    return testing::AssertionSuccess();
  }

  // The user goes to the other program's window, then the program activates its window: the call
  // comes back within the bound (else the X server is stopped to end it), and the window has the
  // focus.
  testing::AssertionResult ActivatedFromTheOtherProgram(platform::WindowActivation& activation) {
    if (testing::AssertionResult there = AtTheOtherProgram(); !there) return there;
    Watchdog watchdog(5s, [this] { server.Stop(); });
    activation.Activate(*window);
    if (!watchdog.Back()) return testing::AssertionFailure() << "the activation had not come back after 5 s";
    return Active(*window);
  }

  std::optional<testing_support::OtherXClient> user;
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

// Another client kills the program's own connection (as xkill does, by its clock): the next
// activation opens a new one and tells the time by a new clock.
TEST_F(WindowActivationTest, AConnectionKilledByAnotherClientIsOpenedAgain) {
  platform::WindowActivation activation;
  ASSERT_TRUE(ActivatedFromTheOtherProgram(activation));
  const std::vector<xcb_window_t> clocks = Clocks();
  ASSERT_EQ(clocks.size(), 1U);
  xcb_kill_client(user->Connection(), clocks.front());
  testing_support::RoundTrip(user->Connection());
  ASSERT_TRUE(Clocks().empty()) << "the server kept the killed connection's window";
  EXPECT_TRUE(ActivatedFromTheOtherProgram(activation));
  EXPECT_EQ(Clocks().size(), 1U) << "the activation did not tell the time on a new connection";
}

// The window manager's list of hints drops activation requests, then has them again (as when one
// window manager replaces another, or starts after the program): the next activation follows it,
// and tells the time only where the request is taken.
TEST_F(WindowActivationTest, AnActivationFollowsTheWindowManagersHints) {
  platform::WindowActivation activation;
  ASSERT_TRUE(ActivatedFromTheOtherProgram(activation));
  const std::vector<xcb_window_t> clocks = Clocks();
  ASSERT_EQ(clocks.size(), 1U);
  const std::uint32_t watched = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(user->Connection(), clocks.front(), XCB_CW_EVENT_MASK, &watched);
  const std::vector<xcb_atom_t> hints = ManagersHints();
  std::vector<xcb_atom_t> without = hints;
  std::erase(without, Atom("_NET_ACTIVE_WINDOW"));
  ASSERT_LT(without.size(), hints.size());

  SetManagersHints(without);
  ASSERT_TRUE(AtTheOtherProgram());
  activation.Activate(*window);  // through Qt's activation: where the focus goes then is Qt's business
  EXPECT_EQ(TimesTold(clocks.front()), 0);
  SetManagersHints(hints);
  EXPECT_TRUE(ActivatedFromTheOtherProgram(activation));
  EXPECT_EQ(TimesTold(clocks.front()), 1);
}

// Another client holds the X server (a server grab) while a dialog of the program's goes: the
// program waits for the server no longer than its bound, so it is back while the grab still
// holds, and once the server is free again, the window the dialog came from has the focus.
TEST_F(WindowActivationTest, AServerHeldByAnotherClientHoldsNoHandBackUp) {
  platform::FocusReturn focusReturn;
  platform::WindowActivation activation;
  ASSERT_TRUE(ActivatedFromTheOtherProgram(activation));
  QDialog dialog(&*window);
  dialog.setGeometry(60, 60, 100, 60);
  auto opened = [&] {
    dialog.show();
    dialog.activateWindow();
    return Active(dialog);
  };
  // A hand-back while the server answers, then one while another client holds it.
  ASSERT_TRUE(opened());
  dialog.hide();
  ASSERT_TRUE(Active(*window));
  ASSERT_TRUE(opened());
  const auto id = static_cast<xcb_window_t>(window->winId());
  WatchRequests();

  {
    testing_support::HeldServer hold(*user, 3s);
    dialog.hide();
    EXPECT_TRUE(hold.Held()) << "the program was held until the server was free again";
  }
  // Not the window manager's own choice when the dialog went: the program's request.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return ActivationRequested(id); }, 10s))
      << "the window was not activated once the server was free again";
  EXPECT_TRUE(Active(*window));
}

}  // namespace
