#pragma once
// The program fixture with what the tests of the check cycle, the alerts and the tray menu
// share: checks run by hand, and the alert state as the user sees it.
//
//   class MyTest : public testsupport::AlertProgramTest {};
//   TEST_F(MyTest, Something) {
//     WriteAccountSettings();
//     StartQuietly();                    // the timers stay still: checks run when asked
//     ASSERT_TRUE(RunCheck());
//     EXPECT_TRUE(AlertPending()); EXPECT_EQ(browser.Urls(), ...);
//   }
#include "app/AlertUnit.h"
#include "app/AlertWindow.h"
#include "service/commands/CommandMessages.h"
#include "tests/FileText.h"
#include "tests/app/ProgramFixture.h"
#include "tools/standin/FriendDiaries.h"

#include <QAction>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class AlertProgramTest : public ProgramTest {
 protected:
  // The program with its timers stopped: no check or visitor read comes by itself.
  void StartQuietly() {
    StartProgram();
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
  }

  // One tick of the check timer, and the event loop until the home-page result is handled.
  bool RunCheck() {
    const std::size_t before = HandledCount(jubo::kWmReadCommand);
    Form_Alert->Timer_CheckTimer();
    return PumpUntilHandled(jubo::kWmReadCommand, std::chrono::seconds(20), before + 1);
  }

  void AddFriendDiary(int id, const std::string& title, const std::string& owner = "はなこ") {
    site.WithModel([&](standin::Model& model) {
      auto& entries = model.Part<standin::FriendDiaries>().entries;
      entries.insert(entries.begin(), standin::FriendDiary{id, 2001, owner, title, platform::Now()});
    });
  }

  // Alert state as the user sees it.
  bool AlertPending() const { return Form_Alert->TrayMenu().PM_OKNotify->isVisible(); }
  int TrayIcon() const { return Form_Alert->TrayIcon().IconIndex(); }
  std::string TrayHint() const { return Form_Alert->TrayIcon().Hint(); }
  bool PopupShown() const { return Form_AlertWindow->isVisible(); }
  std::string PopupText() const { return Form_AlertWindow->Label_AlertMessage->text().toStdString(); }
  // Whether the popup shows its line that no browser started.
  static bool PopupSaysNoBrowser() {
    return !Form_AlertWindow->Label_NoBrowser->isHidden() &&
           Form_AlertWindow->Label_NoBrowser->text() == QStringLiteral("ブラウザを起動できませんでした。");
  }

  // The console lines that contain the text.
  std::vector<std::string> ConsoleLinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : ConsoleLines()) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  // The box a failed read leaves: none for a failed transfer (3), else the error's text under
  // the login (1) or server-error (2) caption.
  void ExpectFailureBox(int code, const std::string& text) const {
    if (code == 3) {
      EXPECT_TRUE(ui.Shown().empty());
    } else {
      EXPECT_EQ(ui.Shown(), (std::vector<platform::ShownMessageBox>{platform::ProgramBox(
                                text, code == 1 ? "Jubo Alert - ログインエラー"
                                                : "Jubo Alert - 500 Internal Server Error")}));
    }
  }
};

}  // namespace testsupport
