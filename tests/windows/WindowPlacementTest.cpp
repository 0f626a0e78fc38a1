// Where the message window, the diary editor and the log browser open: on the work area and
// clear of the corner where the alert popup shows above them, on a screen of a given size.
#include "app/AlertWindow.h"
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/ProgramFixture.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/MassageUnit.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The offscreen platform with one screen of that size, for the application the test makes.
template <int Width, int Height>
class OffscreenScreen {
 protected:
  OffscreenScreen() {
    std::ofstream(config_ / "screen.json")
        << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" << Width << R"(, "height": )" << Height
        << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  }

 private:
  testing_support::TemporaryFolder config_;
  std::string platform_ = "offscreen:configfile=" + (config_ / "screen.json").string();
  testing_support::ScopedVariable variable_{"QT_QPA_PLATFORM", platform_.c_str()};
};

template <int Width, int Height>
class WindowPlacementTest : private OffscreenScreen<Width, Height>, public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, Width, Height));
  }

  // The window the tray menu's item opens.
  QWidget* Open(QAction* item) {
    item->trigger();
    PumpEvents();
    if (item == Form_Alert->TrayMenu().PM_OpenCloseLogBrowser) return Form_LogBrowser;
    return OpenChildForms.empty() ? nullptr : OpenChildForms.back();
  }

  // The popup's place, as it puts itself at the work area's bottom right corner.
  static QRect PopupArea() {
    QRect area(QPoint(), Form_AlertWindow->frameGeometry().size());
    area.moveBottomRight(WorkArea().bottomRight());
    return area;
  }
  static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

using WideScreen = WindowPlacementTest<1280, 800>;
using SmallScreen = WindowPlacementTest<800, 600>;

TEST_F(WideScreen, WindowsOpenInTheMiddleOfTheWorkArea) {
  for (QAction* item : {Form_Alert->TrayMenu().PM_SendMessage, Form_Alert->TrayMenu().PM_WriteDiary,
                        Form_Alert->TrayMenu().PM_OpenCloseLogBrowser}) {
    SCOPED_TRACE(item->text().toStdString());
    QWidget* window = Open(item);
    ASSERT_TRUE(window && window->isVisible());
    const QRect frame = window->frameGeometry();
    EXPECT_FALSE(frame.intersects(PopupArea())) << frame.x() << "," << frame.y();
    EXPECT_LE((frame.center() - WorkArea().center()).manhattanLength(), 2) << frame.x() << "," << frame.y();
  }
  // Shown again, the log browser stays where the user left it.
  Form_LogBrowser->hide();
  Form_LogBrowser->move(10, 20);
  Open(Form_Alert->TrayMenu().PM_OpenCloseLogBrowser);
  EXPECT_EQ(Form_LogBrowser->frameGeometry().topLeft(), QPoint(10, 20));
}

TEST_F(SmallScreen, WindowsOpenBesideThePopupWhereTheMiddleMeetsIt) {
  // The message window moves up above the popup, the taller diary editor left of it; each
  // stays in the middle the other way.
  struct Case {
    QAction* item;
    bool centredAcross;
    bool centredDown;
  };
  for (const Case& c : {Case{Form_Alert->TrayMenu().PM_SendMessage, true, false},
                        Case{Form_Alert->TrayMenu().PM_WriteDiary, false, true}}) {
    SCOPED_TRACE(c.item->text().toStdString());
    QWidget* window = Open(c.item);
    ASSERT_TRUE(window && window->isVisible());
    const QRect frame = window->frameGeometry();
    EXPECT_FALSE(frame.intersects(PopupArea())) << frame.x() << "," << frame.y();
    EXPECT_TRUE(WorkArea().contains(frame)) << frame.x() << "," << frame.y();
    EXPECT_EQ(std::abs(frame.center().x() - WorkArea().center().x()) <= 1, c.centredAcross) << frame.x();
    EXPECT_EQ(std::abs(frame.center().y() - WorkArea().center().y()) <= 1, c.centredDown) << frame.y();
  }
}

}  // namespace
