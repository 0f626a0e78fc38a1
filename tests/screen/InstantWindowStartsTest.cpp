// The instant window opens inside the work area on every start of the program, on a 1024x768
// screen at QT_SCALE_FACTOR 1.5 (where its least height is more than the room there) under
// openbox with the README's tray: five starts in a row with the tray there first, and five
// where the tray keeps its strip only once the window has appeared; and, with the tray there
// first, five under openbox and five under xfwm4 where the window manager answers late, as on a
// busy machine (LaggingDisplay.h), so that the program sees each of its answers one step at a
// time, long after it asked. The window counts as opened inside once the window manager has
// caught up with all that was asked of it and the window is still inside. Each set is a test of
// its own, so that a parallel run takes them side by side.
#include "tests/TemporaryFolder.h"
#include "tests/screen/ProgramOnTheDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using testing_support::Answers;
using testing_support::Desktop;
using testing_support::ManagedWindow;
using testing_support::PanelStart;
using testing_support::WindowManager;

constexpr testing_support::SiteAccount kAccount{"starts@example.com", "instant-window"};
constexpr int kStarts = 5;

struct StartsCase {
  const char* name;
  PanelStart panel;
  WindowManager manager;
  Answers answers;
};

class InstantWindowStarts : public testing::TestWithParam<StartsCase> {};

TEST_P(InstantWindowStarts, EachStartOpensItInsideTheWorkArea) {
  Desktop desktop("1024x768", testing_support::Panel::Trayer, GetParam().panel, GetParam().manager,
                  GetParam().answers);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb or Xfce's settings daemon is not installed";
  ASSERT_TRUE(desktop.Ready()) << "the window manager and trayer did not come up: " << desktop.State();
  standin::Site site;
  const std::string host = testing_support::StartSite(site, kAccount);

  for (int start = 1; start <= kStarts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    testing_support::TemporaryFolder home;
    testing_support::WriteSettings(home.Path(), kAccount);
    testing_support::ProgramProcess program(home.Path(), testing_support::OnTheDesktop(desktop, host, "1.5"));
    ASSERT_TRUE(program.Started());
    auto instantWindow = [&]() -> std::optional<ManagedWindow> {
      for (ManagedWindow& window : desktop.WindowsOf(program.Pid())) {
        if (window.title.starts_with("Instant Jubo")) return window;
      }
      return std::nullopt;
    };
    ASSERT_TRUE(testing_support::WaitFor([&] { return instantWindow() || !program.Running(); }));
    ASSERT_TRUE(program.Running());
    if (GetParam().panel == PanelStart::Later) {
      ASSERT_TRUE(desktop.StartPanel()) << desktop.State();
    }

    // The window gets there at once; the bound only keeps a failing start from waiting long.
    std::optional<ManagedWindow> window;
    auto inside = [&] {
      window = instantWindow();
      return window && desktop.WorkArea().Contains(window->frame);
    };
    testing_support::WaitFor([&] { return inside() && desktop.WindowManagerCaughtUp() && inside(); }, 30s);
    ASSERT_TRUE(window);
    EXPECT_TRUE(desktop.WorkArea().Contains(window->frame))
        << "instant window at " << window->frame.Text() << ", work area " << desktop.WorkArea().Text();

    program.Kill();
    if (GetParam().panel == PanelStart::Later) {
      ASSERT_TRUE(desktop.StopPanel()) << desktop.State();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tray, InstantWindowStarts,
                         testing::Values(StartsCase{"ThereFirst", PanelStart::First, WindowManager::Openbox,
                                                    Answers::AtOnce},
                                         StartsCase{"StartedOnceTheWindowShows", PanelStart::Later,
                                                    WindowManager::Openbox, Answers::AtOnce},
                                         StartsCase{"ThereFirstOpenboxAnswersLate", PanelStart::First,
                                                    WindowManager::Openbox, Answers::Late},
                                         StartsCase{"ThereFirstXfwm4AnswersLate", PanelStart::First, WindowManager::Xfwm4,
                                                    Answers::Late}),
                         [](const testing::TestParamInfo<StartsCase>& info) { return std::string(info.param.name); });

}  // namespace
