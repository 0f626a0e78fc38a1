// The tray menu's "juboを開く(&T)" on a desktop whose handler finds no browser, as a person meets
// it: the README's tray (trayer) and openbox on an X server of the test's own, a right click on
// the program's icon, then the menu's keys. The handler is the machine's own xdg-open (a copy,
// with nothing for it to find: no desktop's default application, BROWSER naming none) where it
// is installed, else one of the test's own that ends as xdg-open ends there (status 3). Whatever
// browsers the machine has, none is reached.
#include "app/AlertWindow.h"
#include "app/TrayMenu.h"
#include "components/CTrayIcon.h"
#include "platform/qt/BrowserLauncher.h"
#include "platform/qt/ProcessBrowserLauncher.h"
#include "platform/qt/RecordingBrowser.h"
#include "tests/QtOwnThreads.h"
#include "tests/ScopedVariable.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/screen/Desktop.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <X11/keysym.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The desktop comes before the application, which the program fixture makes: Qt settles the kind
// of tray when the program makes its icon, and the platform when the application starts.
class OnTheTrayersDesktop {
 protected:
  testing_support::Desktop desktop{"1024x768", testing_support::Panel::Trayer};
  testing_support::ScopedVariable platformVariable{"QT_QPA_PLATFORM", "xcb"};
  testing_support::ScopedVariable display{"DISPLAY", desktop.Display().c_str()};
  testing_support::ScopedVariable scale{"QT_SCALE_FACTOR", nullptr};
};

class TrayMenuWithoutABrowser : public OnTheTrayersDesktop, public testsupport::AlertProgramTest {
 protected:
  void SetUp() override {
    if (!desktop.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    ASSERT_TRUE(desktop.Ready()) << desktop.State();
    AlertProgramTest::SetUp();
    // The desktop's handler, first on the PATH; what it could ask for a browser finds none.
    const std::filesystem::path bin = userHome / "bin";
    std::filesystem::create_directories(bin);
    if (std::filesystem::exists("/usr/bin/xdg-open")) {
      std::filesystem::copy_file("/usr/bin/xdg-open", bin / "xdg-open");
    } else {
      testing_support::WriteText(bin / "xdg-open", "#!/bin/sh\n"
                                                   "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                                   "exit 3\n");
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(userHome / "none");
    const std::string none = (userHome / "none").string();
    variables_.emplace_back(std::make_unique<testing_support::ScopedVariable>(
        "PATH", (bin.string() + ":/usr/bin:/bin").c_str()));
    variables_.emplace_back(
        std::make_unique<testing_support::ScopedVariable>("BROWSER", (userHome / "no-browser").c_str()));
    variables_.emplace_back(std::make_unique<testing_support::ScopedVariable>("XDG_DATA_DIRS", none.c_str()));
    variables_.emplace_back(std::make_unique<testing_support::ScopedVariable>("XDG_CONFIG_DIRS", none.c_str()));
    for (const char* name : {"DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY"}) {
      variables_.emplace_back(std::make_unique<testing_support::ScopedVariable>(name, nullptr));
    }
  }
  void TearDown() override {
    if (!desktop.Available()) return;
    AlertProgramTest::TearDown();
    variables_.clear();
  }

 private:
  std::vector<std::unique_ptr<testing_support::ScopedVariable>> variables_;
};

TEST_F(TrayMenuWithoutABrowser, TheTopPageItemLeavesTheAlertAndThePopupSaysNoBrowserStarted) {
  WriteAccountSettings("EnableLoggingFootprint=0\n");
  AddFriendDiary(1101, "旅行");
  StartQuietly();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_TRUE(RunCheck());
  ASSERT_TRUE(AlertPending());
  ASSERT_TRUE(PopupShown());
  // The real launch. A handler still running after a few seconds counts as a browser started;
  // a busy machine can start this one as late, so it has an hour here.
  platform::ProcessBrowserLauncher launcher(std::chrono::hours(1));
  const platform::ScopedBrowserLauncher real(launcher);

  // A right click on the icon where the tray shows it opens the menu, which takes the keyboard;
  // "M" opens the service's pages, "T" the top page.
  const QSystemTrayIcon* icon = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] { return (icon = Form_Alert->TrayIcon().TrayIcon()) && icon->geometry().width() > 0; },
      std::chrono::seconds(60)))
      << "no icon in the tray";
  testing_support::OtherXClient user(desktop.Display());
  ASSERT_TRUE(user.Connected());
  user.Click(3, icon->geometry().center().x(), icon->geometry().center().y());
  ASSERT_TRUE(PumpUntil([&] { return Form_Alert->TrayMenu().isVisible() && user.KeyboardHeldElsewhere(); }))
      << "no menu took the keyboard";
  std::vector<std::string> chosen;  // what the menu's keys chose, for a failure's message
  const QObject listening;
  QObject::connect(&Form_Alert->TrayMenu(), &QMenu::triggered, &listening,
                   [&chosen](QAction* action) { chosen.push_back(action->text().toStdString()); });
  user.Press({XK_m});
  ASSERT_TRUE(PumpUntil([] { return Form_Alert->TrayMenu().PM_OpenJubo->isVisible(); }));
  user.Press({XK_t});

  // The handler has ended with its status: the alert stays, and the popup says so.
  ASSERT_TRUE(PumpUntil([&] { return !ConsoleLinesWith("xdg-open が終了コード 3 で終わり").empty(); },
                        std::chrono::seconds(60)))
      << "chosen: " << Lines(chosen) << "console:\n" << Lines(ConsoleLines());
  EXPECT_TRUE(AlertPending());
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(PopupSaysNoBrowser());
}

}  // namespace
