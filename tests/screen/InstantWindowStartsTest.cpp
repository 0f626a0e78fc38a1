// The instant window opens inside the work area on every start of the program, on a 1024x768
// screen at QT_SCALE_FACTOR 1.5 (where its least height is more than the room there) under
// openbox with the README's tray: five starts in a row with the tray there first, and five
// where the tray keeps its strip only once the window has appeared. Each set is a test of its
// own, so that a parallel run takes the two side by side.
#include "tests/TemporaryFolder.h"
#include "tests/screen/ProgramOnTheDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using testing_support::Desktop;
using testing_support::ManagedWindow;
using testing_support::PanelStart;

constexpr testing_support::SiteAccount kAccount{"starts@example.com", "instant-window"};
constexpr int kStarts = 5;

struct StartsCase {
  const char* name;
  PanelStart panel;
};

class InstantWindowStarts : public testing::TestWithParam<StartsCase> {};

TEST_P(InstantWindowStarts, EachStartOpensItInsideTheWorkArea) {
  Desktop desktop("1024x768", testing_support::Panel::Trayer, GetParam().panel);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(desktop.Ready()) << "openbox and trayer did not come up: " << desktop.State();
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
    testing_support::WaitFor(
        [&] {
          window = instantWindow();
          return window && desktop.WorkArea().Contains(window->frame);
        },
        20s);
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
                         testing::Values(StartsCase{"ThereFirst", PanelStart::First},
                                         StartsCase{"StartedOnceTheWindowShows", PanelStart::Later}),
                         [](const testing::TestParamInfo<StartsCase>& info) { return std::string(info.param.name); });

}  // namespace
