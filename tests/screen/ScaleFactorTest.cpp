// The program on a 1024x768 screen scaled by QT_SCALE_FACTOR (1 to 2, as laptops are set),
// under openbox with the README's tray: it runs on for 20 s after its first check, and every
// window it opened by then (the instant window and the alert popup) lies inside the work
// area. Each factor is a test of its own, so that a parallel run takes them side by side.
#include "tests/TemporaryFolder.h"
#include "tests/screen/ProgramOnTheDesktop.h"
#include "tools/standin/DemoAccount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr testing_support::SiteAccount kAccount{"scale@example.com", "scaled-screen"};
constexpr auto kRunPastFirstCheck = 20s;

struct ScaleCase {
  const char* name;
  const char* factor;
};

class ScaleFactorTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleFactorTest, TheProgramRunsOnWithItsWindowsInsideTheWorkArea) {
  testing_support::Desktop desktop("1024x768", testing_support::Panel::Trayer);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(desktop.Ready()) << "openbox and trayer did not come up: " << desktop.State();

  standin::Site site;
  const std::string host = testing_support::StartSite(site, kAccount, [](standin::Model& model) {
    standin::SeedDemoAccount(model);  // the first check finds new items: the popup shows
  });
  testing_support::TemporaryFolder home;
  // New messages alert, as in the demo, instead of opening a window each (which leave the popup
  // no room at these scales: it would wait for them to close).
  testing_support::WriteSettings(home.Path(), kAccount, {{"EnablePopupReceiveMessage", false}});
  const auto errors = home.Path().parent_path() / (home.Path().filename().string() + ".log");
  testing_support::ProgramProcess program(home.Path(), testing_support::OnTheDesktop(desktop, host, GetParam().factor),
                                          errors);
  ASSERT_TRUE(program.Started());
  auto log = [&] {
    std::ostringstream text;
    text << std::ifstream(errors).rdbuf();
    std::filesystem::remove(errors);
    return text.str().substr(0, 4000);  // the start of a sanitizer's report says enough
  };

  const bool checked = testing_support::WaitFor([&] {
    if (!program.Running()) return true;
    for (const standin::Request& request : site.Requests()) {
      if (request.path == "/home.pl") return true;
    }
    return false;
  });
  ASSERT_TRUE(checked) << "no check within a minute";
  for (auto end = std::chrono::steady_clock::now() + kRunPastFirstCheck;
       std::chrono::steady_clock::now() < end && program.Running();) {
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(program.Running()) << "the program ended: " << log();

  // The windows it has open by now (none hides by itself), as the window manager framed them.
  const testing_support::Rect workArea = desktop.WorkArea();
  bool instantWindow = false;
  bool popup = false;
  for (const testing_support::ManagedWindow& window : desktop.WindowsOf(program.Pid())) {
    instantWindow = instantWindow || window.title.starts_with("Instant Jubo");
    popup = popup || window.title == "Jubo Alert";
    EXPECT_TRUE(workArea.Contains(window.frame))
        << window.title << " at " << window.frame.Text() << ", work area " << workArea.Text();
  }
  EXPECT_TRUE(instantWindow);
  EXPECT_TRUE(popup);
  program.Kill();
  log();
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaleFactorTest,
                         testing::Values(ScaleCase{"One", "1"}, ScaleCase{"OneAndAQuarter", "1.25"},
                                         ScaleCase{"OneAndAHalf", "1.5"}, ScaleCase{"OneAndThreeQuarters", "1.75"},
                                         ScaleCase{"Two", "2"}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

}  // namespace
