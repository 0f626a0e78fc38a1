// The keyboard's way in and out of the program's windows on a real desktop (Xvfb, openbox or
// Xfce's xfwm4, and the README's tray), where the window manager decides who has the focus: a
// window the user opens from the tray has it, also when the user was working in another
// program; when a window of the program's closes, the focus goes back to the program's window
// that was active before it, but never over another program's window that the user went to in
// between; what the program brings up by itself (a box a check raises, the popup) leaves the
// keys the user types in another program there; and the instant window stays on the desktop
// however the user moves it, by the window manager's keys too. The test starts this test
// program again on the desktop, where the program runs and a user (XTEST) clicks and types.
#include "app/AlertSummary.h"
#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "components/NumberEdit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/qt/QtUiServices.h"
#include "service/tables/FootprintTable.h"
#include "tests/ApplicationArguments.h"
#include "tests/WaitFor.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/screen/Desktop.h"
#include "tests/windows/ModalDialog.h"
#include "tests/windows/ReceivedMessage.h"
#include "tools/standin/FriendList.h"
#include "tools/standin/Messages.h"
#include "tools/standin/Profile.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/InfoLinkButtons.h"
#include "windows/InfoSearchBox.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/MassageUnit.h"
#include "windows/SettingUnit.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCaseVariable = "JUBO_KEYBOARD_CASE";
constexpr const char* kManagerVariable = "JUBO_KEYBOARD_WINDOW_MANAGER";
// The desktop's display, for the test's own connections: the program may be given it by -display
// alone.
constexpr const char* kDisplayVariable = "JUBO_KEYBOARD_DISPLAY";
constexpr std::chrono::seconds kBound(10);
constexpr int kCtrlAltJ = 0x10000 + 0x20000 + 'J';  // the hot-key setting of Ctrl+Alt+J

const char* Display() { return std::getenv(kDisplayVariable) ? std::getenv(kDisplayVariable) : ""; }

// A window of another program's, a client of the X server of its own, which the user has just
// started: the window manager gives it the focus. It counts the keys typed into it.
class OtherProgramWindow {
 public:
  OtherProgramWindow() : connection_(xcb_connect(Display(), nullptr)) {
    window_ = xcb_generate_id(connection_.get());
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window_,
                      xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root, 100, 300, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const std::string title = "other program";
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(connection_.get(), window_);
    testing_support::RoundTrip(connection_.get());
  }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  xcb_window_t Id() const { return window_; }

  // Asks the window manager to move it, its frame's corner to the point.
  void MoveTo(int left, int top) {
    const std::uint32_t place[] = {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top)};
    xcb_configure_window(connection_.get(), window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    testing_support::RoundTrip(connection_.get());
  }

  // The keys typed into it so far.
  int Keys() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
      if ((event->response_type & 0x7f) == XCB_KEY_PRESS) ++keys_;
      std::free(event);
    }
    return keys_;
  }

 private:
  struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
  };

  std::unique_ptr<xcb_connection_t, Disconnect> connection_;
  xcb_window_t window_ = XCB_NONE;
  int keys_ = 0;
};

// Counts the mouse button releases a control gets.
class ClickCounter : public QObject {
 public:
  explicit ClickCounter(QWidget& control) { control.installEventFilter(this); }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

class KeyboardOnTheDesktopChild : public testsupport::AlertProgramTest {
 protected:
  void SetUp() override {
    AlertProgramTest::SetUp();
    if (!std::getenv(kCaseVariable)) GTEST_SKIP() << "started by KeyboardOnTheDesktop";
    xfwm4 = std::string(std::getenv(kManagerVariable) ? std::getenv(kManagerVariable) : "") ==
            testing_support::Name(testing_support::WindowManager::Xfwm4);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(user.Connected() && x.Connected());
    WriteAccountSettings();
    if (startsInSetUp) StartQuietly();
  }

  bool startsInSetUp = true;

  // The window that has the focus, for a message.
  std::string FocusName() const {
    const xcb_window_t focus = user.Focus();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->internalWinId() == focus) return "\"" + window->windowTitle().toStdString() + "\"";
    }
    return "window " + std::to_string(focus) + ", none of the program's";
  }

  testing::AssertionResult HasTheFocus(const QWidget& window) {
    if (PumpUntil([&] { return window.isActiveWindow() && user.Focus() == static_cast<xcb_window_t>(window.winId()); },
                  kBound)) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the focus is on " << FocusName();
  }

  // The other program has the focus, and what the user types goes there; no window of the
  // program's is active. key: the key the user types.
  testing::AssertionResult TypingGoesTo(OtherProgramWindow& other, xcb_keysym_t key = XK_a) {
    if (!PumpUntil([&] { return user.Focus() == other.Id() && !QApplication::activeWindow(); }, kBound)) {
      return testing::AssertionFailure() << "the focus is on " << FocusName();
    }
    const int before = other.Keys();
    user.Press({key});
    if (!PumpUntil([&] { return other.Keys() > before; }, kBound)) {
      return testing::AssertionFailure() << "the key did not reach the other program; the focus is on " << FocusName();
    }
    if (QWidget* active = QApplication::activeWindow()) {
      return testing::AssertionFailure() << "\"" << active->windowTitle().toStdString() << "\" is active";
    }
    return testing::AssertionSuccess();
  }

  // What the user types lands in the instant window's search box.
  bool TypingGoesToTheSearchBox() {
    QLineEdit* query = Form_Info->PanelSearch->EditQuery;
    query->clear();
    user.Press({XK_a});
    return PumpUntil([&] { return query->text() == "a"; }, kBound);
  }

  // What the menus do with the keyboard, as the X server tells the test's own connection, which
  // watches the focus of the window that has it and the windows on the screen: a menu's grab
  // of the keyboard (the tray menu's, the window manager's menu's or its keyboard move's) takes
  // the focus from the window, and its end gives it back; the window manager's menu is a window
  // of its own that it shows on the screen while no window opens.
  enum class Seen { Grab, Ungrab, MenuShown, MenuGone };
  // Also waits for the window manager to catch up with the keys typed before: the first key faked
  // on a new server tells every client that the keyboard's map changed (XTEST's keyboard takes the
  // place of the server's), and the window manager then gives its keys up and grabs them again; a
  // key of its own typed meanwhile (Alt+Space) would go to the window with the focus.
  void Watch(xcb_window_t window) {
    ASSERT_TRUE(x.WindowManagerCaughtUp());
    const std::uint32_t focusChanges = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(user.Connection(), window, XCB_CW_EVENT_MASK, &focusChanges);
    const std::uint32_t windows = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(user.Connection(), user.Root(), XCB_CW_EVENT_MASK, &windows);
    testing_support::RoundTrip(user.Connection());
    Happened({});  // what came before
    seen_.clear();
  }
  // Whether these came, in this order (with others between).
  bool Happened(const std::vector<Seen>& order) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(user.Connection())) {
      const std::uint8_t type = event->response_type & 0x7f;
      if (type == XCB_FOCUS_OUT && reinterpret_cast<xcb_focus_out_event_t*>(event)->mode == XCB_NOTIFY_MODE_GRAB) {
        seen_.push_back(Seen::Grab);
      } else if (type == XCB_FOCUS_IN &&
                 reinterpret_cast<xcb_focus_in_event_t*>(event)->mode == XCB_NOTIFY_MODE_UNGRAB) {
        seen_.push_back(Seen::Ungrab);
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (!OfTheProgram(map->window)) {
          menu_ = map->window;
          seen_.push_back(Seen::MenuShown);
        }
      } else if (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == menu_) {
        seen_.push_back(Seen::MenuGone);
      }
      std::free(event);
    }
    auto next = seen_.begin();
    for (const Seen step : order) {
      next = std::find(next, seen_.end(), step);
      if (next == seen_.end()) return false;
      ++next;
    }
    return true;
  }
  static bool OfTheProgram(xcb_window_t id) {
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [id](const QWindow* window) { return window->handle() && window->winId() == id; });
  }

  // A click in the middle of the control, on the screen (QT_SCALE_FACTOR 1).
  void ClickOn(const QWidget& control) const {
    const QPoint centre = control.mapToGlobal(control.rect().center());
    user.Click(1, centre.x(), centre.y());
  }

  // Where the tray shows the program's icon.
  std::optional<QPoint> TrayIcon() const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->inherits("QSystemTrayIconSys")) continue;
      const std::optional<testing_support::ManagedWindow> icon = x.Managed(static_cast<std::uint32_t>(widget->winId()));
      if (icon) return QPoint(icon->frame.x + icon->frame.width / 2, icon->frame.y + icon->frame.height / 2);
    }
    return std::nullopt;
  }

  // Where the user clicks into the other program's window: a point of it that no window of the
  // program's covers.
  std::optional<QPoint> InSight(const OtherProgramWindow& other) const {
    const std::optional<testing_support::ManagedWindow> window = x.Managed(other.Id());
    if (!window) return std::nullopt;
    std::vector<testing_support::Rect> covering;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (const auto shown = x.Managed(static_cast<std::uint32_t>(widget->winId()))) covering.push_back(shown->frame);
    }
    const testing_support::Rect& frame = window->frame;
    for (int row = 6; row > 1; --row) {  // below the title bar
      for (int column = 1; column < 8; ++column) {
        const testing_support::Rect point{frame.x + frame.width * column / 8, frame.y + frame.height * row / 8, 1, 1};
        if (std::none_of(covering.begin(), covering.end(), [&](const auto& cover) { return cover.Contains(point); })) {
          return QPoint(point.x, point.y);
        }
      }
    }
    return std::nullopt;
  }

  void HotKeyFromAnotherProgram(bool lateFocusEvent);

  // The instant window open, the user working in it (a click into its search box).
  void WorkInTheInstantWindow() {
    Form_Info->show();
    ASSERT_TRUE(PumpUntil([] { return Form_Info->windowHandle()->isExposed(); }, kBound));
    // The user sees the click land before going on: xfwm4 holds a click on a window it has not yet
    // counted as focused until it has given it the focus, and a click that comes meanwhile is lost.
    ClickCounter clicks(*Form_Info->PanelSearch->EditQuery);
    ClickOn(*Form_Info->PanelSearch->EditQuery);
    ASSERT_TRUE(PumpUntil([&] { return clicks.Count() > 0; }, kBound));
    ASSERT_TRUE(HasTheFocus(*Form_Info));
  }

  // From the tray menu, by the key of its item.
  void ChooseFromTheTrayMenu(std::initializer_list<xcb_keysym_t> keys) {
    std::optional<QPoint> icon;
    ASSERT_TRUE(PumpUntil([&] { return (icon = TrayIcon()).has_value(); }, kBound)) << "no icon in the tray";
    Watch(user.Focus());
    user.Click(3, icon->x(), icon->y());
    // The keys go to the menu once it has the keyboard.
    ASSERT_TRUE(PumpUntil([&] { return Form_Alert->TrayMenu().isVisible() && Happened({Seen::Grab}); }, kBound))
        << "no tray menu";
    for (xcb_keysym_t key : keys) user.Press({key});
  }

  // The window closes: the instant window has the focus again, and what the user types goes there.
  // A window that frees itself on closing (a message window once sent) may be gone by then.
  void ExpectTheFocusBackInTheInstantWindow(const QWidget& closed) {
    const QPointer<const QWidget> window(&closed);
    ASSERT_TRUE(PumpUntil([&] { return !window || !window->isVisible(); }, kBound));
    EXPECT_TRUE(HasTheFocus(*Form_Info));
    EXPECT_TRUE(TypingGoesToTheSearchBox());
  }

  // The user moves the window by the window manager's keys: under openbox its window menu
  // (Alt+Space) and "Move" (m), under xfwm4 its key for a move (Alt+F7: its menu's "Move" has
  // no key of its own); then ten steps with the arrow key, Enter. Each key once the window
  // manager is ready for it (a key typed while the menu is still coming is lost).
  void MoveByKeys(const QWidget& window, xcb_keysym_t arrow) {
    Watch(static_cast<xcb_window_t>(window.winId()));
    std::vector<Seen> moving;
    if (xfwm4) {
      user.Press({XK_Alt_L, XK_F7});
      moving = {Seen::Grab};
    } else {
      user.Press({XK_Alt_L, XK_space});
      ASSERT_TRUE(PumpUntil([&] { return Happened({Seen::MenuShown}); }, kBound)) << "no window menu";
      user.Press({XK_m});
      moving = {Seen::MenuShown, Seen::MenuGone, Seen::Grab};
    }
    ASSERT_TRUE(PumpUntil([&] { return Happened(moving); }, kBound)) << "no move";
    for (int step = 0; step < 10; ++step) user.Press({arrow});
    user.Press({XK_Return});
    moving.push_back(Seen::Ungrab);
    ASSERT_TRUE(PumpUntil([&] { return Happened(moving); }, kBound)) << "the move did not end";
  }

  // The friends the site lists and its home page counts.
  void SetFriends(std::vector<standin::Friend> friends) {
    site.WithModel([&](standin::Model& model) {
      model.Part<standin::Profile>().friendCount = static_cast<int>(friends.size());
      model.Part<standin::FriendList>().friends = std::move(friends);
    });
  }

  // A check that finds the friend count changed, and the friend list it reads.
  bool CheckReadsTheFriends() {
    const std::size_t before = HandledCount(jubo::kWmReadMyJuboCommand);
    return RunCheck() && PumpUntilHandled(jubo::kWmReadMyJuboCommand, std::chrono::seconds(20), before + 1);
  }

  testing_support::OtherXClient user{Display()};
  testing_support::DesktopView x{Display()};
  bool xfwm4 = false;  // else openbox
  std::vector<Seen> seen_;
  xcb_window_t menu_ = XCB_NONE;
};

// Holds an event up before the control gets it, as a handler that takes a while holds the program
// (a settings file written and synced, a busy machine): what happens meanwhile happens first, once.
class HeldUp : public QObject {
 public:
  HeldUp(QWidget& control, QEvent::Type type, std::function<void()> meanwhile)
      : type_(type), meanwhile_(std::move(meanwhile)) {
    control.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == type_ && meanwhile_) std::exchange(meanwhile_, nullptr)();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> meanwhile_;
};

// Boxes on the screen, as the program shows them.
class KeyboardOnTheDesktopBoxChild : public KeyboardOnTheDesktopChild {
 protected:
  // The box on the screen with the title; null while there is none.
  QMessageBox* BoxOnTheScreen(const QString& title) {
    for (QMessageBox* box : boxes.OpenBoxes()) {
      if (box->windowTitle() == title && x.Managed(static_cast<std::uint32_t>(box->winId()))) return box;
    }
    return nullptr;
  }

  // The user comes to the box: a click on its text gives it the focus.
  testing::AssertionResult ComeTo(QMessageBox& box) {
    QLabel* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!text) return testing::AssertionFailure() << "the box has no text";
    ClickCounter clicks(*text);
    ClickOn(*text);
    if (!PumpUntil([&] { return clicks.Count() > 0; }, kBound)) {
      return testing::AssertionFailure() << "the click did not reach the box";
    }
    return HasTheFocus(box);
  }

  platform::QtUiServices boxes;
  platform::ScopedUiServices shownBoxes{boxes};
};

// The program started by the test itself.
class KeyboardOnTheDesktopStartChild : public KeyboardOnTheDesktopChild {
 protected:
  void SetUp() override {
    startsInSetUp = false;
    KeyboardOnTheDesktopChild::SetUp();
  }
};

// ---- The instant window that opens with each start (as set by default) leaves the keys with
// the program the user types in meanwhile: a program started at login, or from a terminal that
// the user goes on typing in.

TEST_F(KeyboardOnTheDesktopStartChild, InstantWindowOpenedWithTheRun) {
  {
    platform::TIniFile settings(SettingsFile());
    settings.WriteInteger("Config", "EnableOpenInstantJuboWithRun", 1);
    settings.UpdateFile();
  }
  OtherProgramWindow other;
  // The user clicks into it first: xfwm4 just started does not always give a window the focus
  // when it maps it, and here no program start comes between the two.
  std::optional<testing_support::ManagedWindow> placed;
  ASSERT_TRUE(PumpUntil([&] { return (placed = x.Managed(other.Id())).has_value(); }, kBound));
  user.Click(1, placed->frame.x + placed->frame.width / 2, placed->frame.y + placed->frame.height / 2);
  EXPECT_TRUE(TypingGoesTo(other));
  StartQuietly();
  ASSERT_TRUE(PumpUntil(
      [] { return Form_Info->windowHandle() && Form_Info->windowHandle()->isExposed(); }, kBound));
  ASSERT_TRUE(PumpUntil([&] { return x.Managed(static_cast<std::uint32_t>(Form_Info->winId())).has_value(); },
                        kBound));
  EXPECT_TRUE(TypingGoesTo(other));
  EXPECT_TRUE(TypingGoesTo(other, XK_Return));
  EXPECT_TRUE(Form_Info->isVisible());
  // Where the user comes to it, it takes the keys.
  WorkInTheInstantWindow();
  EXPECT_TRUE(TypingGoesToTheSearchBox());
}

// ---- A window opened from the tray has the focus, taken from the program the user was in.

TEST_F(KeyboardOnTheDesktopChild, TrayMenu) {
  OtherProgramWindow other;
  ASSERT_TRUE(PumpUntil([&] { return user.Focus() == other.Id(); }, kBound)) << "the other program has no focus";
  ChooseFromTheTrayMenu({XK_i, XK_Return});  // "Instant juboを開く(&I)", the first of two with I
  ASSERT_TRUE(PumpUntil([] { return Form_Info->isVisible(); }, kBound));
  EXPECT_TRUE(HasTheFocus(*Form_Info));
  EXPECT_TRUE(TypingGoesToTheSearchBox());
}

TEST_F(KeyboardOnTheDesktopChild, TrayDoubleClick) {
  OtherProgramWindow other;
  ASSERT_TRUE(PumpUntil([&] { return user.Focus() == other.Id(); }, kBound)) << "the other program has no focus";
  std::optional<QPoint> icon;
  ASSERT_TRUE(PumpUntil([&] { return (icon = TrayIcon()).has_value(); }, kBound)) << "no icon in the tray";
  user.Click(1, icon->x(), icon->y());
  user.Click(1, icon->x(), icon->y());
  ASSERT_TRUE(PumpUntil([] { return Form_Info->isVisible(); }, kBound));
  EXPECT_TRUE(HasTheFocus(*Form_Info));
  EXPECT_TRUE(TypingGoesToTheSearchBox());
}

// ---- A window of the program's closes: the focus goes back to the instant window.

TEST_F(KeyboardOnTheDesktopChild, SettingsDialogEscape) {
  WorkInTheInstantWindow();
  ChooseFromTheTrayMenu({XK_s});
  ASSERT_TRUE(HasTheFocus(*Form_Setting));
  user.Press({XK_Escape});
  ExpectTheFocusBackInTheInstantWindow(*Form_Setting);
}

// Another program's window open too, where the window manager puts the focus as the dialog goes
// (xfwm4 does): the focus still comes back to the instant window.
TEST_F(KeyboardOnTheDesktopChild, SettingsDialogEscapeBesideAnotherProgram) {
  OtherProgramWindow other;
  ASSERT_TRUE(PumpUntil([&] { return x.Managed(other.Id()).has_value(); }, kBound));
  WorkInTheInstantWindow();
  ChooseFromTheTrayMenu({XK_s});
  ASSERT_TRUE(HasTheFocus(*Form_Setting));
  user.Press({XK_Escape});
  ExpectTheFocusBackInTheInstantWindow(*Form_Setting);
  EXPECT_EQ(other.Keys(), 0);
}

// Closed by the window manager's menu (Alt+Space, "Close"), the user having taken a moment over
// the menu: long enough for Qt to count the menu's hold on the keyboard as the focus leaving.
TEST_F(KeyboardOnTheDesktopChild, LogBrowserClosedByTheWindowManager) {
  WorkInTheInstantWindow();
  ChooseFromTheTrayMenu({XK_l});
  ASSERT_TRUE(HasTheFocus(*Form_LogBrowser));
  Watch(static_cast<xcb_window_t>(Form_LogBrowser->winId()));
  user.Press({XK_Alt_L, XK_space});
  ASSERT_TRUE(PumpUntil([&] { return Happened({Seen::MenuShown}); }, kBound)) << "no window menu";
  ASSERT_TRUE(PumpUntil([] { return !QApplication::activeWindow(); }, kBound));
  user.Press({XK_c});
  ExpectTheFocusBackInTheInstantWindow(*Form_LogBrowser);
}

TEST_F(KeyboardOnTheDesktopChild, MessageWindowEscape) {
  WorkInTheInstantWindow();
  ClickOn(*Form_Info->PanelLinks->Panel_SendMessage);  // "メッセージ"
  ASSERT_TRUE(PumpUntil([] { return !OpenChildForms.empty(); }, kBound));
  QWidget* window = OpenChildForms.back();
  ASSERT_TRUE(HasTheFocus(*window));
  user.Press({XK_Escape});
  ExpectTheFocusBackInTheInstantWindow(*window);
}

TEST_F(KeyboardOnTheDesktopChild, MessageWindowSent) {
  const jubo::ReceiveMessage received = testsupport::AReceivedMessage();
  site.WithModel([&](standin::Model& model) {
    model.Part<standin::Messages>().inbox.push_back({received.messageId, received.senderId, "送り主", "こんにちは",
                                                     "本文", platform::Now()});
  });
  WorkInTheInstantWindow();
  OptionContainer->EnableSealReceiveMessage = false;
  Form_Alert->ShowReceivedMessage(received);  // as a check reads it: the search box keeps the keys
  auto* unasked = dynamic_cast<TForm_Message*>(OpenChildForms.back());
  ASSERT_TRUE(PumpUntil([&] { return unasked->windowHandle()->isExposed(); }, kBound));
  ASSERT_TRUE(x.WindowManagerCaughtUp());
  EXPECT_TRUE(TypingGoesToTheSearchBox());
  // Asked for from the inbox list, the message comes with the focus once it is read.
  ASSERT_TRUE(Form_Alert->Services().StartReadMessage(std::wstring(received.messageId.begin(), received.messageId.end())));
  ASSERT_TRUE(PumpUntil([&] { return OpenChildForms.back() != unasked; }, kBound));
  auto* window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
  ASSERT_TRUE(HasTheFocus(*window));
  // Tab to 返信 and Return; the reply's body takes a line, Tab goes on to 送信, Space sends.
  for (int tabs = 0; tabs < 10 && !window->Button_Send->hasFocus(); ++tabs) {
    const QWidget* before = QApplication::focusWidget();
    user.Press({XK_Tab});
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() != before; }, kBound));
  }
  ASSERT_TRUE(window->Button_Send->hasFocus());
  user.Press({XK_Return});
  ASSERT_TRUE(PumpUntil([&] { return window->MessageBody_Edit->hasFocus(); }, kBound));
  user.Press({XK_r});
  user.Press({XK_Tab});
  ASSERT_TRUE(PumpUntil([&] { return window->Button_Send->hasFocus(); }, kBound));
  user.Press({XK_space});
  ExpectTheFocusBackInTheInstantWindow(*window);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand));
  site.WithModel([](standin::Model& model) { EXPECT_EQ(model.Part<standin::Messages>().outbox.size(), 1u); });
}

// ---- Enter in the settings dialog is OK whichever field has the focus. Under Qt's GNOME platform
// theme (Xfce, GNOME) a group box takes Return, also as it comes up from a line edit inside it,
// a check box toggles and a combo box opens its list.

TEST_F(KeyboardOnTheDesktopChild, SettingsDialogReturn) {
  // The field; the pages to it from where the dialog opens (the page shown last, at its first
  // field), by Ctrl+Tab, or back by Ctrl+Shift+Tab where negative; the keys that change it; the
  // setting that OK stores from it; and the Tabs to it from the page's first field.
  struct Case {
    const char* field;
    std::function<QWidget*()> control;
    int pages;
    std::vector<xcb_keysym_t> change;
    const char* section;
    const char* key;
    std::string stored;
    int tabs = 0;
  };
  const Case cases[] = {
      // アカウント's e-mail address, in the page's group box, as the dialog first opens.
      {"line edit in a group box", [] { return Form_Setting->Edit_UserEMail; }, 0, {XK_End, XK_x}, "Account",
       "Email", std::string(testsupport::kEmail) + "x"},
      // On to チェック項目's first check box, "新着メッセージ" (on), unticked.
      {"check box", [] { return Form_Setting->CheckBox_AlertMessage; }, 1, {XK_space}, "Config",
       "EnableAlertMessage", "0"},
      // Back over アカウント to その他's first field, in a group box: the tray icon's double click,
      // "Instant Juboの開閉", moved on to "Instant Juboを前面へ移動".
      {"combo box in a group box", [] { return Form_Setting->ComboBox_DBClickBehavior; }, -2, {XK_Down}, "Config",
       "TrayIconDBClickBehavior", "4"},
      // Back to ログ / 色 / サイクル, past two check boxes and a combo box to the visitor log's
      // cycle, in a group box: 60 minutes made 15.
      {"number field in a group box", [] { return Form_Setting->NumberEdit_FootprintCycle; }, -1,
       {XK_End, XK_BackSpace, XK_BackSpace, XK_1, XK_5}, "Config", "FootprintLogCycle", "15", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // From the instant window each time: a second right click on the tray icon at once would be
    // a double click.
    WorkInTheInstantWindow();
    ChooseFromTheTrayMenu({XK_s});
    ASSERT_TRUE(HasTheFocus(*Form_Setting));
    for (int page = 0; page != c.pages; page += c.pages > 0 ? 1 : -1) {
      const QWidget* before = QApplication::focusWidget();
      if (c.pages > 0) {
        user.Press({XK_Control_L, XK_Tab});
      } else {
        user.Press({XK_Control_L, XK_Shift_L, XK_Tab});
      }
      ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() != before; }, kBound));
    }
    for (int tab = 0; tab != c.tabs; ++tab) {
      const QWidget* before = QApplication::focusWidget();
      user.Press({XK_Tab});
      ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() != before; }, kBound));
    }
    ASSERT_EQ(QApplication::focusWidget(), c.control());
    for (const xcb_keysym_t key : c.change) user.Press({key});
    user.Press({XK_Return});
    EXPECT_TRUE(PumpUntil([] { return !Form_Setting->isVisible(); }, kBound)) << "the dialog stayed";
    EXPECT_EQ(platform::TIniFile(SettingsFile()).ReadString(c.section, c.key, ""), c.stored);
  }
}

// ---- No hand-back where the user went to another program while the window was closing.

// The user clicks OK and, while its handler works (it saves the settings file and imports the
// browser session before the dialog goes; on a busy machine any handler takes a moment), clicks
// into another program's window, which the window manager gives the focus: it keeps it.
TEST_F(KeyboardOnTheDesktopChild, SettingsDialogClosingWhileTheUserClicksAway) {
  OtherProgramWindow other;
  other.MoveTo(0, 300);  // beside the settings dialog, which opens in the middle
  ASSERT_TRUE(PumpUntil(
      [&] {
        const std::optional<testing_support::ManagedWindow> placed = x.Managed(other.Id());
        return placed && placed->frame.x < 100;
      },
      kBound));
  WorkInTheInstantWindow();
  ChooseFromTheTrayMenu({XK_s});
  ASSERT_TRUE(HasTheFocus(*Form_Setting));
  const std::optional<QPoint> away = InSight(other);
  ASSERT_TRUE(away) << "the program's windows cover the other program's";
  HeldUp working(*Form_Setting->Button_OK, QEvent::MouseButtonRelease, [&] {
    user.Click(1, away->x(), away->y());
    EXPECT_TRUE(testing_support::WaitFor([&] { return user.Focus() == other.Id(); }, kBound))
        << "the window manager gave the other program no focus";
  });
  ClickOn(*Form_Setting->Button_OK);
  ASSERT_TRUE(PumpUntil([] { return !Form_Setting->isVisible(); }, kBound));
  EXPECT_TRUE(TypingGoesTo(other));
  EXPECT_TRUE(Form_Info->PanelSearch->EditQuery->text().isEmpty());
}

// ---- A window that took the focus from another program hands it to none of the program's
// windows when it goes: the user's typing goes on in the other program.

// The popup set to take the focus, the user in another program: its countdown hides it.
TEST_F(KeyboardOnTheDesktopChild, PopupWithTheFocus) {
  OptionContainer->EnableMoveFocusToAlertWindow = true;
  OptionContainer->EnableAutoHideAlertWindow = true;
  OptionContainer->SetAutoHideAlertWindowTime(2);
  WorkInTheInstantWindow();
  OtherProgramWindow other;
  EXPECT_TRUE(TypingGoesTo(other));
  AlertSummary diaries;
  diaries.newDiary = true;
  Form_Alert->Alerts().NotifyAlert(diaries);
  ASSERT_TRUE(HasTheFocus(*Form_AlertWindow));
  ASSERT_TRUE(PumpUntil([] { return !Form_AlertWindow->isVisible(); }, kBound)) << "no countdown";
  EXPECT_TRUE(TypingGoesTo(other));
  EXPECT_TRUE(Form_Info->PanelSearch->EditQuery->text().isEmpty());
}

// The hot key from another program brings the instant window; the user closes it.
TEST_F(KeyboardOnTheDesktopChild, HotKeyFromAnotherProgram) { HotKeyFromAnotherProgram(false); }

// Qt's word on the focus can come after the X server's: a focus event late in its queue names the
// log browser active again once the other program has the focus. The server's word holds.
TEST_F(KeyboardOnTheDesktopChild, HotKeyFromAnotherProgramAfterALateFocusEvent) { HotKeyFromAnotherProgram(true); }

void KeyboardOnTheDesktopChild::HotKeyFromAnotherProgram(bool lateFocusEvent) {
  OptionContainer->HotKeyCodeForInstant = kCtrlAltJ;
  Form_Alert->RegisterInstantHotKey();
  ChooseFromTheTrayMenu({XK_l});  // the user was in the log browser before
  ASSERT_TRUE(HasTheFocus(*Form_LogBrowser));
  OtherProgramWindow other;
  EXPECT_TRUE(TypingGoesTo(other));
  if (lateFocusEvent) {
    const auto logBrowser = static_cast<xcb_window_t>(Form_LogBrowser->winId());
    xcb_focus_in_event_t late{};
    late.response_type = XCB_FOCUS_IN;
    late.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    late.event = logBrowser;
    late.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(user.Connection(), 0, logBrowser, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char*>(&late));
    testing_support::RoundTrip(user.Connection());
    ASSERT_TRUE(PumpUntil([] { return QApplication::activeWindow() == Form_LogBrowser; }, kBound));
  }
  user.Press({XK_Control_L, XK_Alt_L, XK_j});
  ASSERT_TRUE(HasTheFocus(*Form_Info));
  EXPECT_TRUE(TypingGoesToTheSearchBox());
  user.Press({XK_Alt_L, XK_F4});
  ASSERT_TRUE(PumpUntil([] { return !Form_Info->isVisible(); }, kBound));
  EXPECT_TRUE(TypingGoesTo(other));
}

// ---- What the program brings up by itself leaves the keyboard where the user types, in another
// program or in the program's own message window: a box that a check raises shows and stays
// until the user comes to it; the popup takes no focus, not even when clicked.

TEST_F(KeyboardOnTheDesktopBoxChild, BoxFoundByACheck) {
  const QString title = QStringLiteral("マイジュさんについて");
  AddFriendDiary(1, "日記");  // a page with something new: the check goes on to the friends
  SetFriends({{3, "A", 0}, {9, "C", 0}, {11, "E", 0}});
  ASSERT_TRUE(CheckReadsTheFriends());  // the first list is only kept
  OtherProgramWindow other;
  EXPECT_TRUE(TypingGoesTo(other));
  SetFriends({{3, "A", 0}, {11, "E", 0}});
  ASSERT_TRUE(CheckReadsTheFriends());
  QMessageBox* box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = BoxOnTheScreen(title)) != nullptr; }, kBound));
  QPointer<QMessageBox> shown(box);
  EXPECT_TRUE(TypingGoesTo(other, XK_space));  // the key that would press its OK
  EXPECT_TRUE(TypingGoesTo(other, XK_Return));
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(x.Managed(static_cast<std::uint32_t>(shown->winId())));
  ASSERT_TRUE(ComeTo(*shown));
  user.Press({XK_Escape});
  ASSERT_TRUE(PumpUntil([&] { return !shown || !shown->isVisible(); }, kBound)) << "Escape did not answer it";

  // The user writes a message while a check finds another friend gone: each key, typed before
  // the box comes and after, goes on into the message, Return a new line.
  WorkInTheInstantWindow();
  ClickOn(*Form_Info->PanelLinks->Panel_SendMessage);  // "メッセージ"
  ASSERT_TRUE(PumpUntil([] { return !OpenChildForms.empty(); }, kBound));
  QWidget* window = OpenChildForms.back();
  ASSERT_TRUE(HasTheFocus(*window));
  QTextEdit* body = dynamic_cast<TForm_Message&>(*window).MessageBody_Edit;
  ClickOn(*body);
  ASSERT_TRUE(PumpUntil([&] { return body->hasFocus(); }, kBound));
  QString typed;
  const auto type = [&](xcb_keysym_t key, QChar shows) {
    user.Press({key});
    typed += shows;
    return PumpUntil([&] { return body->toPlainText() == typed; }, kBound);
  };
  SetFriends({{3, "A", 0}});
  ASSERT_TRUE(RunCheck());
  for (int letter = 0; !(box = BoxOnTheScreen(title)) && letter < 50; ++letter) {
    ASSERT_TRUE(type(XK_a + letter % 26, QChar('a' + letter % 26))) << "the focus is on " << FocusName();
  }
  ASSERT_TRUE(PumpUntil([&] { return (box = BoxOnTheScreen(title)) != nullptr; }, kBound));
  shown = box;
  // The window manager has had the box as long as it takes to give it the focus.
  ASSERT_TRUE(PumpUntil([&] { return shown->windowHandle()->isExposed(); }, kBound));
  ASSERT_TRUE(x.WindowManagerCaughtUp());
  for (const auto& [key, shows] : {std::pair<xcb_keysym_t, QChar>{XK_x, 'x'}, {XK_Return, '\n'}, {XK_y, 'y'}}) {
    ASSERT_TRUE(type(key, shows)) << "the focus is on " << FocusName();
  }
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isVisible()) << "answered unread";
  // The user comes to it: Return answers it, and the message has the keys again.
  ASSERT_TRUE(ComeTo(*shown));
  user.Press({XK_Return});
  ASSERT_TRUE(PumpUntil([&] { return !shown || !shown->isVisible(); }, kBound)) << "Return did not answer it";
  EXPECT_TRUE(HasTheFocus(*window));
  EXPECT_TRUE(type(XK_z, 'z')) << "the focus is on " << FocusName();

  // A window that has been on the screen before comes again by itself: the settings dialog, which
  // the user has opened and closed, when a check finds no account.
  ChooseFromTheTrayMenu({XK_s});
  ASSERT_TRUE(HasTheFocus(*Form_Setting));
  user.Press({XK_Escape});
  ASSERT_TRUE(PumpUntil([] { return !Form_Setting->isVisible(); }, kBound));
  ASSERT_TRUE(HasTheFocus(*window));
  OptionContainer->Email.clear();
  Form_Alert->CheckTimer().SetEnabled(true);
  Form_Alert->Timer_CheckTimer();
  ASSERT_TRUE(PumpUntil([] { return Form_Setting->windowHandle()->isExposed(); }, kBound));
  ASSERT_TRUE(x.WindowManagerCaughtUp());
  for (const auto& [key, shows] : {std::pair<xcb_keysym_t, QChar>{XK_Return, '\n'}, {XK_s, 's'}}) {
    EXPECT_TRUE(type(key, shows)) << "the focus is on " << FocusName();
  }
  EXPECT_TRUE(Form_Setting->isVisible());
}

// ---- Return held down on a button presses it once; what the press raised waits for the user.

// Counts the events of one key that come to the program from the X server, as Qt reads them
// (before it drops those of a window that a modal one blocks).
class KeyEventsSeen : public QAbstractNativeEventFilter {
 public:
  explicit KeyEventsSeen(xcb_keycode_t code) : code_(code) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  KeyEventsSeen(const KeyEventsSeen&) = delete;
  KeyEventsSeen& operator=(const KeyEventsSeen&) = delete;
  ~KeyEventsSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  int Presses() const { return presses_; }
  int Releases() const { return releases_; }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if ((kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) &&
        reinterpret_cast<const xcb_key_press_event_t*>(event)->detail == code_) {
      ++(kind == XCB_KEY_PRESS ? presses_ : releases_);
    }
    return false;
  }

 private:
  xcb_keycode_t code_;
  int presses_ = 0;
  int releases_ = 0;
};

class KeyboardOnTheDesktopHeldChild : public KeyboardOnTheDesktopBoxChild {
 protected:
  // The X server's repeats of about 1.5 s, at its usual delay and rate.
  static constexpr int kRepeats = 20;

  // The user opens the log browser from the tray menu, on today's visits, one.
  void OpenTheLogBrowserWithAVisit() {
    jubo::FootprintList visits;
    visits.visits.push_back({L"guest", 7, 2009, 8, 8, 9, 0});
    ASSERT_TRUE(jubo::FootprintTable::Store(visits, nullptr));
    WorkInTheInstantWindow();
    ChooseFromTheTrayMenu({XK_l});
    ASSERT_TRUE(HasTheFocus(*Form_LogBrowser));
    Form_LogBrowser->ListBox_FootprintTypeList->setCurrentRow(0);  // 今日
  }

  // The user holds the key down on the control while the X server repeats it kRepeats times, and
  // lets it go; with a modifier, that is held from before the key to after it. up runs once the
  // program has handled the release, from whichever event loop runs then (a file dialog's own too).
  void HoldOn(QWidget& control, xcb_keysym_t key, const std::function<void()>& up,
              xcb_keysym_t modifier = XCB_NO_SYMBOL) {
    ASSERT_TRUE(HasTheFocus(*control.window()));
    control.setFocus();
    ASSERT_TRUE(control.hasFocus());
    KeyEventsSeen held(user.KeycodeOf(key));
    KeyEventsSeen marker(user.KeycodeOf(XK_Shift_L));
    const auto letGo = [&] {
      user.LetGo(key);
      if (modifier != XCB_NO_SYMBOL) user.LetGo(modifier);
    };
    enum class Stage { Held, LetGo, Read, Handled, Done } stage = Stage::Held;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      switch (stage) {
        case Stage::Held:
          if (held.Presses() <= kRepeats) return;
          // A Shift after the release tells when the program has read all that came before.
          letGo();
          user.Press({XK_Shift_L});
          stage = Stage::LetGo;
          return;
        case Stage::LetGo:
          if (marker.Releases() > 0) stage = Stage::Read;
          return;
        case Stage::Read:  // one turn of the event loop more: Qt hands the keys on
          stage = Stage::Handled;
          return;
        case Stage::Handled:
          poll.stop();
          stage = Stage::Done;
          up();
          return;
        case Stage::Done: return;
      }
    });
    poll.start();
    if (modifier != XCB_NO_SYMBOL) user.HoldDown(modifier);
    user.HoldDown(key);
    EXPECT_TRUE(PumpUntil([&] { return stage == Stage::Done; }, kBound))
        << "repeats seen: " << held.Presses() - 1 << "; the focus is on " << FocusName();
    if (stage < Stage::LetGo) letGo();
  }

  // The one box on the screen, with the title and text; answered as Escape answers it, once looked
  // at.
  void ExpectTheBox(const char* title, const char* text) {
    QMessageBox* box = BoxOnTheScreen(QString::fromUtf8(title));
    ASSERT_TRUE(box) << "the box was answered unread";
    EXPECT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(box->text(), QString::fromUtf8(text));
    box->reject();
  }
};

TEST_F(KeyboardOnTheDesktopHeldChild, HeldReturn) {
  OptionContainer->EnableSealReceiveMessage = false;
  OptionContainer->MyJubos.items = {{31, L"さくら"}};
  ASSERT_NO_FATAL_FAILURE(OpenTheLogBrowserWithAVisit());
  // Exported once before: the dialog comes with that file's name.
  const std::filesystem::path exported = home / "visits.txt";
  testsupport::OnNextModalDialog<QFileDialog>(
      [&](QFileDialog* dialog) { testsupport::ChooseFile(dialog, QString::fromStdString(exported.string())); });
  ClickOn(*Form_LogBrowser->Button_ExportFPLogs);
  ASSERT_TRUE(PumpUntil([&] { return !testing_support::FileText(exported).empty(); }, kBound));
  const std::string row = testing_support::FileText(exported);

  const auto newMessage = [] {
    Form_Alert->PM_SendMessageClick();
    return dynamic_cast<TForm_Message*>(OpenChildForms.back());
  };
  TForm_Message* reply = nullptr;
  struct Case {
    const char* name;
    std::function<QAbstractButton*()> open;  // the window opened; the button held on
    std::function<void()> up;                // what waits once the key is up
    xcb_keysym_t key = XK_Return;
  };
  const Case cases[] = {
      {"足あとを書き出す", [] { return Form_LogBrowser->Button_ExportFPLogs; },
       [] {
         auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
         ASSERT_TRUE(dialog && dialog->isVisible()) << "the file dialog was answered unread";
         dialog->reject();
       }},
      {"閉じる with text typed",
       [&] {
         TForm_Message* window = newMessage();
         QTest::keyClicks(window->MessageBody_Edit, QStringLiteral("b"));
         return window->Button_Close;
       },
       [&] { ExpectTheBox("確認", "このまま閉じると編集内容は破棄されます。\nよろしいですか？"); }},
      {"送信 without a subject, by the keypad's Enter",
       [&] {
         TForm_Message* window = newMessage();
         window->Receiver_ListBox->item(0)->setSelected(true);
         QTest::keyClicks(window->MessageBody_Edit, QStringLiteral("b"));
         return window->Button_Send;
       },
       [&] { ExpectTheBox("送信エラー", "件名が入力されていません。"); }, XK_KP_Enter},
      {"返信",
       [&] {
         Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
         reply = dynamic_cast<TForm_Message*>(OpenChildForms.back());
         // Read by a check, it shows without the focus: the user clicks into it.
         EXPECT_TRUE(PumpUntil([&] { return reply->windowHandle()->isExposed(); }, kBound));
         ClickCounter clicks(*reply->Edit_Subject);
         ClickOn(*reply->Edit_Subject);
         EXPECT_TRUE(PumpUntil([&] { return clicks.Count() > 0; }, kBound));
         return reply->Button_Send;
       },
       [&] {
         EXPECT_EQ(reply->Mode(), TForm_Message::kReply);
         EXPECT_FALSE(reply->MessageBody_Edit->toPlainText().contains(QChar('\n')))
             << "the repeats wrote empty lines into the reply";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAbstractButton* button = c.open();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    bool up = false;
    HoldOn(*button, c.key, [&] {
      up = true;
      c.up();
    });
    EXPECT_TRUE(up);
    EXPECT_EQ(clicks.count(), 1);
  }
  EXPECT_EQ(testing_support::FileText(exported), row) << "exported again";
  EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());
}

// Return on a tool button of the file dialog does what a click does, and saves nothing.
TEST_F(KeyboardOnTheDesktopHeldChild, FileDialogToolButtonReturn) {
  ASSERT_NO_FATAL_FAILURE(OpenTheLogBrowserWithAVisit());
  const std::filesystem::path folder = home / "logs";
  std::filesystem::create_directory(folder);
  const QDir made(QString::fromStdString(folder.string()));
  bool shown = false;
  bool listed = false;
  bool open = false;
  const auto returnOn = [&](QFileDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QToolButton*>(QString::fromLatin1(name));
    if (!button || !HasTheFocus(dialog)) return;
    button->setFocus();
    user.Press({XK_Return});
  };
  testsupport::OnNextModalDialog<QFileDialog>([&](QFileDialog* dialog) {
    shown = true;
    dialog->setDirectory(made.absolutePath());
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("visits.txt"));
    returnOn(*dialog, "listModeButton");  // 一覧表示
    listed = PumpUntil([&] { return dialog->viewMode() == QFileDialog::List; }, kBound);
    returnOn(*dialog, "newFolderButton");  // 新しいフォルダー
    PumpUntil([&] { return !made.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(); }, kBound);
    open = dialog->isVisible();
    dialog->reject();
  });
  ClickOn(*Form_LogBrowser->Button_ExportFPLogs);
  ASSERT_TRUE(PumpUntil([&] { return shown && !QApplication::activeModalWidget(); }, kBound));
  EXPECT_TRUE(open) << "saved";
  EXPECT_TRUE(listed) << "一覧表示 did nothing";
  EXPECT_EQ(made.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1) << "新しいフォルダー made none";
  EXPECT_FALSE(std::filesystem::exists(folder / "visits.txt"));
}

// ---- A key held down does one thing: a handler of its release runs once, at the real release, and
// a button or link panel that Space presses is pressed once; what a press raised takes none of the
// key's repeats.

TEST_F(KeyboardOnTheDesktopHeldChild, KeysHeldDown) {
  OptionContainer->EnableSealReceiveMessage = false;
  OptionContainer->MyJubos.items = {{31, L"さくら"}};  // a receiver to choose
  OptionContainer->EnableAlertWindowKey = true;
  OptionContainer->EnableMoveFocusToAlertWindow = true;
  // A browser still deciding: the popup stays until it has answered.
  browser.HoldAnswers(true);
  WorkInTheInstantWindow();
  TForm_Message* window = nullptr;
  std::size_t windows = 0;
  std::unique_ptr<QSignalSpy> clicks;
  std::unique_ptr<QSignalSpy> menus;
  struct Case {
    const char* name;
    std::function<QWidget*()> control;  // made ready; the control held on, in the window with the focus
    xcb_keysym_t key;
    std::function<void()> once;  // what it did, once, as the key is up
    xcb_keysym_t modifier = XCB_NO_SYMBOL;
  };
  const Case cases[] = {
      {"Shift+Return in the search text: the shop's search",
       [] {
         Form_Info->PanelSearch->EditQuery->setText(QStringLiteral("a"));
         return Form_Info->PanelSearch->EditQuery;
       },
       XK_Return, [&] { EXPECT_EQ(browser.Urls().size(), 1u); }, XK_Shift_R},
      {"Space on the instant window's メッセージ",
       [&] {
         windows = OpenChildForms.size();
         return Form_Info->PanelLinks->Panel_SendMessage;
       },
       XK_space,
       [&] {
         ASSERT_EQ(OpenChildForms.size(), windows + 1);
         window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
         EXPECT_TRUE(window->Receiver_ListBox->selectedItems().isEmpty()) << "the repeats chose a receiver";
         EXPECT_TRUE(window->MessageBody_Edit->toPlainText().isEmpty()) << "the repeats typed into the message";
       }},
      {"Ctrl+V in that message's body: one paste",
       [&] {
         QApplication::clipboard()->setText(QStringLiteral("x"));
         return window->MessageBody_Edit;
       },
       XK_v, [&] { EXPECT_EQ(window->MessageBody_Edit->toPlainText(), QStringLiteral("x")); }, XK_Control_L},
      {"Space on 返信",
       [&] {
         Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
         window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
         // Read by a check, it shows without the focus: the user clicks into it.
         EXPECT_TRUE(PumpUntil([&] { return window->windowHandle()->isExposed(); }, kBound));
         ClickCounter clicked(*window->Edit_Subject);
         ClickOn(*window->Edit_Subject);
         EXPECT_TRUE(PumpUntil([&] { return clicked.Count() > 0; }, kBound));
         clicks = std::make_unique<QSignalSpy>(window->Button_Send, &QPushButton::clicked);
         return window->Button_Send;
       },
       XK_space,
       [&] {
         EXPECT_EQ(clicks->count(), 1);
         EXPECT_EQ(window->Mode(), TForm_Message::kReply);
         EXPECT_FALSE(window->MessageBody_Edit->document()->isModified()) << "the repeats typed into the reply";
       }},
      {"Alt+Return in a premium diary's body: the style menu",
       [&] {
         Form_Alert->PM_WriteDiaryClick();
         auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
         editor->CheckBox_juboPremium->setChecked(true);
         menus = std::make_unique<QSignalSpy>(editor->PopupMenu_BodyStyle, &QMenu::aboutToShow);
         return editor->DiaryBody_Edit;
       },
       XK_Return,
       [&] {
         EXPECT_EQ(menus->count(), 1);
         dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back())->PopupMenu_BodyStyle->hide();
       },
       XK_Alt_L},
      {"Space on the popup: the top page",
       [&] {
         AlertSummary diaries;
         diaries.newDiary = true;
         Form_Alert->Alerts().NotifyAlert(diaries);
         EXPECT_TRUE(HasTheFocus(*Form_AlertWindow));
         return Form_AlertWindow;
       },
       XK_space, [&] { EXPECT_EQ(browser.Urls(), std::vector<std::string>{ServiceTopUrl()}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    browser.Clear();
    QWidget* control = c.control();
    HoldOn(*control, c.key, c.once, c.modifier);
  }
  EXPECT_TRUE(browser.Answer(true));
}

// A key held down in the program and let go in another program, where the user went meanwhile, is
// up: pressed again back in the program, it is a new press. (Space on a link panel opens a window.)
TEST_F(KeyboardOnTheDesktopHeldChild, AKeyLetGoInAnotherProgram) {
  WorkInTheInstantWindow();
  user.HoldDown(XK_space);
  OtherProgramWindow other;
  ASSERT_TRUE(PumpUntil([&] { return user.Focus() == other.Id() && !QApplication::activeWindow(); }, kBound))
      << "the focus is on " << FocusName();
  user.LetGo(XK_space);
  WorkInTheInstantWindow();
  const std::size_t windows = OpenChildForms.size();
  Form_Info->PanelLinks->Panel_SendMessage->setFocus();
  user.Press({XK_space});
  EXPECT_TRUE(PumpUntil([&] { return OpenChildForms.size() == windows + 1; }, kBound)) << "Space did nothing";
}

// The popup not set to take the focus takes none: a click on its sentence leaves the keys the
// user types (Enter, which would acknowledge the alert) with the other program.
TEST_F(KeyboardOnTheDesktopChild, PopupTakesNoFocus) {
  OptionContainer->EnableAlertWindowKey = true;
  OtherProgramWindow other;
  EXPECT_TRUE(TypingGoesTo(other));
  AlertSummary diaries;
  diaries.newDiary = true;
  Form_Alert->Alerts().NotifyAlert(diaries);
  ASSERT_TRUE(PumpUntil([] { return Form_AlertWindow->windowHandle()->isExposed(); }, kBound));
  // Once the popup has the click, the window manager has had it first (it holds the button
  // while it gives the focus to the window clicked, or not).
  ClickCounter clicks(*Form_AlertWindow->Label_AlertMessage);
  ClickOn(*Form_AlertWindow->Label_AlertMessage);
  ASSERT_TRUE(PumpUntil([&] { return clicks.Count() > 0; }, kBound));
  EXPECT_TRUE(TypingGoesTo(other, XK_Return));
  EXPECT_TRUE(Form_AlertWindow->isVisible());
  EXPECT_TRUE(AlertPending());
}

// ---- The instant window stays on the desktop, moved by the window manager's keys again and
// again (the program's first corrections into the work area hid the fault at first).

TEST_F(KeyboardOnTheDesktopChild, MovedByKeys) {
  WorkInTheInstantWindow();
  const testing_support::Rect screen = x.Screen();
  const auto id = static_cast<std::uint32_t>(Form_Info->winId());
  for (const xcb_keysym_t arrow : {XK_Right, XK_Up, XK_Right, XK_Up, XK_Right}) {
    MoveByKeys(*Form_Info, arrow);
    std::optional<testing_support::ManagedWindow> window;
    EXPECT_TRUE(PumpUntil(
        [&] {
          window = x.Managed(id);
          return window && screen.Contains(window->frame);
        },
        kBound))
        << (arrow == XK_Right ? "right: " : "up: ") << (window ? window->frame.Text() : "not on the screen");
  }
}

// How the program is told the desktop's display: by DISPLAY, or by -display on its command line
// with no DISPLAY.
enum class DisplayGiven { Variable, Argument };

struct KeyboardCase {
  const char* name;
  testing_support::WindowManager manager;
  DisplayGiven display = DisplayGiven::Variable;
  // The desktop's name as its session sets it (XDG_CURRENT_DESKTOP), which chooses Qt's platform
  // theme: none on a bare X server.
  const char* desktopName = nullptr;
};

class KeyboardOnTheDesktop : public testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardOnTheDesktop, AsTheUserHasIt) {
  testing_support::Desktop desktop("1024x768", testing_support::Panel::Trayer, testing_support::PanelStart::First,
                                   GetParam().manager);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb or Xfce's settings daemon is not installed";
  ASSERT_TRUE(desktop.Ready()) << "the window manager and the tray did not come up: " << desktop.State();
  testing_support::HelperOptions options{.set = {{kDisplayVariable, desktop.Display()},
                                                 {"QT_QPA_PLATFORM", "xcb"},
                                                 {"QT_SCALE_FACTOR", "1"},
                                                 {kCaseVariable, "1"},
                                                 {kManagerVariable, testing_support::Name(GetParam().manager)}}};
  if (GetParam().display == DisplayGiven::Argument) {
    options.set.emplace_back(testing_support::kQtArgumentsVariable, "-display " + desktop.Display());
    options.unset.emplace_back("DISPLAY");
  } else {
    options.set.emplace_back("DISPLAY", desktop.Display());
  }
  // The theme as the case's desktop has it, not as the one the test runs on.
  options.unset.emplace_back("QT_QPA_PLATFORMTHEME");
  if (GetParam().desktopName) {
    options.set.emplace_back("XDG_CURRENT_DESKTOP", GetParam().desktopName);
  } else {
    options.unset.emplace_back("XDG_CURRENT_DESKTOP");
  }
  testing_support::HelperProcess child(testing_support::HelperProcess::ThisTestProgram(GetParam().name), options);
  EXPECT_EQ(child.Wait(std::chrono::seconds(100)), 0);
}

std::vector<KeyboardCase> Cases() {
  std::vector<KeyboardCase> cases;
  for (const auto manager : {testing_support::WindowManager::Openbox, testing_support::WindowManager::Xfwm4}) {
    for (const char* name :
         {"KeyboardOnTheDesktopChild.TrayMenu", "KeyboardOnTheDesktopChild.TrayDoubleClick",
          "KeyboardOnTheDesktopChild.SettingsDialogEscape",
          "KeyboardOnTheDesktopChild.SettingsDialogEscapeBesideAnotherProgram",
          "KeyboardOnTheDesktopChild.SettingsDialogClosingWhileTheUserClicksAway",
          "KeyboardOnTheDesktopChild.LogBrowserClosedByTheWindowManager",
          "KeyboardOnTheDesktopChild.MessageWindowEscape", "KeyboardOnTheDesktopChild.MessageWindowSent",
          "KeyboardOnTheDesktopChild.PopupWithTheFocus", "KeyboardOnTheDesktopChild.PopupTakesNoFocus",
          "KeyboardOnTheDesktopChild.HotKeyFromAnotherProgram", "KeyboardOnTheDesktopBoxChild.BoxFoundByACheck",
          "KeyboardOnTheDesktopHeldChild.HeldReturn", "KeyboardOnTheDesktopHeldChild.FileDialogToolButtonReturn",
          "KeyboardOnTheDesktopHeldChild.KeysHeldDown", "KeyboardOnTheDesktopHeldChild.AKeyLetGoInAnotherProgram",
          "KeyboardOnTheDesktopChild.MovedByKeys", "KeyboardOnTheDesktopStartChild.InstantWindowOpenedWithTheRun"}) {
      cases.push_back({name, manager});
    }
    cases.push_back({"KeyboardOnTheDesktopChild.HotKeyFromAnotherProgramAfterALateFocusEvent", manager});
    // The program's own connection to the X server goes to the display Qt opened.
    cases.push_back({"KeyboardOnTheDesktopChild.SettingsDialogEscapeBesideAnotherProgram", manager,
                     DisplayGiven::Argument});
  }
  // Qt's GNOME platform theme, which Xfce's name brings, and its generic one on a bare X server.
  cases.push_back(
      {"KeyboardOnTheDesktopChild.SettingsDialogReturn", testing_support::WindowManager::Xfwm4, DisplayGiven::Variable,
       "XFCE"});
  cases.push_back({"KeyboardOnTheDesktopChild.SettingsDialogReturn", testing_support::WindowManager::Openbox});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardOnTheDesktop, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<KeyboardCase>& info) {
                           const std::string name = info.param.name;
                           return std::string(testing_support::Name(info.param.manager)) + "_" +
                                  name.substr(name.find('.') + 1) +
                                  (info.param.display == DisplayGiven::Argument ? "_DisplayArgument" : "") +
                                  (info.param.desktopName ? std::string("_") + info.param.desktopName : "");
                         });

}  // namespace
