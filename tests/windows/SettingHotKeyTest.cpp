// The instant window's hot key around the settings dialog, with the program on an X server of
// its own (Xvfb), where the key is grabbed for real and another X client checks which keys
// the program holds; for the keys the user types in the dialog, that server is a desktop with
// a window manager (openbox, xfwm4) and the other client types and clicks (XTEST).
#include "windows/SettingUnit.h"

#include "platform/qt/VirtualKeys.h"
#include "service/commands/CommandMessages.h"
#include "tests/QtOwnThreads.h"
#include "tests/ScopedVariable.h"
#include "tests/app/ProgramFixture.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/screen/Desktop.h"
#include "windows/HotKeyEdit.h"
#include "windows/InfoUnit.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kCtrlAltJ = 0x4A | platform::kHotKeyCtrl | platform::kHotKeyAlt;
constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// OnXvfb comes before the program's fixture: the application object is made on its server.
class SettingHotKeyTest : public testing_support::OnXvfb, public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    if (!server.Available()) GTEST_SKIP() << "Xvfb is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    ProgramTest::SetUp();
    other = std::make_unique<testing_support::OtherXClient>(server.Display());
    ASSERT_TRUE(other->Connected());
  }
  void TearDown() override {
    if (server.Available()) ProgramTest::TearDown();
  }

  static xcb_connection_t* ProgramConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
  }

  // Whether the other client may grab the key: not while the program holds it.
  bool OtherCanGrab(xcb_keysym_t keysym, std::uint16_t modifiers) {
    return other->CanGrab(ProgramConnection(), keysym, modifiers);
  }

  // The user presses the keys together on the X server.
  void Press(std::initializer_list<xcb_keysym_t> keys) { other->Press(keys); }

  std::unique_ptr<testing_support::OtherXClient> other;
};

TEST_F(SettingHotKeyTest, ANewKeyIsTakenThoughTheSettingsWereAnnouncedWhileTheDialogWasOpen) {
  WriteAccountSettings("HotKeyCodeForInstant=" + std::to_string(kCtrlAltJ) + "\n");
  StartProgram();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));

  Form_Alert->PM_SettingClick();
  PumpEvents();
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));  // free while a new key is typed

  // A friend-list read finishing announces the settings while the dialog is open.
  Form_Alert->FollowUps().StartReadMyJuboList();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMyJuboCommand));
  EXPECT_EQ(handled.back().resultCode, 0);
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));

  QTest::keyClick(Form_Setting->HotKey_InstantJubo, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
  QTest::mouseClick(Form_Setting->Button_OK, Qt::LeftButton);
  EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, 0x4B | platform::kHotKeyCtrl | platform::kHotKeyAlt);
  EXPECT_FALSE(OtherCanGrab(XK_k, kCtrlAlt));  // the new key is the program's
  EXPECT_TRUE(OtherCanGrab(XK_j, kCtrlAlt));   // the old one is let go

  // And it opens the instant window.
  ASSERT_FALSE(Form_Info->isVisible());
  Press({XK_Control_L, XK_Alt_L, XK_k});
  EXPECT_TRUE(PumpUntil([] { return Form_Info->isVisible(); }));
}

// A key that every program types, chosen in the dialog, is not taken: the other programs
// still get it, and the program keeps the hot key it had.
TEST_F(SettingHotKeyTest, AKeyWithoutCtrlOrAltTypedInTheDialogIsLeftToTheOtherPrograms) {
  WriteAccountSettings("HotKeyCodeForInstant=" + std::to_string(kCtrlAltJ) + "\n");
  StartProgram();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  struct Case {
    Qt::Key key;
    xcb_keysym_t keysym;
  };
  for (const Case& c : {Case{Qt::Key_A, XK_a}, Case{Qt::Key_Left, XK_Left}}) {
    SCOPED_TRACE(c.keysym);
    Form_Alert->PM_SettingClick();
    PumpEvents();
    QTabBar* tabs = Form_Setting->Setting_PageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(Form_Setting->Setting_PageControl->indexOf(Form_Setting->Operation_TabSheet)).center());
    QTest::mouseClick(Form_Setting->HotKey_InstantJubo, Qt::LeftButton);
    QTest::keyClick(Form_Setting->HotKey_InstantJubo, c.key);
    QTest::mouseClick(Form_Setting->Button_OK, Qt::LeftButton);
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
    PumpEvents();

    EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, kCtrlAltJ);
    EXPECT_TRUE(other->Receives(ProgramConnection(), c.keysym)) << "the program took the key from the desktop";
    EXPECT_FALSE(OtherCanGrab(XK_j, kCtrlAlt));
  }
}

// A hand-edited settings file with a plain key: nothing is registered, and the console says
// why once, however often the settings are announced.
TEST_F(SettingHotKeyTest, AStoredKeyWithoutCtrlOrAltIsNotRegisteredAndTheConsoleSaysWhyOnce) {
  WriteAccountSettings("HotKeyCodeForInstant=65\n");
  StartProgram();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  PumpEvents();
  EXPECT_TRUE(other->Receives(ProgramConnection(), XK_a)) << "the program took the key from the desktop";

  // OK unchanged announces the settings again.
  Form_Alert->PM_SettingClick();
  PumpEvents();
  QTest::mouseClick(Form_Setting->Button_OK, Qt::LeftButton);
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  PumpEvents();
  EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, 65);
  EXPECT_TRUE(other->Receives(ProgramConnection(), XK_a));
  EXPECT_FALSE(Form_Info->isVisible());

  std::vector<std::string> said;
  for (const std::string& line : ConsoleLines()) {
    if (line.find("ショートカットキー") != std::string::npos) said.push_back(line);
  }
  EXPECT_EQ(said, std::vector<std::string>{"Warn : Instant Juboのショートカットキー A はどのプログラムでも使うキーなので"
                                           "登録しません（Ctrl か Alt との組み合わせ、または F1～F24 だけのキーにしてください）。"});
}

// ---- On a desktop with a window manager (openbox, xfwm4), where the user clicks and types.

// The desktop comes before the program's fixture: the application object is made on its server.
class OnDesktop {
 protected:
  explicit OnDesktop(testing_support::WindowManager manager)
      : desktop("1024x768", testing_support::Panel::Trayer, testing_support::PanelStart::First, manager) {
    if (desktop.Available()) {
      variables_.emplace(testing_support::Variables{
          {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", desktop.Display()}, {"QT_SCALE_FACTOR", "1"}});
    }
  }

  testing_support::Desktop desktop;

 private:
  std::optional<testing_support::ScopedVariables> variables_;
};

class SettingHotKeyOnTheDesktop : public OnDesktop,
                                  public testsupport::ProgramTest,
                                  public testing::WithParamInterface<testing_support::WindowManager> {
 protected:
  SettingHotKeyOnTheDesktop() : OnDesktop(GetParam()) {}

  void SetUp() override {
    if (!desktop.Available()) GTEST_SKIP() << "Xvfb or Xfce's settings daemon is not installed";
    JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
    ASSERT_TRUE(desktop.Ready()) << "the window manager and the tray did not come up: " << desktop.State();
    ProgramTest::SetUp();
    started_ = true;
    user = std::make_unique<testing_support::OtherXClient>(desktop.Display());
    ASSERT_TRUE(user->Connected());
  }
  void TearDown() override {
    if (started_) ProgramTest::TearDown();
  }

  static xcb_connection_t* ProgramConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
  }

  // Whether the window stands where the program thinks it does: the window manager places
  // it after it is shown, and the program hears of that a little later.
  bool Placed(const QWidget& window) const {
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) return false;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(
            user->Connection(),
            xcb_translate_coordinates(user->Connection(), static_cast<xcb_window_t>(window.winId()), user->Root(),
                                      0, 0),
            nullptr),
        &std::free);
    return place && QPoint(place->dst_x, place->dst_y) == window.mapToGlobal(QPoint(0, 0));
  }

  // The user clicks on the point of the widget, on the screen (QT_SCALE_FACTOR 1).
  void Click(const QWidget& widget, QPoint point) const {
    const QPoint global = widget.mapToGlobal(point);
    user->Click(1, global.x(), global.y());
  }

  std::unique_ptr<testing_support::OtherXClient> user;

 private:
  bool started_ = false;
};

// The user opens the dialog, clicks その他 and the hot-key control and types one of the page
// control's keys there, then Enter: the key does what it does in the dialog's other fields
// (Ctrl+Tab and Ctrl+Shift+Tab change the page, Ctrl+PageUp and Ctrl+PageDown nothing), and
// the program holds the key it had, not the typed one, which every browser uses for its tabs.
TEST_P(SettingHotKeyOnTheDesktop, ThePageKeysTypedInTheHotKeyControlAreLeftToTheOtherPrograms) {
  WriteAccountSettings("HotKeyCodeForInstant=" + std::to_string(kCtrlAltJ) + "\n");
  StartProgram();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  Form_Alert->CheckTimer().SetEnabled(false);
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  constexpr std::uint16_t kCtrl = XCB_MOD_MASK_CONTROL;
  struct Case {
    std::initializer_list<xcb_keysym_t> keys;
    xcb_keysym_t key;
    std::uint16_t modifiers;
    const char* page;  // where the key leads from その他, the last page
  };
  const Case cases[] = {
      {{XK_Control_L, XK_Tab}, XK_Tab, kCtrl, "アカウント"},
      {{XK_Control_L, XK_Shift_L, XK_Tab}, XK_Tab, kCtrl | XCB_MOD_MASK_SHIFT, "ログ / 色 / サイクル"},
      {{XK_Control_L, XK_Prior}, XK_Prior, kCtrl, "その他"},
      {{XK_Control_L, XK_Next}, XK_Next, kCtrl, "その他"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Form_Alert->PM_SettingClick();
    TForm_Setting* dialog = Form_Setting;
    ASSERT_TRUE(PumpUntil([&] { return Placed(*dialog); }));
    QTabWidget* pages = dialog->Setting_PageControl;
    QTabBar* tabs = pages->tabBar();
    Click(*tabs, tabs->tabRect(pages->indexOf(dialog->Operation_TabSheet)).center());
    ASSERT_TRUE(PumpUntil([&] { return pages->currentWidget() == dialog->Operation_TabSheet; }));
    Click(*dialog->HotKey_InstantJubo, dialog->HotKey_InstantJubo->rect().center());
    ASSERT_TRUE(PumpUntil(
        [&] { return dialog->isActiveWindow() && dialog->focusWidget() == dialog->HotKey_InstantJubo; }));

    user->Press(c.keys);
    user->Press({XK_Return});  // OK
    // Hidden, and the focus gone for the program too: shown again before that word comes, the
    // dialog would not hear that the window manager gives it the focus back.
    ASSERT_TRUE(
        PumpUntil([&] { return !dialog->isVisible() && QGuiApplication::focusWindow() != dialog->windowHandle(); }));
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
    EXPECT_EQ(pages->tabText(pages->currentIndex()).toStdString(), c.page);
    EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, kCtrlAltJ) << "stored " << OptionContainer->HotKeyCodeForInstant;
    EXPECT_TRUE(user->CanGrab(ProgramConnection(), c.key, c.modifiers)) << "the program holds the typed key";
    EXPECT_FALSE(user->CanGrab(ProgramConnection(), XK_j, kCtrlAlt)) << "the program does not hold its own key";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SettingHotKeyOnTheDesktop,
                         testing::Values(testing_support::WindowManager::Openbox,
                                         testing_support::WindowManager::Xfwm4),
                         [](const testing::TestParamInfo<testing_support::WindowManager>& info) {
                           return std::string(testing_support::Name(info.param));
                         });

}  // namespace
