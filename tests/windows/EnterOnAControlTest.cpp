// Enter on a control of a window that is no dialog does the same under both of Qt's themes that
// the program meets on Linux: its generic one (a bare X server; offscreen here) and its GNOME one
// (Xfce, GNOME and others), which counts Return among the keys that press a control and which
// only the xcb platform takes (an X server of the test's own here, with QT_QPA_PLATFORMTHEME).
// A button does what a click does, once; a check box or a combo box leaves the key to the
// window, which has nothing for it.
#include "state/OptionContainerUnit.h"
#include "tests/QtOwnThreads.h"
#include "tests/ScopedVariable.h"
#include "tests/app/ProgramFixture.h"
#include "tests/platform/qt/XvfbServer.h"
#include "tests/windows/ReceivedMessage.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/MassageUnit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using platform::ShownMessageBox;

enum class Theme { Generic, Gnome };

// Comes before the program's fixture: the application object is made under the theme.
class UnderTheTheme {
 protected:
  explicit UnderTheTheme(Theme theme) {
    if (theme != Theme::Gnome) return;
    server.emplace();
    if (!server->Available()) return;
    variables.emplace(testing_support::Variables{
        {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", server->Display()}, {"QT_QPA_PLATFORMTHEME", "gnome"}});
  }

  std::optional<testing_support::XvfbServer> server;
  std::optional<testing_support::ScopedVariables> variables;
};

class EnterOnAControlTest : public testing::WithParamInterface<Theme>,
                            public UnderTheTheme,
                            public testsupport::ProgramTest {
 protected:
  EnterOnAControlTest() : UnderTheTheme(GetParam()) {}

  void SetUp() override {
    if (GetParam() == Theme::Gnome) {
      if (!server->Available()) GTEST_SKIP() << "Xvfb is not installed";
      JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
      ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
    started_ = true;
    ProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
  }
  void TearDown() override {
    if (started_) ProgramTest::TearDown();
  }

  // The key pressed and let go on the control, in its window made active, through the window as
  // the window system hands it.
  void PressOn(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = control->window();
    window->activateWindow();
    ASSERT_TRUE(PumpUntil([window] { return window->isActiveWindow(); }));
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    QTest::keyClick(window->windowHandle(), key, modifiers);
  }

  static bool IsOpen(const QPointer<QWidget>& window) {
    return window && window->isVisible() &&
           std::find(OpenChildForms.begin(), OpenChildForms.end(), window.data()) != OpenChildForms.end();
  }

  void Settle() {
    for (int i = 0; i < 3; ++i) PumpEvents();
  }

 private:
  bool started_ = false;
};

TEST_P(EnterOnAControlTest, AButtonDoesWhatAClickDoesOnceOtherControlsLeaveIt) {
  OptionContainer->EnableSealReceiveMessage = false;

  {
    SCOPED_TRACE("返信 in a received message");
    Form_Alert->ShowReceivedMessage(testsupport::AReceivedMessage());
    auto* window = dynamic_cast<TForm_Message*>(OpenChildForms.back());
    QSignalSpy clicks(window->Button_Send, &QPushButton::clicked);
    PressOn(window->Button_Send, Qt::Key_Return);
    Settle();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(window->Mode(), TForm_Message::kReply);
    EXPECT_EQ(window->focusWidget(), window->MessageBody_Edit);
    EXPECT_TRUE(Form_Alert->Reads().sends.Entries().empty());

    SCOPED_TRACE("閉じる, by the keypad's Enter");
    const QPointer<QWidget> open = window;
    PressOn(window->Button_Close, Qt::Key_Enter, Qt::KeypadModifier);
    Settle();
    EXPECT_FALSE(IsOpen(open));
  }

  Form_Alert->PM_WriteDiaryClick();
  auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  {
    SCOPED_TRACE("the diary editor's premium check box");
    const bool premium = editor->CheckBox_juboPremium->isChecked();
    PressOn(editor->CheckBox_juboPremium, Qt::Key_Return);
    Settle();
    EXPECT_EQ(editor->CheckBox_juboPremium->isChecked(), premium);
    EXPECT_TRUE(ui.Shown().empty());
  }
  {
    SCOPED_TRACE("投稿, before the profile's ID is known");
    PressOn(editor->Button_Post, Qt::Key_Return);
    Settle();
    EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{
                              {"IDの取得が完了していません。\nもうしばらくしてから投稿して下さい。", "Jubo Alert - ID取得中"}}));
  }

  {
    SCOPED_TRACE("the log browser's list of visit kinds");
    Form_LogBrowser->show();
    Settle();
    QComboBox* list = Form_LogBrowser->ComboBox_FootprintType;
    PressOn(list, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(list->view()->isVisible()) << "the list opened";
    list->hidePopup();
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, EnterOnAControlTest, testing::Values(Theme::Generic, Theme::Gnome),
                         [](const testing::TestParamInfo<Theme>& info) {
                           return info.param == Theme::Gnome ? "Gnome" : "Generic";
                         });

}  // namespace
