// Every window the program opens, on a real desktop (Xvfb, openbox, and the README's tray or
// a tint2 panel) at 1024x768 and 1600x1000: inside the work area, every control whole, and
// in the taskbar only where it belongs (the popup and the instant window are tool windows
// of a tray program). The test starts this test program again on the desktop, where it opens
// the windows one after another; a screenshot of each goes to the build's screen-output/
// folder.
#include "app/AlertWindow.h"
#include "platform/qt/QtUiServices.h"
#include "state/ConsoleUnit.h"
#include "tests/app/ProgramFixture.h"
#include "tests/screen/Desktop.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr const char* kShotFolderVariable = "JUBO_WINDOW_SHOT_DIR";

// What xprop says of the window's state.
std::string StateOf(const QWidget& window) {
  const std::string command = "xprop -id " + std::to_string(window.winId()) + " _NET_WM_STATE 2>&1";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) text += buffer.data();
    ::pclose(pipe);
  }
  return text;
}

// The controls of the window that do not show whole: reaching past the window's edge, or a
// line of their text taller than they are. What lies in a scrolled area is left out.
std::vector<std::string> CutControls(QWidget& window) {
  std::vector<std::string> cut;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (child->isWindow() || !child->isVisibleTo(&window)) continue;
    bool scrolled = false;
    for (QWidget* up = child->parentWidget(); up && up != &window; up = up->parentWidget()) {
      scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(up);
    }
    if (scrolled) continue;
    const QRect place(child->mapTo(&window, QPoint()), child->size());
    std::string text;
    int room = child->height();
    if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap()) {
      text = label->text().toStdString();
      room = label->contentsRect().height();
    } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
      text = button->text().toStdString();
    } else if (qobject_cast<QLineEdit*>(child)) {
      text = "(edit)";
    }
    const std::string name = child->objectName().toStdString() + " " + child->metaObject()->className() + " \"" +
                             text + "\"";
    if (!window.rect().contains(place)) cut.push_back(name + " past the window's edge");
    if (!text.empty() && room < child->fontMetrics().height()) {
      cut.push_back(name + ": " + std::to_string(room) + " pixels for a line of " +
                    std::to_string(child->fontMetrics().height()));
    }
  }
  return cut;
}

class WindowsOnTheDesktopChild : public testsupport::ProgramTest {
 protected:
  struct Opening {
    const char* name;
    std::function<QWidget*()> open;
    bool ownTask;
  };

  static QWidget* Triggered(QAction* item, const std::function<QWidget*()>& window) {
    item->trigger();
    return window();
  }
  static QWidget* VisibleBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) return widget;
    }
    return nullptr;
  }

  platform::QtUiServices boxes;
  platform::ScopedUiServices installedBoxes{boxes};
};

TEST_F(WindowsOnTheDesktopChild, EachWindowOpensInsideTheWorkAreaWhole) {
  const char* shots = std::getenv(kShotFolderVariable);
  if (!shots) GTEST_SKIP() << "started by WindowsOnTheDesktop";
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  WriteAccountSettings();
  StartProgram();
  const Opening openings[] = {
      {"instant-window", [] { return Triggered(Form_Alert->TrayMenu().PM_OCInstantJubo, [] { return Form_Info; }); },
       false},
      {"alert-popup",
       [] {
         Form_AlertWindow->SetMessage("新着メッセージ(2) 新着コメント(1) があります！");
         Form_AlertWindow->ShowAlert();
         return Form_AlertWindow;
       },
       false},
      {"console", [] { return Triggered(Form_Alert->TrayMenu().PM_Console, [] { return Form_Console; }); }, true},
      {"settings-dialog", [] { return Triggered(Form_Alert->TrayMenu().PM_Setting, [] { return Form_Setting; }); },
       true},
      {"message-window",
       [] { return Triggered(Form_Alert->TrayMenu().PM_SendMessage, [] { return OpenChildForms.back(); }); }, true},
      {"diary-editor",
       [] { return Triggered(Form_Alert->TrayMenu().PM_WriteDiary, [] { return OpenChildForms.back(); }); }, true},
      {"log-browser",
       [] { return Triggered(Form_Alert->TrayMenu().PM_OpenCloseLogBrowser, [] { return Form_LogBrowser; }); }, true},
      {"about-box", [] { return Triggered(Form_Alert->TrayMenu().PM_About, &VisibleBox); }, true},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.name);
    QWidget* window = opening.open();
    ASSERT_TRUE(window);
    const QRect workArea = window->screen()->availableGeometry();
    // Shown, framed by the window manager (the popup has no frame) and settled inside the
    // work area; a window that never gets there is looked at where it stays.
    PumpUntil(
        [&] {
          const bool framed = window->frameGeometry() != window->geometry() ||
                              window->windowFlags().testFlag(Qt::FramelessWindowHint);
          return window->isVisible() && window->windowHandle()->isExposed() && framed &&
                 workArea.contains(window->frameGeometry());
        },
        std::chrono::seconds(10));
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(workArea.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " in " << workArea.x() << "," << workArea.y() << " "
                                          << workArea.width() << "x" << workArea.height();
    for (const std::string& control : CutControls(*window)) ADD_FAILURE() << control;
    const std::string state = StateOf(*window);
    EXPECT_EQ(state.find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos, opening.ownTask) << state;
    EXPECT_EQ(state.find("_NET_WM_STATE_SKIP_PAGER") == std::string::npos, opening.ownTask) << state;
    const QPixmap pixels =
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(pixels.save(QString::fromStdString(std::string(shots) + "/" + opening.name + ".png"), "PNG"));
    window->hide();
    PumpEvents();
  }
}

struct DesktopCase {
  const char* name;
  const char* size;
  testing_support::Panel panel;
};

class WindowsOnTheDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(WindowsOnTheDesktop, EachWindowOpensInsideTheWorkAreaWhole) {
  testing_support::Desktop desktop(GetParam().size, GetParam().panel);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(desktop.Ready()) << "openbox and the panel did not come up: " << desktop.State();
  const std::filesystem::path shots = std::filesystem::path(JUBO_SCREEN_OUTPUT_DIR) / GetParam().name;
  std::filesystem::create_directories(shots);
  testing_support::HelperProcess child(
      testing_support::HelperProcess::ThisTestProgram("WindowsOnTheDesktopChild.*"),
      {.set = {{"DISPLAY", desktop.Display()}, {"QT_QPA_PLATFORM", "xcb"}, {kShotFolderVariable, shots.string()}}});
  EXPECT_EQ(child.Wait(std::chrono::seconds(240)), 0) << "the windows and their screenshots: " << shots.string();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowsOnTheDesktop,
    testing::Values(DesktopCase{"Trayer1024x768", "1024x768", testing_support::Panel::Trayer},
                    DesktopCase{"Trayer1600x1000", "1600x1000", testing_support::Panel::Trayer},
                    DesktopCase{"Tint2At1024x768", "1024x768", testing_support::Panel::Tint2}),
    [](const testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

}  // namespace
