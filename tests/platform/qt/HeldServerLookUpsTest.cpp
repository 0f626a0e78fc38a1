// The look-ups at the X server that the GUI thread makes for a window's frame and the pointer,
// while another client holds the server (a server grab of 3 s): each is back within about the
// program's bound, and answers right once the server is free again.
#include "platform/qt/WindowFrame.h"
#include "platform/qt/Xcb.h"
#include "tests/PumpUntil.h"
#include "tests/QtApplication.h"
#include "tests/QtOwnThreads.h"
#include "tests/platform/qt/HeldServer.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/OtherXClient.h"

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The frame the user's window manager (here: the other client) says it drew around the window:
// left, right, top, bottom.
constexpr std::uint32_t kExtents[] = {1, 2, 3, 4};

// What the program has on the screen, and the other client.
struct Scene {
  QWidget& window;  // shown
  testing_support::OtherXClient& user;
  std::optional<platform::FrameChangeWatch> watch;
  std::vector<platform::FrameChange> told;
};

xcb_atom_t UsersAtom(Scene& scene, std::string_view name) {
  return platform::InternAtom(scene.user.Connection(), name);
}

void SetExtents(Scene& scene, const std::uint32_t (&sides)[4]) {
  xcb_change_property(scene.user.Connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(scene.window.winId()),
                      UsersAtom(scene, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, sides);
  testing_support::RoundTrip(scene.user.Connection());
}

testing::AssertionResult Is(bool right, const char* what) {
  return right ? testing::AssertionSuccess() : testing::AssertionFailure() << what;
}

struct LookUp {
  const char* name;
  std::function<void(Scene&)> before;  // while the server answers: what the program did before
  std::function<void(Scene&)> look;    // while another client holds the server
  std::function<testing::AssertionResult(Scene&)> right;  // once the server is free again
};

void PrintTo(const LookUp& lookUp, std::ostream* out) { *out << lookUp.name; }

const LookUp kLookUps[] = {
    {"NativeFrame", [](Scene& s) { platform::NativeFrame(s.window); },
     [](Scene& s) { platform::NativeFrame(s.window); },
     [](Scene& s) {
       return Is(platform::NativeFrame(s.window) == QRect(40 - 1, 50 - 3, 120 + 1 + 2, 80 + 3 + 4),
                 "not the frame as the X server has it");
     }},
    {"FrameMargins", [](Scene& s) { platform::FrameMargins(s.window); },
     [](Scene& s) { platform::FrameMargins(s.window); },
     [](Scene& s) {
       return Is(platform::FrameMargins(s.window) == QMargins(1, 3, 2, 4), "not the frame the window manager set");
     }},
    {"PointerButtonDown",
     [](Scene& s) {
       // The user holds the left button down away from the program's window.
       s.user.Move(300, 220);
       xcb_test_fake_input(s.user.Connection(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
       testing_support::RoundTrip(s.user.Connection());
       platform::PointerButtonDown();
     },
     [](Scene&) { platform::PointerButtonDown(); },
     [](Scene& s) {
       const bool down = platform::PointerButtonDown();
       xcb_test_fake_input(s.user.Connection(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
       testing_support::RoundTrip(s.user.Connection());
       return Is(down, "the button held down was not seen");
     }},
    // Made while the server is held (the program's first window shown then), the watch still
    // tells of a frame that the window manager sets once it answers again.
    {"FrameChangeWatch", [](Scene&) {},
     [](Scene& s) { s.watch.emplace(s.window, [&s](platform::FrameChange change) { s.told.push_back(change); }); },
     [](Scene& s) {
       testing_support::RoundTrip(platform::QtXcbConnection());  // what the program asked meanwhile is answered
       SetExtents(s, {2, 2, 2, 2});
       return Is(testing_support::PumpUntil(
                     [&] {
                       return std::find(s.told.begin(), s.told.end(), platform::FrameChange::FrameSet) != s.told.end();
                     },
                     10s),
                 "the frame set was not told");
     }},
};

class HeldServerLookUps : public testing_support::OnXvfb, public testing::TestWithParam<LookUp> {
 protected:
  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    user.emplace(server.Display());
    ASSERT_TRUE(user->Connected());
    application.emplace();
    window.emplace();
    window->setGeometry(40, 50, 120, 80);
    window->show();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return window->windowHandle()->isExposed(); }, 10s));
    scene.emplace(*window, *user);
    SetExtents(*scene, kExtents);
  }

  std::optional<testing_support::OtherXClient> user;
  std::optional<testing_support::QtApplication> application;
  std::optional<QWidget> window;
  std::optional<Scene> scene;
};

TEST_P(HeldServerLookUps, BackWithinTheBoundAndRightOnceTheServerAnswers) {
  const LookUp& lookUp = GetParam();
  lookUp.before(*scene);
  std::chrono::steady_clock::duration held{};
  {
    testing_support::HeldServer hold(*user, 3s);
    const auto start = std::chrono::steady_clock::now();
    lookUp.look(*scene);
    held = std::chrono::steady_clock::now() - start;
  }
  // The bound is half a second; a loaded machine may add to it, never the grab's 3 s.
  EXPECT_LT(held, 1500ms) << "the GUI thread was held "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(held).count() << " ms";
  EXPECT_TRUE(lookUp.right(*scene));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldServerLookUps, testing::ValuesIn(kLookUps),
                         [](const testing::TestParamInfo<LookUp>& info) { return std::string(info.param.name); });

}  // namespace
