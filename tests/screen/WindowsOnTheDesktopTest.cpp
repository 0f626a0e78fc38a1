// Every window the program opens, on a real desktop (Xvfb, openbox, and the README's tray or
// a tint2 panel) at the screen sizes and scale factors people use: inside the work area as
// the X server has it, every control whole (on every page), in the taskbar only where it
// belongs (the popup and the instant window are tool windows of a tray program), and none of
// its controls under the alert popup, which shows while they open, as it nearly always does
// in the demo; once a window has gone, the popup shows again. The test starts this test
// program again on the desktop, where it opens the windows one after another, the instant
// window staying open as it does after a start; a screenshot of each goes to the build's
// screen-output/ folder.
#include "app/AlertWindow.h"
#include "platform/UiServices.h"
#include "platform/qt/QtUiServices.h"
#include "service/tables/FootprintTable.h"
#include "state/ConsoleUnit.h"
#include "tests/FileText.h"
#include "tests/app/ProgramFixture.h"
#include "tests/screen/Desktop.h"
#include "tests/windows/ModalDialog.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>
#include <QWindow>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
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

std::string NameOf(const QWidget& control) {
  std::string text;
  if (auto* label = qobject_cast<const QLabel*>(&control)) {
    text = label->text().toStdString();
  } else if (auto* button = qobject_cast<const QAbstractButton*>(&control)) {
    text = button->text().toStdString();
  }
  return control.objectName().toStdString() + " " + control.metaObject()->className() + " \"" + text + "\"";
}

bool InScrolledArea(const QWidget& control, const QWidget& window) {
  for (const QWidget* up = control.parentWidget(); up && up != &window; up = up->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(up)) return true;
  }
  return false;
}

// The controls of the window that do not show whole: reaching past the window's edge, a line
// of their text taller than they are, or squeezed below the least size their layout gives
// them. What lies in a scrolled area is left out.
std::vector<std::string> CutControls(QWidget& window) {
  std::vector<std::string> cut;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (child->isWindow() || !child->isVisibleTo(&window) || InScrolledArea(*child, window)) continue;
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
    const std::string name = NameOf(*child);
    if (!window.rect().contains(place)) cut.push_back(name + " past the window's edge");
    if (!text.empty() && room < child->fontMetrics().height()) {
      cut.push_back(name + ": " + std::to_string(room) + " pixels for a line of " +
                    std::to_string(child->fontMetrics().height()));
    }
    // A label is measured by its line of text above (its least size counts lines it may not need).
    const QWidget* parent = child->parentWidget();
    const QSize least = child->minimumSizeHint();
    if (!qobject_cast<QLabel*>(child) && parent && parent->layout() && parent->layout()->indexOf(child) >= 0 &&
        least.isValid() && child->minimumHeight() == 0 && child->height() < least.height()) {
      cut.push_back(name + ": " + std::to_string(child->height()) + " pixels high, squeezed below its " +
                    std::to_string(least.height()));
    }
  }
  return cut;
}

// The columns of the window's tables narrower than their texts, but for the columns that hold
// names (which may end in "…").
std::vector<std::string> CutColumns(QWidget& window, const std::set<int>& nameColumns) {
  std::vector<std::string> cut;
  for (QTreeView* table : window.findChildren<QTreeView*>()) {
    if (!table->isVisibleTo(&window) || !table->model()) continue;
    QHeaderView* header = table->header();
    for (int column = 0; column < header->count(); ++column) {
      if (header->isSectionHidden(column) || nameColumns.contains(column)) continue;
      // The view's own measure of the column (protected in the tree view).
      const int contents = static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column);
      const int needed = std::max(contents, header->sectionSizeHint(column));
      if (header->sectionSize(column) < needed) {
        cut.push_back(table->model()->headerData(column, Qt::Horizontal).toString().toStdString() + ": " +
                      std::to_string(header->sectionSize(column)) + " pixels for " + std::to_string(needed));
      }
    }
  }
  return cut;
}

// What the user sees and clicks in the window: its title bar and its innermost widgets, in
// the screen's coordinates.
std::vector<std::pair<std::string, QRect>> Controls(QWidget& window) {
  std::vector<std::pair<std::string, QRect>> controls;
  const QRect frame = window.frameGeometry();
  const QRect inside = window.geometry();
  if (inside.top() > frame.top()) {
    controls.emplace_back("title bar", QRect(frame.left(), frame.top(), frame.width(), inside.top() - frame.top()));
  }
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (child->isWindow() || !child->isVisibleTo(&window)) continue;
    bool inner = true;
    for (QWidget* grandChild : child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      inner = inner && (grandChild->isWindow() || !grandChild->isVisibleTo(&window));
    }
    if (inner) controls.emplace_back(NameOf(*child), QRect(child->mapToGlobal(QPoint()), child->size()));
  }
  return controls;
}

std::string Text(const QRect& rect) {
  return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "+" + std::to_string(rect.x()) + "+" +
         std::to_string(rect.y());
}

class WindowsOnTheDesktopChild : public testsupport::ProgramTest {
 protected:
  struct Opening {
    const char* name;
    // Opens the window and hands it to check, then closes it, or leaves it open.
    std::function<void(const std::function<void(QWidget*)>& check)> open;
    bool ownTask;
    std::set<int> nameColumns = {};
  };

  static QWidget* VisibleBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) return widget;
    }
    return nullptr;
  }

  // The window's frame and the work area as the X server has them (Qt's figures are rounded
  // at a fractional scale).
  std::optional<testing_support::Rect> FrameOnScreen(const QWidget& window) const {
    const std::optional<testing_support::ManagedWindow> managed = x.Managed(static_cast<std::uint32_t>(window.winId()));
    return managed ? std::optional(managed->frame) : std::nullopt;
  }
  bool InsideWorkArea(const QWidget& window) const {
    const std::optional<testing_support::Rect> frame = FrameOnScreen(window);
    return frame && x.WorkArea().Contains(*frame);
  }

  // The window's controls that the popup covers.
  static std::vector<std::string> UnderThePopup(QWidget& window) {
    std::vector<std::string> covered;
    if (&window == Form_AlertWindow || !Form_AlertWindow->isVisible()) return covered;
    const QRect popup = Form_AlertWindow->frameGeometry();
    for (const auto& [name, place] : Controls(window)) {
      if (place.intersects(popup)) covered.push_back(name + " at " + Text(place) + ", the popup at " + Text(popup));
    }
    return covered;
  }

  void Shoot(const QWidget& window, const std::string& name) {
    // Qt's figure for the frame can reach past the screen while the window manager frames the
    // window, and the X server gives no picture of what lies outside.
    const QRect frame = window.frameGeometry().intersected(QGuiApplication::primaryScreen()->geometry());
    const QPixmap pixels =
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(pixels.save(QString::fromStdString(shots + "/" + name + ".png"), "PNG"));
  }

  void Check(const Opening& opening, QWidget* window) {
    SCOPED_TRACE(opening.name);
    ASSERT_TRUE(window);
    // Shown, framed by the window manager and settled inside the work area, the popup out of
    // its way; a window that never gets there is looked at where it stays.
    PumpUntil(
        [&] {
          return window->isVisible() && window->windowHandle()->isExposed() && InsideWorkArea(*window) &&
                 UnderThePopup(*window).empty();
        },
        std::chrono::seconds(10));
    const std::optional<testing_support::Rect> frame = FrameOnScreen(*window);
    ASSERT_TRUE(frame) << "not on the screen";
    EXPECT_TRUE(x.WorkArea().Contains(*frame)) << frame->Text() << " in " << x.WorkArea().Text();
    const std::string state = StateOf(*window);
    EXPECT_EQ(state.find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos, opening.ownTask) << state;
    EXPECT_EQ(state.find("_NET_WM_STATE_SKIP_PAGER") == std::string::npos, opening.ownTask) << state;
    for (const std::string& column : CutColumns(*window, opening.nameColumns)) ADD_FAILURE() << column;
    // Each page of a window with pages, chosen as a user does, by a click on its tab.
    auto* pages = window->findChild<QTabWidget*>();
    const int pageCount = pages && pages->count() > 1 ? pages->count() : 1;
    for (int page = 0; page < pageCount; ++page) {
      std::string shot = opening.name;
      if (pageCount > 1) {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
        PumpEvents();
        EXPECT_EQ(pages->currentIndex(), page);
        shot += "-" + std::to_string(page + 1);
      }
      for (const std::string& control : CutControls(*window)) ADD_FAILURE() << shot << ": " << control;
      Shoot(*window, shot);
    }
    // Also once the window has been looked at and clicked through.
    for (const std::string& control : UnderThePopup(*window)) ADD_FAILURE() << control << " under the popup";
  }

  // Closes a window that was checked; the popup shows again.
  void Close(QWidget* window) {
    window->hide();
    EXPECT_TRUE(PumpUntil([] { return Form_AlertWindow->isVisible(); }, std::chrono::seconds(10)))
        << "the popup did not come back";
  }

  platform::QtUiServices boxes;
  platform::ScopedUiServices installedBoxes{boxes};
  testing_support::DesktopView x{std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""};
  std::string shots;
};

TEST_F(WindowsOnTheDesktopChild, EachWindowOpensInsideTheWorkAreaWhole) {
  const char* shotFolder = std::getenv(kShotFolderVariable);
  if (!shotFolder) GTEST_SKIP() << "started by WindowsOnTheDesktop";
  shots = shotFolder;
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_TRUE(x.Connected());
  WriteAccountSettings();
  StartProgram();
  // Visits for the log browser's table, and a file for the export dialog's.
  jubo::FootprintList visits;
  visits.visits.push_back({L"guest", 7, 2009, 8, 8, 9, 0});
  visits.visits.push_back({L"ゆき～", 8, 2009, 8, 8, 11, 58});
  ASSERT_TRUE(jubo::FootprintTable::Store(visits, nullptr));
  testing_support::WriteText(std::filesystem::path(QDir::homePath().toStdString()) / "visits.txt", "old\n");

  const Opening openings[] = {
      {"instant-window",
       [](auto check) {
         Form_Alert->TrayMenu().PM_OCInstantJubo->trigger();
         check(Form_Info);
       },
       false},
      {"alert-popup",
       [](auto check) {
         Form_AlertWindow->SetMessage(
             "新着メッセージ(2) 新着コメント(1) 新着動画コメント(3) 新着日記 新着コミュ書込 新着日記レス^2 "
             "新しい足あと があります！");
         Form_AlertWindow->ShowAlert();
         check(Form_AlertWindow);
       },
       false},
      {"console",
       [this](auto check) {
         Form_Alert->TrayMenu().PM_Console->trigger();
         check(Form_Console);
         // Its newest line shows whole.
         QPlainTextEdit* memo = Form_Console->Memo_ConsoleBuffer;
         QTextCursor end(memo->document());
         end.movePosition(QTextCursor::End);
         const QRect last = memo->cursorRect(end);
         EXPECT_GE(last.top(), 0);
         EXPECT_LE(last.bottom(), memo->viewport()->height()) << "the newest line is cut";
         Close(Form_Console);
       },
       true},
      {"settings-dialog",
       [this](auto check) {
         Form_Alert->TrayMenu().PM_Setting->trigger();
         check(Form_Setting);
         Close(Form_Setting);
       },
       true},
      {"message-window",
       [this](auto check) {
         Form_Alert->TrayMenu().PM_SendMessage->trigger();
         check(OpenChildForms.back());
         Close(OpenChildForms.back());
       },
       true},
      {"diary-editor",
       [this](auto check) {
         Form_Alert->TrayMenu().PM_WriteDiary->trigger();
         QWidget* editor = OpenChildForms.back();
         check(editor);
         // A question about the window, as it asks before its text is thrown away: the user
         // works in the question and the window both.
         platform::Ask(
             "このまま閉じると編集内容は破棄されます。", "確認", [](platform::MessageBoxResult) {}, editor);
         QMessageBox* question = nullptr;
         PumpUntil([&] {
           question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
           return question && question->isActiveWindow() && question->windowHandle()->isExposed();
         });
         ASSERT_TRUE(question && question->isActiveWindow()) << "no question";
         PumpEvents();  // what the question's coming asked of the popup
         PumpEvents();
         for (QWidget* window : {editor, static_cast<QWidget*>(question)}) {
           for (const std::string& control : UnderThePopup(*window)) ADD_FAILURE() << control << " under the popup";
         }
         Shoot(*editor, "diary-editor-question");
         QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
         Close(editor);
       },
       true},
      {"log-browser",
       [this](auto check) {
         Form_Alert->TrayMenu().PM_OpenCloseLogBrowser->trigger();
         QListWidget* days = Form_LogBrowser->ListBox_FootprintTypeList;
         PumpUntil([&] { return days->count() > 0 && days->isVisible(); });
         ASSERT_GT(days->count(), 0);
         QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualItemRect(days->item(0)).center());  // 今日
         check(Form_LogBrowser);
       },
       true,
       {1}},
      {"export-dialog",
       [this](auto check) {
         testsupport::OnNextModalDialog<QFileDialog>([&](QFileDialog* dialog) {
           // In the user's home folder, its rows there, as the user sees it.
           EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath());
           auto* table = dialog->findChild<QTreeView*>();
           PumpUntil([&] { return table && table->model()->rowCount(table->rootIndex()) > 0; });
           check(dialog);
           dialog->reject();
         });
         QTest::mouseClick(Form_LogBrowser->Button_ExportFPLogs, Qt::LeftButton);
         Close(Form_LogBrowser);
       },
       true,
       {0}},
      {"about-box",
       [this](auto check) {
         Form_Alert->TrayMenu().PM_About->trigger();
         QWidget* box = VisibleBox();
         check(box);
         if (box) Close(box);
       },
       true},
  };
  for (const Opening& opening : openings) opening.open([&](QWidget* window) { Check(opening, window); });
}

struct DesktopCase {
  const char* name;
  const char* size;
  testing_support::Panel panel;
  const char* scale;
};

class WindowsOnTheDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(WindowsOnTheDesktop, EachWindowOpensInsideTheWorkAreaWhole) {
  testing_support::Desktop desktop(GetParam().size, GetParam().panel);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(desktop.Ready()) << "openbox and the panel did not come up: " << desktop.State();
  const std::filesystem::path shots = std::filesystem::path(JUBO_SCREEN_OUTPUT_DIR) / GetParam().name;
  std::filesystem::create_directories(shots);
  testing_support::HelperProcess child(testing_support::HelperProcess::ThisTestProgram("WindowsOnTheDesktopChild.*"),
                                       {.set = {{"DISPLAY", desktop.Display()},
                                                {"QT_QPA_PLATFORM", "xcb"},
                                                {"QT_SCALE_FACTOR", GetParam().scale},
                                                {kShotFolderVariable, shots.string()}}});
  EXPECT_EQ(child.Wait(std::chrono::seconds(240)), 0) << "the windows and their screenshots: " << shots.string();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowsOnTheDesktop,
    testing::Values(DesktopCase{"Trayer1024x768", "1024x768", testing_support::Panel::Trayer, "1"},
                    DesktopCase{"Trayer1600x1000", "1600x1000", testing_support::Panel::Trayer, "1"},
                    DesktopCase{"Tint2At1024x768", "1024x768", testing_support::Panel::Tint2, "1"},
                    DesktopCase{"Trayer1024x768AtOneAndAHalf", "1024x768", testing_support::Panel::Trayer, "1.5"},
                    DesktopCase{"Trayer1366x768", "1366x768", testing_support::Panel::Trayer, "1"},
                    DesktopCase{"Trayer1920x1080AtTwo", "1920x1080", testing_support::Panel::Trayer, "2"}),
    [](const testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

}  // namespace
