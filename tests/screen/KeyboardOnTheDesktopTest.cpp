// The keyboard's way in and out of the program's windows on a real desktop (Xvfb, openbox and
// the README's tray), where the window manager decides who has the focus: a window the user
// opens from the tray has it, also when the user was working in another program; when a
// window of the program's closes, the focus goes back to the program's window that had it
// before; and the instant window stays on the desktop however the user moves it, by the
// window manager's keys too. The test starts this test program again on the desktop, where the
// program runs and a user (XTEST) clicks and types.
#include "platform/Clock.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/screen/Desktop.h"
#include "tests/windows/ReceivedMessage.h"
#include "tools/standin/Messages.h"
#include "windows/InfoLinkButtons.h"
#include "windows/InfoSearchBox.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/MassageUnit.h"
#include "windows/SettingUnit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kCaseVariable = "JUBO_KEYBOARD_CASE";
constexpr std::chrono::seconds kBound(10);

struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};

// A window of another program's, which the user has just started: the window manager gives it
// the focus.
class OtherProgramWindow {
 public:
  explicit OtherProgramWindow(const testing_support::OtherXClient& client)
      : connection_(client.Connection()), window_(xcb_generate_id(connection_)) {
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, client.Root(), 100, 300, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string title = "other program";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(connection_, window_);
    testing_support::RoundTrip(connection_);
  }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
  ~OtherProgramWindow() {
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
  }

  xcb_window_t Id() const { return window_; }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_;
};

class KeyboardOnTheDesktopChild : public testsupport::AlertProgramTest {
 protected:
  void SetUp() override {
    AlertProgramTest::SetUp();
    if (!std::getenv(kCaseVariable)) GTEST_SKIP() << "started by KeyboardOnTheDesktop";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(user.Connected() && x.Connected());
    WriteAccountSettings();
    StartQuietly();
  }

  // The window that has the keyboard's focus, as the X server has it.
  xcb_window_t Focus() const {
    const std::unique_ptr<xcb_get_input_focus_reply_t, FreeDeleter> reply(
        xcb_get_input_focus_reply(user.Connection(), xcb_get_input_focus(user.Connection()), nullptr));
    return reply ? reply->focus : XCB_NONE;
  }

  testing::AssertionResult HasTheFocus(const QWidget& window) {
    if (PumpUntil([&] { return window.isActiveWindow() && Focus() == static_cast<xcb_window_t>(window.winId()); },
                  kBound)) {
      return testing::AssertionSuccess();
    }
    const xcb_window_t focus = Focus();
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other->internalWinId() == focus) {
        return testing::AssertionFailure() << "the focus is on \"" << other->windowTitle().toStdString() << "\"";
      }
    }
    return testing::AssertionFailure() << "the focus is on window " << focus << ", none of the program's";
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
  void Watch(xcb_window_t window) {
    const std::uint32_t focusChanges = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(user.Connection(), window, XCB_CW_EVENT_MASK, &focusChanges);
    const std::uint32_t windows = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(user.Connection(), user.Root(), XCB_CW_EVENT_MASK, &windows);
    testing_support::RoundTrip(user.Connection());
    Happened({});  // what came before
    seen_.clear();
  }
  // Whether these came, in this order (with others between).
  bool Happened(std::initializer_list<Seen> order) {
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

  // The instant window open, the user working in it (a click into its search box).
  void WorkInTheInstantWindow() {
    Form_Info->show();
    ASSERT_TRUE(PumpUntil([] { return Form_Info->windowHandle()->isExposed(); }, kBound));
    ClickOn(*Form_Info->PanelSearch->EditQuery);
    ASSERT_TRUE(HasTheFocus(*Form_Info));
  }

  // From the tray menu, by the key of its item.
  void ChooseFromTheTrayMenu(std::initializer_list<xcb_keysym_t> keys) {
    std::optional<QPoint> icon;
    ASSERT_TRUE(PumpUntil([&] { return (icon = TrayIcon()).has_value(); }, kBound)) << "no icon in the tray";
    Watch(Focus());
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

  // The user moves the window by the window manager's keys: its window menu (Alt+Space),
  // "Move", ten steps with the arrow key, Enter; each key once the window manager is ready for
  // it (a key typed while the menu is still coming is lost).
  void MoveByKeys(const QWidget& window, xcb_keysym_t arrow) {
    Watch(static_cast<xcb_window_t>(window.winId()));
    user.Press({XK_Alt_L, XK_space});
    ASSERT_TRUE(PumpUntil([&] { return Happened({Seen::MenuShown}); }, kBound)) << "no window menu";
    user.Press({XK_m});
    ASSERT_TRUE(PumpUntil([&] { return Happened({Seen::MenuShown, Seen::MenuGone, Seen::Grab}); }, kBound))
        << "no move";
    for (int step = 0; step < 10; ++step) user.Press({arrow});
    user.Press({XK_Return});
    ASSERT_TRUE(PumpUntil(
        [&] { return Happened({Seen::MenuShown, Seen::MenuGone, Seen::Grab, Seen::Ungrab}); }, kBound))
        << "the move did not end";
  }

  testing_support::OtherXClient user{std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""};
  testing_support::DesktopView x{std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""};
  std::vector<Seen> seen_;
  xcb_window_t menu_ = XCB_NONE;
};

// ---- A window opened from the tray has the focus, taken from the program the user was in.

TEST_F(KeyboardOnTheDesktopChild, TrayMenu) {
  OtherProgramWindow other(user);
  ASSERT_TRUE(PumpUntil([&] { return Focus() == other.Id(); }, kBound)) << "the other program has no focus";
  ChooseFromTheTrayMenu({XK_i, XK_Return});  // "Instant juboを開く(&I)", the first of two with I
  ASSERT_TRUE(PumpUntil([] { return Form_Info->isVisible(); }, kBound));
  EXPECT_TRUE(HasTheFocus(*Form_Info));
  EXPECT_TRUE(TypingGoesToTheSearchBox());
}

TEST_F(KeyboardOnTheDesktopChild, TrayDoubleClick) {
  OtherProgramWindow other(user);
  ASSERT_TRUE(PumpUntil([&] { return Focus() == other.Id(); }, kBound)) << "the other program has no focus";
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

TEST_F(KeyboardOnTheDesktopChild, LogBrowserClosedByTheWindowManager) {
  WorkInTheInstantWindow();
  ChooseFromTheTrayMenu({XK_l});
  ASSERT_TRUE(HasTheFocus(*Form_LogBrowser));
  user.Press({XK_Alt_L, XK_F4});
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
  Form_Alert->ShowReceivedMessage(received);
  auto* window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
  ASSERT_TRUE(HasTheFocus(*window));
  // Tab to 返信 and Space; the reply's body takes a line, Tab goes on to 送信, Space sends.
  for (int tabs = 0; tabs < 10 && !window->Button_Send->hasFocus(); ++tabs) {
    const QWidget* before = QApplication::focusWidget();
    user.Press({XK_Tab});
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() != before; }, kBound));
  }
  ASSERT_TRUE(window->Button_Send->hasFocus());
  user.Press({XK_space});
  ASSERT_TRUE(PumpUntil([&] { return window->MessageBody_Edit->hasFocus(); }, kBound));
  user.Press({XK_r});
  user.Press({XK_Tab});
  ASSERT_TRUE(PumpUntil([&] { return window->Button_Send->hasFocus(); }, kBound));
  user.Press({XK_space});
  ExpectTheFocusBackInTheInstantWindow(*window);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmSendMessageCommand));
  site.WithModel([](standin::Model& model) { EXPECT_EQ(model.Part<standin::Messages>().outbox.size(), 1u); });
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

struct KeyboardCase {
  const char* name;
  testing_support::WindowManager manager;
};

class KeyboardOnTheDesktop : public testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardOnTheDesktop, AsTheUserHasIt) {
  testing_support::Desktop desktop("1024x768", testing_support::Panel::Trayer, testing_support::PanelStart::First,
                                   GetParam().manager);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb or Xfce's settings daemon is not installed";
  ASSERT_TRUE(desktop.Ready()) << "the window manager and the tray did not come up: " << desktop.State();
  testing_support::HelperProcess child(
      testing_support::HelperProcess::ThisTestProgram(std::string("KeyboardOnTheDesktopChild.") + GetParam().name),
      {.set = {{"DISPLAY", desktop.Display()},
               {"QT_QPA_PLATFORM", "xcb"},
               {"QT_SCALE_FACTOR", "1"},
               {kCaseVariable, "1"}}});
  EXPECT_EQ(child.Wait(std::chrono::seconds(100)), 0);
}

std::vector<KeyboardCase> Cases() {
  std::vector<KeyboardCase> cases;
  for (const auto manager : {testing_support::WindowManager::Openbox, testing_support::WindowManager::Xfwm4}) {
    for (const char* name : {"TrayMenu", "TrayDoubleClick", "SettingsDialogEscape", "LogBrowserClosedByTheWindowManager",
                             "MessageWindowEscape", "MessageWindowSent", "MovedByKeys"}) {
      cases.push_back({name, manager});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardOnTheDesktop, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<KeyboardCase>& info) {
                           return std::string(testing_support::Name(info.param.manager)) + "_" + info.param.name;
                         });

}  // namespace
