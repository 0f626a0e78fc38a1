// The instant window's hot key around the settings dialog, with the program on an X server of
// its own (Xvfb), where the key is grabbed for real and another X client checks which keys
// the program holds.
#include "windows/SettingUnit.h"

#include "platform/qt/VirtualKeys.h"
#include "service/commands/CommandMessages.h"
#include "tests/QtOwnThreads.h"
#include "tests/app/ProgramFixture.h"
#include "tests/platform/qt/OnXvfb.h"
#include "tests/platform/qt/OtherXClient.h"
#include "windows/HotKeyEdit.h"
#include "windows/InfoUnit.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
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

}  // namespace
