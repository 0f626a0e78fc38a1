/*
 * Drives the settings dialog of a started program through its handlers, real key and mouse events
 * and the settings file, and checks what OK, Cancel and the close button store. Each test writes
 * account settings, starts the program, then shows Form_Setting through ShowDialog so that the
 * show's events have run. StopTimers is called after each start and each OK, so that no read of
 * the program's own falls between a test's steps. Key presses go to the dialog's window so that
 * the focused control gets them. File dialogs are answered by arming OnNextModalDialog before the
 * handler that opens them.
 */
#include "windows/SettingUnit.h"

#include "components/NumberEdit.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadCommand.h"
#include "tests/QtOwnThreads.h"
#include "tests/app/ProgramFixture.h"
#include "tests/windows/ModalDialog.h"
#include "windows/HotKeyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <regex>

namespace {

using platform::ShownMessageBox;

class SettingDialogTest : public testsupport::ProgramTest {
 protected:
  // The settings file without its decoy password, which every save writes anew.
  std::string SettingsWithoutDecoy() const {
    // The pattern blanks the value up to the line end, whatever line break the file uses, so two
    // saves of the same options compare equal.
    return std::regex_replace(SettingsText(), std::regex("Password=[^\\r\\n]*"), "Password=");
  }

  // Pumping lets the events queued by show() run, so focus and layout are settled before a test
  // reads them.
  void ShowDialog() {
    Form_Setting->show();
    PumpEvents();
  }

  // No check and no visitor read of the program's own comes between the test's steps.
  static void StopTimers() {
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
  }

  // Per the hot-key cases below, Ctrl adds 0x10000, Alt 0x20000 and Shift 0x40000 to the key's
  // code, which for J is 0x4A.
  static constexpr int kCtrlAltJ = 0x20000 + 0x10000 + 0x4A;

  // The program started with Ctrl+Alt+J as its hot key, its timers stopped.
  void StartWithHotKey() {
    // The hot key is in the file before the start, so the program loads it; later checks that OK
    // still stores kCtrlAltJ rely on this.
    WriteAccountSettings("HotKeyCodeForInstant=" + std::to_string(kCtrlAltJ) + "\n");
    StartProgram();
    StopTimers();
  }

  // Keys as the window system delivers them: to the control that has the focus.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sent to the window handle rather than a widget, so Qt routes the key to the focus widget and
    // the dialog's own key handling applies.
    QTest::keyClick(Form_Setting->windowHandle(), key, modifiers);
  }

  static void ClickTab(QWidget* page) {
    QTabBar* tabs = Form_Setting->Setting_PageControl->tabBar();
    // A click at the tab's centre, as a user would make. A failing ASSERT here returns only from
    // this helper, and the calling test goes on.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Form_Setting->Setting_PageControl->indexOf(page)).center());
    ASSERT_EQ(Form_Setting->Setting_PageControl->currentWidget(), page);
  }
};

TEST_F(SettingDialogTest, OkWithoutEditsChangesNothingButTheCycleTable) {
  // 90000 is not one of the table's cycles. The other values differ from the defaults, so any
  // change made by OK would show in the text.
  WriteAccountSettings(
      "Cycle=90000\nEnableAlertMessage=0\nEnableAlertCommunity=1\nEnableNotifyCommunityForID=1\n"
      "HotKeyCodeForInstant=327802\nEnableShowAlertWindow=0\nEnableAutoHideAlertWindow=1\n"
      "AutoHideAlertWindowTime=25\nAlertSoundFileName=/tmp/鳴る.wav\nEnableAlertSound=1\nUseDefaultBrowser=0\n"
      "CustomBrowserPath=/usr/bin/firefox\nTrayIconDBClickBehavior=7\nFootprintLogCycle=15\nWindowColor=1\n"
      "EnableLoggingFootprint=0\nListCheckCommunityID0=12\nListCheckCommunityID1=34\n");
  StartProgram();
  // Saving first brings the file into the program's own form, so the comparison below sees only
  // what OK changes.
  ASSERT_TRUE(OptionContainer->Save());
  const std::string before = SettingsWithoutDecoy();

  ShowDialog();
  Form_Setting->Button_OKClick();

  EXPECT_FALSE(Form_Setting->isVisible());
  EXPECT_TRUE(ui.Shown().empty());
  // A cycle outside the table shows as 5 minutes and is stored so; nothing else changes.
  EXPECT_EQ(OptionContainer->Cycle(), 300000);
  // Only the Cycle line may differ: 90000 becomes 300000, the table's entry at index 3.
  EXPECT_EQ(SettingsWithoutDecoy(), std::regex_replace(before, std::regex("Cycle=90000"), "Cycle=300000"));
  EXPECT_EQ(OptionContainer->TrayIconDBClickBehavior, 7);
  EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, 327802);
}

// The seven page captions in the dialog's own font, side by side and whole: no scroll buttons.
TEST_F(SettingDialogTest, EveryPageCaptionShowsWhole) {
  WriteAccountSettings();
  StartProgram();
  ShowDialog();
  const QTabBar* tabs = Form_Setting->Setting_PageControl->tabBar();
  // The bar must have seven tabs. Its preferred width fitting its real width, together with hidden
  // scroll buttons, means that no caption is scrolled out of view.
  ASSERT_EQ(tabs->count(), 7);
  EXPECT_LE(tabs->sizeHint().width(), tabs->width());
  for (const QToolButton* scroll : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(scroll->isVisible());
  const QFontMetrics metrics(tabs->font());
  for (int i = 0; i < tabs->count(); ++i) {
    SCOPED_TRACE(tabs->tabText(i).toStdString());
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)));
    // Each caption's advance in the bar's own font must fit inside its tab.
    EXPECT_LE(metrics.horizontalAdvance(tabs->tabText(i)), tabs->tabRect(i).width());
  }
  // The pages and the buttons inside the dialog.
  for (const QWidget* part : std::initializer_list<const QWidget*>{Form_Setting->Setting_PageControl,
                                                                   Form_Setting->Button_OK, Form_Setting->Button_Cancel}) {
    EXPECT_TRUE(Form_Setting->rect().contains(part->geometry()));
  }
}

TEST_F(SettingDialogTest, OkRefusesAnEmptyAccount) {
  struct Case {
    const char* email;
    const char* password;
    const char* text;
    const char* title = "未入力項目があります";
  };
  // 999 bytes is the longest password that is accepted. tooLong is one byte more, and it gets its
  // own text and title.
  const std::string longest(999, 'p');
  const std::string tooLong = longest + "p";
  // With both fields empty, one box shows both messages joined by a newline, the address first.
  const Case cases[] = {
      {"", "pw", "メールアドレスが入力されていません。"},
      {"a@b", "", "パスワードが入力されていません。"},
      {"", "", "メールアドレスが入力されていません。\nパスワードが入力されていません。"},
      // The settings file holds at most 999 bytes of password.
      {"a@b", tooLong.c_str(), "パスワードが長すぎるため保存できません（999バイトまで）。", "Jubo Alert - エラー"},
  };
  // The diary option starts off and every row ticks it. A refused OK therefore shows as the option
  // staying false and the file staying byte for byte the same.
  WriteAccountSettings("EnableAlertDiary=0\n");
  StartProgram();
  const std::string before = SettingsText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui.Clear();
    ShowDialog();
    Form_Setting->Edit_UserEMail->setText(QString::fromUtf8(c.email));
    Form_Setting->Edit_UserPassword->setText(QString::fromUtf8(c.password));
    Form_Setting->CheckBox_AlertDiary->setChecked(true);
    Form_Setting->Button_OKClick();
    EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{c.text, c.title}}));
    EXPECT_TRUE(Form_Setting->isVisible());
    EXPECT_FALSE(OptionContainer->EnableAlertDiary);
    EXPECT_EQ(SettingsText(), before);
    // Cancel hides the dialog, so the next row's ShowDialog starts from the stored settings.
    Form_Setting->Button_CancelClick();
  }
}

TEST_F(SettingDialogTest, CancelAndTheCloseButtonStoreNothing) {
  WriteAccountSettings();
  StartProgram();
  const std::string before = SettingsText();
  // Cancel and the close button run in turn on the same dialog. Before each one, the address is
  // changed and cycle index 8 is chosen.
  for (const bool closeButton : {false, true}) {
    ShowDialog();
    Form_Setting->Edit_UserEMail->setText(QStringLiteral("other@example.com"));
    Form_Setting->ComboBox_CheckCycle->setCurrentIndex(8);
    if (closeButton) {
      Form_Setting->close();
    } else {
      Form_Setting->Button_CancelClick();
    }
    EXPECT_FALSE(Form_Setting->isVisible());
    EXPECT_EQ(OptionContainer->Email, testsupport::kEmail);
    EXPECT_EQ(SettingsText(), before);
  }
  // Showing again reloads what the settings hold.
  ShowDialog();
  EXPECT_EQ(Form_Setting->Edit_UserEMail->text().toStdString(), testsupport::kEmail);
  // The index is back at 3, not the 8 chosen before closing.
  EXPECT_EQ(Form_Setting->ComboBox_CheckCycle->currentIndex(), 3);
}

TEST_F(SettingDialogTest, AChangedAccountLogsInAgainInsteadOfUsingTheOldSession) {
  struct Case {
    const char* name;
    const char* email;
    const char* password;
    bool siteTakesIt;     // the stand-in's account becomes the typed one (the old session stays valid)
    bool logsIn;          // the next read posts a login with the typed account
    int resultCode;
  };
  const Case cases[] = {
      {"another account", "hanako@example.com", "hanako-pw", true, true, jubo::kResultSuccess},
      {"a wrong password", testsupport::kEmail, "wrong", false, true, jubo::kResultLoginFailed},
      {"the same account", testsupport::kEmail, testsupport::kPassword, false, false, jubo::kResultSuccess},
  };
  WriteAccountSettings();
  StartProgram();
  Intercept = [](std::uint32_t, int) { return false; };  // the reads below are the test's own
  jubo::CHomeInfo home;
  std::string error;
  // Queues a read command straight onto the main form's worker and wakes it. It then waits up to
  // 20 seconds for one more handled read than before, and returns that read's result code.
  auto read = [&] {
    const std::size_t before = HandledCount(jubo::kWmReadCommand);
    Form_Alert->PushCommand(std::make_unique<jubo::CReadCommand>(&home, Form_Alert->Handle(), Form_Alert->Account(), &error));
    Form_Alert->WakeWorker();
    EXPECT_TRUE(PumpUntilHandled(jubo::kWmReadCommand, std::chrono::seconds(20), before + 1));
    return handled.back().resultCode;
  };
  // Collects the address and password of each login POST that the site received from the given
  // request index on.
  auto loginPosts = [this](std::size_t from) {
    std::vector<std::pair<std::string, std::string>> posts;
    const std::vector<standin::Request> requests = site.Requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
      if (requests[i].method == "POST" && requests[i].path == "/login.pl") {
        posts.emplace_back(requests[i].FormValue("email"), requests[i].FormValue("password"));
      }
    }
    return posts;
  };
  // Each row first resets the site model and the options to the first account and reads once, so
  // it starts from that account's session.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopTimers();
    site.WithModel([](standin::Model& model) {
      model.email = testsupport::kEmail;
      model.password = testsupport::kPassword;
    });
    OptionContainer->Email = testsupport::kEmail;
    OptionContainer->Password = testsupport::kPassword;
    ASSERT_EQ(read(), jubo::kResultSuccess);  // logged in (or still) as the first account

    ShowDialog();
    // Ctrl+A followed by typing replaces each field's text through real key events, as a user's
    // edit would.
    for (auto [edit, text] : {std::pair{Form_Setting->Edit_UserEMail, c.email}, {Form_Setting->Edit_UserPassword, c.password}}) {
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(Form_Setting->Button_OK, Qt::LeftButton);
    ASSERT_FALSE(Form_Setting->isVisible());
    // Stopped again after OK, so that the only read between here and the check is the test's own.
    StopTimers();
    // In the changed-account row the site now accepts only the typed credentials. A read that kept
    // the old session would still succeed there, so only the login POST shows that the new account
    // is in use.
    if (c.siteTakesIt) {
      site.WithModel([&](standin::Model& model) {
        model.email = c.email;
        model.password = c.password;
      });
    }

    // Only requests from this mark on are counted, so the login made by the row's first read is
    // left out.
    const std::size_t mark = site.Requests().size();
    EXPECT_EQ(read(), c.resultCode);
    using Posts = std::vector<std::pair<std::string, std::string>>;
    // For a wrong password there is one login with it and kResultLoginFailed. For the same account
    // there is no login at all.
    const Posts expected = c.logsIn ? Posts{{c.email, c.password}} : Posts{};
    EXPECT_EQ(loginPosts(mark), expected);
  }
}

TEST_F(SettingDialogTest, CycleTable) {
  const int cycles[] = {60000, 120000, 180000, 300000, 600000, 900000, 1200000, 1800000, 3600000};
  // All 9 entries are checked in both directions.
  for (int index = 0; index < 9; ++index) {
    EXPECT_EQ(TForm_Setting::IndexToCycle(index), cycles[index]);
    EXPECT_EQ(TForm_Setting::CycleToIndex(cycles[index]), index);
  }
  // Cycles off the table map to index 3 and not to the nearest entry: 90000 lies between 60000 and
  // 120000, 420000 between 300000 and 600000. Indexes outside 0..8 map back to 300000.
  EXPECT_EQ(TForm_Setting::CycleToIndex(90000), 3);
  EXPECT_EQ(TForm_Setting::CycleToIndex(420000), 3);
  EXPECT_EQ(TForm_Setting::IndexToCycle(-1), 300000);
  EXPECT_EQ(TForm_Setting::IndexToCycle(9), 300000);
}

// Keys typed into the hot-key control: only a key with Ctrl or Alt, or a function key alone,
// becomes the hot key; any other key is every program's typing and leaves the control as it was.
TEST_F(SettingDialogTest, TheHotKeyControlTakesOnlyKeysThatNoProgramTypes) {
  // 0x20000 + 122 shows as Alt+F11, consistent with Alt adding 0x20000.
  WriteAccountSettings(std::string("HotKeyCodeForInstant=") + std::to_string(0x20000 + 122) + "\n");
  StartProgram();
  ShowDialog();
  THotKeyEdit* edit = Form_Setting->HotKey_InstantJubo;
  EXPECT_EQ(edit->text(), QStringLiteral("Alt+F11"));
  ClickTab(Form_Setting->Operation_TabSheet);
  // The click gives the control the focus, so Press reaches it.
  QTest::mouseClick(edit, Qt::LeftButton);
  ASSERT_EQ(Form_Setting->focusWidget(), edit);

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int code;  // the control's afterwards: a refused key leaves the one before
    const char* text;
  };
  // The first row sets Ctrl+Shift+F12, which is 0x40000 + 0x10000 + 123 = 0x5007B. Each refused
  // key after it must leave 0x5007B and its text. Ctrl+Shift+! is stored with code 0x31 and shown
  // as Ctrl+Shift+1. Backspace clears the control to 0, shown as なし, and the refused keys after
  // that leave 0.
  const Case cases[] = {
      {Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier, 0x40000 + 0x10000 + 123, "Ctrl+Shift+F12"},
      {Qt::Key_A, Qt::NoModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_A, Qt::ShiftModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_Exclam, Qt::ShiftModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_Left, Qt::NoModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_Right, Qt::NoModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_PageDown, Qt::NoModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_Space, Qt::NoModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_5, Qt::KeypadModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_F5, Qt::ShiftModifier, 0x5007B, "Ctrl+Shift+F12"},
      {Qt::Key_Shift, Qt::ShiftModifier, 0x5007B, "Ctrl+Shift+F12"},  // a modifier alone
      {Qt::Key_J, Qt::ControlModifier | Qt::AltModifier, 0x20000 + 0x10000 + 0x4A, "Ctrl+Alt+J"},
      {Qt::Key_A, Qt::AltModifier, 0x20000 + 0x41, "Alt+A"},
      {Qt::Key_Left, Qt::ControlModifier, 0x10000 + 0x25, "Ctrl+←"},
      {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 0x40000 + 0x10000 + 0x31, "Ctrl+Shift+1"},
      {Qt::Key_5, Qt::KeypadModifier | Qt::ControlModifier, 0x10000 + 0x65, nullptr},
      {Qt::Key_F5, Qt::NoModifier, 0x74, "F5"},
      {Qt::Key_F24, Qt::NoModifier, 0x87, "F24"},
      {Qt::Key_Backspace, Qt::NoModifier, 0, "なし"},
      {Qt::Key_A, Qt::NoModifier, 0, "なし"},
      {Qt::Key_Up, Qt::NoModifier, 0, "なし"},
  };
  for (const Case& c : cases) {
    // The trace names the key combination, so a failing row can be found.
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    Press(c.key, c.modifiers);
    EXPECT_EQ(edit->HotKeyCode(), c.code);
    // A row with a null text checks only the code.
    if (c.text) {
      EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    }
  }
  // Ctrl+Shift+F12 is set again, then the refused Down key is pressed, so OK must store 0x5007B
  // and not anything from the refused key.
  Press(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  Press(Qt::Key_Down);
  QTest::mouseClick(Form_Setting->Button_OK, Qt::LeftButton);
  EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, 0x5007B);
}

// Each showing starts at the shown page's first field, wherever the focus was left: an arrow or
// Ctrl+Tab meant for the pages never reaches the hot-key control.
TEST_F(SettingDialogTest, EachShowingStartsAtTheShownPagesFirstField) {
  // Starting with Ctrl+Alt+J means that a stray key reaching the hot-key control would show as a
  // changed code.
  StartWithHotKey();
  TForm_Setting* dialog = Form_Setting;
  ShowDialog();
  struct Case {
    QWidget* page;
    QWidget* leftIn;  // the field the focus is left in
    QWidget* first;
  };
  const Case cases[] = {
      {dialog->Account_TabSheet, dialog->Edit_UserPassword, dialog->Edit_UserEMail},
      {dialog->Check_TabSheet, dialog->CheckBox_AlertMovieComment, dialog->CheckBox_AlertMessage},
      {dialog->ListCheck_TabSheet, dialog->Button_DelCommunity, dialog->CheckBox_ListCommunityID},
      {dialog->Way_TabSheet, dialog->CheckBox_SealReceiveMessage, dialog->CheckBox_EnableAlertSound},
      {dialog->Browser_TabSheet, dialog->CustomBrowser_RadioButton, dialog->DefaultBrowser_RadioButton},
      {dialog->Log_TabSheet, dialog->CheckBox_OutoutLogs, dialog->CheckBox_EnableFootprintLog},
      {dialog->Operation_TabSheet, dialog->HotKey_InstantJubo, dialog->ComboBox_DBClickBehavior},
  };
  QTabWidget* pages = dialog->Setting_PageControl;
  for (const Case& c : cases) {
    SCOPED_TRACE(pages->tabText(pages->indexOf(c.page)).toStdString());
    ShowDialog();
    ClickTab(c.page);
    // The click lands near the field's left edge, where a check box or radio button has its
    // indicator. Escape then hides the dialog with the focus still left in that field.
    QTest::mouseClick(c.leftIn, Qt::LeftButton, {}, QPoint(4, c.leftIn->height() / 2));
    ASSERT_EQ(dialog->focusWidget(), c.leftIn);
    Press(Qt::Key_Escape);
    ASSERT_FALSE(dialog->isVisible());

    // On the next show the page is kept, but the focus is on its first field. Right and Ctrl+Tab
    // must then leave the hot key at kCtrlAltJ, even on the Operation page, where the hot-key
    // control was the field left in.
    ShowDialog();
    ASSERT_EQ(pages->currentWidget(), c.page);
    EXPECT_EQ(dialog->focusWidget(), c.first);
    Press(Qt::Key_Right);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog->HotKey_InstantJubo->HotKeyCode(), kCtrlAltJ);
    Press(Qt::Key_Return);  // OK
    ASSERT_FALSE(dialog->isVisible());
    // The Return key acted as OK and kept Ctrl+Alt+J. The timers are stopped again before the next
    // row.
    EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, kCtrlAltJ);
    StopTimers();
  }
  // No message box appeared in any row.
  EXPECT_TRUE(ui.Shown().empty());
}

// The page control's keys typed in the hot-key control do there what they do in the dialog's
// other fields: Ctrl+Tab and Ctrl+Shift+Tab change the page, Ctrl+PageUp and Ctrl+PageDown
// nothing. None of them becomes the hot key (Ctrl+Tab is every browser's next tab), and OK
// keeps the key the control had.
TEST_F(SettingDialogTest, ThePageKeysDoInTheHotKeyControlWhatTheyDoInTheOtherFields) {
  StartWithHotKey();
  TForm_Setting* dialog = Form_Setting;
  ShowDialog();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* page;  // where the key leads from その他, the last page
  };
  // Every row starts on the Operation page, the last one. Ctrl+Tab wraps to the first page,
  // Ctrl+Shift+Tab goes back one page, and Ctrl+PageUp and Ctrl+PageDown leave the page where it
  // is.
  const Case cases[] = {
      {Qt::Key_Tab, Qt::ControlModifier, dialog->Account_TabSheet},
      // Shift+Tab as the X server has it.
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, dialog->Log_TabSheet},
      {Qt::Key_PageUp, Qt::ControlModifier, dialog->Operation_TabSheet},
      {Qt::Key_PageDown, Qt::ControlModifier, dialog->Operation_TabSheet},
  };
  QTabWidget* pages = dialog->Setting_PageControl;
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    // In another field of the page.
    ShowDialog();
    ClickTab(dialog->Operation_TabSheet);
    // The first half records what the key does in an ordinary field, so the second half can hold
    // the hot-key control to the same result.
    QTest::mouseClick(dialog->CheckBox_AlwayTopInstnat, Qt::LeftButton);
    ASSERT_EQ(dialog->focusWidget(), dialog->CheckBox_AlwayTopInstnat);
    Press(c.key, c.modifiers);
    EXPECT_EQ(pages->currentWidget(), c.page) << pages->tabText(pages->currentIndex()).toStdString();
    Press(Qt::Key_Escape);
    ASSERT_FALSE(dialog->isVisible());

    // In the hot-key control.
    ShowDialog();
    ClickTab(dialog->Operation_TabSheet);
    QTest::mouseClick(dialog->HotKey_InstantJubo, Qt::LeftButton);
    ASSERT_EQ(dialog->focusWidget(), dialog->HotKey_InstantJubo);
    Press(c.key, c.modifiers);
    EXPECT_EQ(pages->currentWidget(), c.page) << pages->tabText(pages->currentIndex()).toStdString();
    // The code stays kCtrlAltJ, so none of these keys became the hot key.
    EXPECT_EQ(dialog->HotKey_InstantJubo->HotKeyCode(), kCtrlAltJ) << dialog->HotKey_InstantJubo->text().toStdString();
    Press(Qt::Key_Return);  // OK
    ASSERT_FALSE(dialog->isVisible());
    EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, kCtrlAltJ);
    StopTimers();
  }
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(SettingDialogTest, EnabledStates) {
  // These settings make most dependent controls start disabled: no popup, no sound, no community
  // filter, the default browser, no footprint log and no message alert.
  WriteAccountSettings(
      "EnableShowAlertWindow=0\nEnableAutoHideAlertWindow=1\nEnableAlertSound=0\nEnableNotifyCommunityForID=0\n"
      "UseDefaultBrowser=1\nEnableLoggingFootprint=0\nEnableAlertMessage=0\n");
  StartProgram();
  ShowDialog();
  TForm_Setting& dialog = *Form_Setting;
  // The auto-hide rule runs after the popup rule.
  EXPECT_FALSE(dialog.CheckBox_AutoHideAlertWindow->isEnabled());
  EXPECT_FALSE(dialog.CheckBox_MoveFocusToAlertWindow->isEnabled());
  EXPECT_FALSE(dialog.AlertWindowKey_CheckBox->isEnabled());
  // The hide time and the appease box are enabled even though the popup is off, because auto-hide
  // is on and its rule is applied last.
  EXPECT_TRUE(dialog.NumberEdit_AlertWinHideTime->isEnabled());
  EXPECT_TRUE(dialog.CheckBox_AppeaseWithAlertWindow->isEnabled());
  EXPECT_FALSE(dialog.Edit_AlertSoundFileName->isEnabled());
  EXPECT_FALSE(dialog.Button_AlertSoundBrowse->isEnabled());
  EXPECT_FALSE(dialog.ListBox_Communities->isEnabled());
  EXPECT_FALSE(dialog.ListBox_CheckCommunities->isEnabled());
  // The add button stays enabled while both community lists are disabled.
  EXPECT_TRUE(dialog.Button_AddCommunity->isEnabled());
  EXPECT_FALSE(dialog.BrowserPath_Edit->isEnabled());
  EXPECT_FALSE(dialog.BrowserBrowse_Button->isEnabled());
  for (QWidget* control : std::initializer_list<QWidget*>{dialog.NumberEdit_FootprintCycle, dialog.Label_FootprintCycle,
                                                          dialog.Label_NewFootprint, dialog.CheckBox_AlertFootprint,
                                                          dialog.CheckBox_ListFootprint, dialog.Label_FootprintCheck}) {
    EXPECT_FALSE(control->isEnabled());
  }
  EXPECT_FALSE(dialog.CheckBox_NotifyNewMesByMessenger->isEnabled());

  // Clicks bring each group in line.
  dialog.CheckBox_AlertWindow->click();
  EXPECT_TRUE(dialog.CheckBox_AutoHideAlertWindow->isEnabled());
  EXPECT_TRUE(dialog.NumberEdit_AlertWinHideTime->isEnabled());
  dialog.CheckBox_AutoHideAlertWindow->click();
  EXPECT_FALSE(dialog.NumberEdit_AlertWinHideTime->isEnabled());
  EXPECT_FALSE(dialog.CheckBox_AppeaseWithAlertWindow->isEnabled());
  dialog.CheckBox_AlertWindow->click();
  EXPECT_FALSE(dialog.CheckBox_AutoHideAlertWindow->isEnabled());
  dialog.CheckBox_EnableAlertSound->click();
  EXPECT_TRUE(dialog.Edit_AlertSoundFileName->isEnabled());
  dialog.CheckBox_ListCommunityID->click();
  EXPECT_TRUE(dialog.ListBox_CheckCommunities->isEnabled());
  dialog.CustomBrowser_RadioButton->click();
  EXPECT_TRUE(dialog.BrowserPath_Edit->isEnabled());
  dialog.CheckBox_EnableFootprintLog->click();
  EXPECT_TRUE(dialog.Label_FootprintCheck->isEnabled());
  dialog.CheckBox_AlertMessage->click();
  EXPECT_TRUE(dialog.CheckBox_NotifyNewMesByMessenger->isEnabled());
}

TEST_F(SettingDialogTest, NotifyCommunities) {
  // The check list holds the ids 7, 99 and 5 in that order; no community in the list has id 99.
  WriteAccountSettings("ListCheckCommunityID0=7\nListCheckCommunityID1=99\nListCheckCommunityID2=5\n");
  StartProgram();
  jubo::CommunityItem first(5, false);
  first.name = L"いぬ部";
  jubo::CommunityItem second(7, false);
  second.name = L"<b>あめ</b>";
  jubo::CommunityItem third(8, false);
  third.name = L"うみ";
  // The name with markup tests that names are shown as plain text; it also sorts first.
  OptionContainer->Communities.items = {first, second, third};
  ShowDialog();
  TForm_Setting& dialog = *Form_Setting;

  ASSERT_EQ(dialog.ListBox_Communities->count(), 3);
  // Sorted by name; names are plain text.
  EXPECT_EQ(dialog.ListBox_Communities->item(0)->text(), QStringLiteral("<b>あめ</b>"));
  ASSERT_EQ(dialog.ListBox_CheckCommunities->count(), 2);  // 99 is not in the list
  EXPECT_EQ(dialog.ListBox_CheckCommunities->item(0)->data(Qt::UserRole).toInt(), 7);
  EXPECT_EQ(dialog.ListBox_CheckCommunities->item(1)->data(Qt::UserRole).toInt(), 5);

  // Adding one that is listed keeps one entry; adding another adds it.
  dialog.ListBox_Communities->setCurrentRow(1);  // いぬ部
  dialog.Button_AddCommunityClick();
  EXPECT_EQ(dialog.ListBox_CheckCommunities->count(), 2);
  dialog.ListBox_Communities->setCurrentRow(2);  // うみ
  dialog.Button_AddCommunityClick();
  EXPECT_EQ(dialog.ListBox_CheckCommunities->count(), 3);
  dialog.ListBox_CheckCommunities->setCurrentRow(0);  // あめ
  dialog.Button_DelCommunityClick();
  EXPECT_EQ(dialog.ListBox_CheckCommunities->count(), 2);

  // After OK the ids are stored as 5 and 8 in the list's order, then 99, which had no row, then 0
  // in the first free slot. The file holds these slots as well.
  dialog.Button_OKClick();
  // The listed ids in the list's order, then the id not (yet) in the community list, then 0.
  EXPECT_EQ(OptionContainer->GetCheckCommunityID(0), 5);
  EXPECT_EQ(OptionContainer->GetCheckCommunityID(1), 8);
  EXPECT_EQ(OptionContainer->GetCheckCommunityID(2), 99);
  EXPECT_EQ(OptionContainer->GetCheckCommunityID(3), 0);
  const std::string text = SettingsText();
  EXPECT_NE(text.find("ListCheckCommunityID2=99"), std::string::npos);
  EXPECT_NE(text.find("ListCheckCommunityID3=0"), std::string::npos);
}

TEST_F(SettingDialogTest, FootprintCycleTypedAsZeroBecomesOne) {
  WriteAccountSettings("FootprintLogCycle=15\n");
  StartProgram();
  ShowDialog();
  TNumberEdit* edit = Form_Setting->NumberEdit_FootprintCycle;
  edit->setFocus();
  edit->selectAll();
  // A typed 0 becomes 1 at once, so the value never reads as 0. The following 2 appends to make
  // 12.
  QTest::keyClick(edit, Qt::Key_0);
  EXPECT_EQ(edit->text(), QStringLiteral("1"));
  EXPECT_EQ(edit->Value(), 1);
  QTest::keyClicks(edit, "2");
  Form_Setting->Button_OKClick();
  EXPECT_EQ(OptionContainer->FootprintLogCycle(), 12);
}

TEST_F(SettingDialogTest, BrowseStartsAtTheEnteredPath) {
  JUBO_SKIP_WHERE_QT_STARTS("the file dialog's file-info gatherer");
  WriteAccountSettings("UseDefaultBrowser=0\n");
  StartProgram();
  const std::filesystem::path old = home / "old-browser";
  const std::filesystem::path chosen = home / "new-browser";
  testing_support::WriteText(old, "");
  testing_support::WriteText(chosen, "");
  ShowDialog();
  Form_Setting->BrowserPath_Edit->setText(QString::fromStdString(old.string()));
  QString offered;
  // The action runs only once the file dialog's own loop has shown it, so it must be armed before
  // the click that calls exec(). It records the file the dialog offered, then types the new path.
  testsupport::OnNextModalDialog<QFileDialog>([&](QFileDialog* dialog) {
    offered = dialog->selectedFiles().value(0);
    testsupport::ChooseFile(dialog, QString::fromStdString(chosen.string()));
  });
  Form_Setting->BrowserBrowse_ButtonClick();
  // The dialog offered the path that was already in the edit.
  EXPECT_EQ(offered.toStdString(), old.string());
  EXPECT_EQ(Form_Setting->BrowserPath_Edit->text().toStdString(), chosen.string());

  // An empty sound setting leaves the edit with what it showed.
  Form_Setting->Edit_AlertSoundFileName->setText(QStringLiteral("/tmp/typed.wav"));
  Form_Setting->Button_CancelClick();
  ShowDialog();
  EXPECT_EQ(Form_Setting->Edit_AlertSoundFileName->text(), QStringLiteral("/tmp/typed.wav"));
}

}  // namespace
