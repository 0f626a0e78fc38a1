#pragma once
// The program as main() starts it, for tests of the main form, its handlers and the windows:
// a program folder of the test's own (JUBO_ALERT_HOME) for the settings file and the
// database, a user of the test's own (tests/OwnUser.h: no browser session of the machine's
// user is imported, no sound server of the machine's is reached), the stand-in site on
// loopback with the service host pointed at it, the recording message boxes and browser (no
// test opens a page), a fixed local time and a sleeper that does not wait.
//
//   class MyTest : public testsupport::ProgramTest {};
//   TEST_F(MyTest, Something) {
//     WriteAccountSettings();             // optional: a settings file before the start
//     StartProgram();                     // the forms in start-up order, globals set
//     Form_Alert->PushCommand(...); Form_Alert->WakeWorker();
//     ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadCommand));
//     ... Form_Alert->Reads().homeRead.Result(), ConsoleLines(), ui.Shown(), browser.Urls(), site.Requests() ...
//   }
//
// The event loop runs only inside the Pump functions. Intercept lets a test see a
// completion message before its handler, and keep the handler from running.
#include "app/AlertUnit.h"
#include "app/Program.h"
#include "platform/RecordingUiServices.h"
#include "platform/qt/Application.h"
#include "platform/qt/RecordingBrowser.h"
#include "service/http/CookieStore.h"
#include "service/http/ServiceEnvironment.h"
#include "service/http/ServiceHost.h"
#include "service/http/SessionTimeouts.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/PasswordCipher.h"
#include "state/ProgramFolder.h"
#include "tests/ApplicationArguments.h"
#include "tests/FileText.h"
#include "tests/OwnUser.h"
#include "tests/PumpUntil.h"
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"
#include "tests/service/FixedClock.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/Site.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HandledMessage {
  std::uint32_t message = 0;
  int resultCode = 0;
  TForm_Alert::MessageHandler handler = nullptr;
  std::thread::id thread;
};

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::Variables variables = testing_support::OwnUser(userHome.Path());
    variables.emplace_back("JUBO_ALERT_HOME", home.Path().string());
    variables_.emplace(variables);

    jubo::ClearCookies();
    site.WithModel([](standin::Model& model) {
      model.email = kEmail;
      model.password = kPassword;
    });
    port = site.Start();
    savedEnvironment_ = jubo::GetServiceEnvironment();
    jubo::SetServiceEnvironment({});
    jubo::SetServiceHost({"127.0.0.1", port});
    jubo::SetSessionTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(10000)});
    previousSleeper_ = platform::SetSleeper(&sleeper);
  }

  void TearDown() override {
    program.reset();  // the worker is stopped and joined before anything goes
    platform::SetSleeper(previousSleeper_);
    site.Stop();
    jubo::SetSessionTimeouts({});
    jubo::SetServiceEnvironment(savedEnvironment_);
    jubo::ClearCookies();
    variables_.reset();
  }

  std::filesystem::path SettingsFile() const { return jubo::SettingsFilePath(); }
  std::filesystem::path DatabaseFile() const { return jubo::DatabaseFilePath(); }

  void WriteSettings(const std::string& text) { testing_support::WriteText(SettingsFile(), text); }
  std::string SettingsText() const { return testing_support::FileText(SettingsFile()); }

  // A settings file with the stand-in's account and the instant window closed at start;
  // extraConfig lines ("Key=Value\n") go into section Config.
  void WriteAccountSettings(const std::string& extraConfig = {}) {
    WriteSettings(std::string("[Account]\nEmail=") + kEmail + "\nNumber=" + EncryptPassword(kPassword) +
                  "\n[Config]\nEnableOpenInstantJuboWithRun=0\n" + extraConfig);
  }

  // The forms and data modules through the program's own start-up code.
  void StartProgram() {
    program = std::make_unique<JuboAlertProgram>();
    Form_Alert->SetDispatchWatcher([this](std::uint32_t message, int resultCode, TForm_Alert::MessageHandler handler) {
      handled.push_back({message, resultCode, handler, std::this_thread::get_id()});
      return !Intercept || Intercept(message, resultCode);
    });
  }

  // Runs the event loop until a completion message has been dispatched count times in all
  // (counting from the start), or the time-out has run out.
  bool PumpUntilHandled(std::uint32_t message, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                        std::size_t count = 1) {
    return PumpUntil([&] { return HandledCount(message) >= count; }, timeout);
  }

  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return testing_support::PumpUntil(done, timeout);
  }

  // What is waiting now, without waiting for more.
  void PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

  std::size_t HandledCount(std::uint32_t message) const {
    std::size_t count = 0;
    for (const HandledMessage& entry : handled) count += entry.message == message ? 1 : 0;
    return count;
  }

  // The console's lines, without their time stamps ("Info : ...", "Warn : ...").
  std::vector<std::string> ConsoleLines() const {
    std::vector<std::string> lines;
    if (!Form_Console) return lines;
    Form_Console->Flush();
    for (QTextBlock block = Form_Console->Memo_ConsoleBuffer->document()->firstBlock(); block.isValid();
         block = block.next()) {
      const QString text = block.text();
      if (!text.isEmpty()) lines.push_back(text.mid(20).toStdString());  // "YYYY/MM/DD hh:mm:ss "
    }
    return lines;
  }

  testing_support::TemporaryFolder home;
  testing_support::TemporaryFolder userHome;
  testing_support::ApplicationArguments arguments_{"test_app"};
  platform::TApplication application{arguments_.Count(), arguments_.Values()};
  platform::RecordingUiServices ui;
  platform::ScopedUiServices installedUi{ui};
  platform::RecordingBrowser browser;
  platform::ScopedBrowserLauncher installedBrowser{browser};
  testing_pages::FixedClock clock{2009, 8, 8, 12, 34};
  standin::Site site;
  std::uint16_t port = 0;
  RecordingSleeper sleeper;

  std::unique_ptr<JuboAlertProgram> program;
  std::vector<HandledMessage> handled;
  std::function<bool(std::uint32_t message, int resultCode)> Intercept;

 private:
  std::optional<testing_support::ScopedVariables> variables_;
  jubo::ServiceEnvironment savedEnvironment_;
  platform::ISleeper* previousSleeper_ = nullptr;
};

}  // namespace testsupport
