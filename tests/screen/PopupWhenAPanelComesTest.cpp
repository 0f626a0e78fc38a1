// The alert popup shown before a panel started moves out from under the panel once it has come:
// the program runs on a 1024x768 screen under openbox or xfwm4 with no panel, its first check
// alerts and the popup shows at the bottom right corner of the screen; then a tint2 panel starts
// along the bottom and keeps its strip. The panel has no tray: a tray icon made as a tray comes
// would bring a window of the program's with it, which has the popup look for its place anyway
// (as Xfce's panel, which takes the icon over the session bus, does not). Once the work area
// has shrunk and the window manager has caught up, the popup sits at the new work area's bottom
// right corner, clear of the panel.
#include "tests/TemporaryFolder.h"
#include "tests/screen/ProgramOnTheDesktop.h"
#include "tools/standin/DemoAccount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using testing_support::ManagedWindow;
using testing_support::Rect;
using testing_support::WindowManager;

constexpr testing_support::SiteAccount kAccount{"panel@example.com", "panel-comes-later"};

// At the work area's bottom right corner, as the popup shows.
bool AtTheCorner(const Rect& frame, const Rect& area) {
  return area.Contains(frame) && frame.x + frame.width == area.x + area.width &&
         frame.y + frame.height == area.y + area.height;
}

class PopupWhenAPanelComes : public testing::TestWithParam<WindowManager> {};

TEST_P(PopupWhenAPanelComes, ThePopupMovesToTheCornerOfTheWorkAreaLeft) {
  testing_support::Desktop desktop("1024x768", testing_support::Panel::Tint2Taskbar, testing_support::PanelStart::Later,
                                   GetParam());
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb or Xfce's settings daemon is not installed";
  ASSERT_TRUE(desktop.Ready()) << "the window manager did not come up: " << desktop.State();
  standin::Site site;
  const std::string host = testing_support::StartSite(site, kAccount, [](standin::Model& model) {
    standin::SeedDemoAccount(model);  // the first check finds new items: the popup shows
  });
  testing_support::TemporaryFolder home;
  // The popup alone in the corner: new messages alert instead of opening windows, and the
  // instant window stays closed.
  testing_support::WriteSettings(home.Path(), kAccount,
                                 {{"EnablePopupReceiveMessage", false}, {"EnableOpenInstantJuboWithRun", false}});
  testing_support::ProgramProcess program(home.Path(), testing_support::OnTheDesktop(desktop, host, "1"));
  ASSERT_TRUE(program.Started());
  std::optional<ManagedWindow> popup;
  auto popupAtTheCorner = [&] {
    popup.reset();
    for (ManagedWindow& window : desktop.WindowsOf(program.Pid())) {
      if (window.title == "Jubo Alert") popup = window;
    }
    return popup && AtTheCorner(popup->frame, desktop.WorkArea());
  };
  ASSERT_TRUE(testing_support::WaitFor([&] { return popupAtTheCorner() || !program.Running(); }));
  ASSERT_TRUE(program.Running());
  const Rect before = popup->frame;
  ASSERT_EQ(before.y + before.height, desktop.Screen().height) << "the popup at " << before.Text();

  ASSERT_TRUE(desktop.StartPanel()) << desktop.State();
  const Rect area = desktop.WorkArea();
  ASSERT_LT(area.height, desktop.Screen().height) << "the panel keeps no strip at the bottom";
  testing_support::WaitFor(
      [&] { return popupAtTheCorner() && desktop.WindowManagerCaughtUp() && popupAtTheCorner(); }, 30s);
  ASSERT_TRUE(popup) << "the popup has gone";
  EXPECT_TRUE(AtTheCorner(popup->frame, area))
      << "the popup at " << popup->frame.Text() << ", work area " << area.Text() << ", before " << before.Text();
}

INSTANTIATE_TEST_SUITE_P(Tint2, PopupWhenAPanelComes, testing::Values(WindowManager::Openbox, WindowManager::Xfwm4),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return std::string(testing_support::Name(info.param));
                         });

}  // namespace
