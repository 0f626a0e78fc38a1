#include "platform/qt/BrowserLauncher.h"

#include "platform/qt/Application.h"
#include "platform/qt/ProcessBrowserLauncher.h"
#include "platform/qt/RecordingBrowser.h"

#include "tests/ChosenPrograms.h"
#include "tests/FileText.h"
#include "tests/PumpUntil.h"
#include "tests/QtApplication.h"
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <iterator>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <set>
#include <string>
#include <sstream>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing_support::PumpUntil;
using Kind = platform::BrowserOutcome::Kind;

struct AddressCase {
  const char* url;
  bool web;
};

class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyHttpAndHttpsWithAHost) {
  testing_support::QtApplication app;
  EXPECT_EQ(platform::IsWebAddress(GetParam().url), GetParam().web) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    testing::Values(AddressCase{"http://jubo.example/home.pl", true}, AddressCase{"HTTPS://jubo.example/", true},
                    AddressCase{"http://jubo.example/search?q=日本 語&x=1", true}, AddressCase{"http://", false},
                    AddressCase{"ftp://jubo.example/", false}, AddressCase{"file:///etc/passwd", false},
                    AddressCase{"javascript:alert(1)", false}, AddressCase{" http://jubo.example/", false},
                    AddressCase{"--new-window=http://x/", false}, AddressCase{"", false}));

class BrowserLauncherTest : public testing::Test {
 protected:
  void TearDown() override {
    // A browser left running by a case ends with it.
    if (const std::string pid = testing_support::FileText(folder / "pid"); !pid.empty()) ::kill(std::stoi(pid), SIGKILL);
  }

  // A program in the test's own folder, as a browser or the desktop's handler: it writes its
  // arguments, one a line, then where its input and output go and whether it leads a session of
  // its own, then does what body says.
  std::string Program(const std::string& name, const std::string& body) {
    const auto script = bin / name;
    std::filesystem::create_directories(bin);
    const std::string report = (folder / "report").string();
    testing_support::WriteText(script, "#!/bin/sh\n"
                                       "echo $$ > '" + (folder / "pid").string() + "'\n"
                                       "fds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                       "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done\n"
                                       "  echo \"$fds\"\n"
                                       "  [ \"$(cut -d' ' -f6 /proc/$$/stat)\" = $$ ] && echo session; } > '" +
                                           report + ".tmp'\n"
                                       "mv '" + report + ".tmp' '" + report + "'\n" + body);
    ::chmod(script.c_str(), 0700);
    return script.string();
  }
  bool Reported() const { return std::filesystem::exists(folder / "report"); }
  std::string Report() const { return testing_support::FileText(folder / "report"); }
  static std::string Started(const std::string& argument) {
    return "1\n" + argument + "\n/dev/null\n/dev/null\n/dev/null\nsession\n";
  }

  // Opens url; the outcome, once it has come, in outcome.
  void Open(const std::string& url, const std::string& browserPath) {
    platform::OpenInBrowser(url, browserPath, [this](const platform::BrowserOutcome& known) { outcome = known; });
  }

  testing_support::QtApplication app;
  testing_support::TemporaryFolder folder;
  const std::filesystem::path bin = folder / "bin";
  // No browser or handler of the machine's: the desktop's handler is the one in bin, if any;
  // the programs' scripts find the tools they use.
  testing_support::ScopedVariable path{
      "PATH",
      (bin.string() + ":" + testing_support::LinkPrograms(folder / "tools", {"readlink", "cut", "mv", "sleep"}).string())
          .c_str()};
  testing_support::ScopedVariable browser{"BROWSER", nullptr};
  testing_support::ScopedVariable defaultBrowser{"DEFAULT_BROWSER", nullptr};
  std::optional<platform::BrowserOutcome> outcome;
};

TEST_F(BrowserLauncherTest, TheChosenBrowserGetsTheAddressAsItsOneArgument) {
  const std::string url = "http://jubo.example/a b;touch " + (folder / "pwned").string() + "&x=$(id)'\"";
  Open(url, Program("browser", "exit 0\n"));
  ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->kind, Kind::Opened);
  EXPECT_EQ(Report(), Started(url));
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST_F(BrowserLauncherTest, WithoutABrowserTheDesktopsHandlerGetsTheEncodedAddress) {
  Program("xdg-open", "exit 0\n");
  Open("https://jubo.example/search?q=日本 語", "");
  ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->kind, Kind::Opened);
  EXPECT_EQ(Report(), Started("https://jubo.example/search?q=%E6%97%A5%E6%9C%AC%20%E8%AA%9E"));
}

// What can be known at once is answered before OpenInBrowser returns, and nothing starts.
TEST_F(BrowserLauncherTest, WhatCannotStartIsAnsweredAtOnce) {
  Program("browser", "exit 0\n");
  struct Case {
    const char* url;
    std::string browserPath;
    Kind kind;
  };
  for (const Case& c : {Case{"file:///etc/passwd", "", Kind::NotWebAddress},
                        Case{"--help", (bin / "browser").string(), Kind::NotWebAddress},
                        Case{"http://jubo.example/", "", Kind::NoBrowser},  // no handler on the PATH
                        Case{"http://jubo.example/", (folder / "no-such-browser").string(), Kind::NotStarted}}) {
    outcome.reset();
    Open(c.url, c.browserPath);
    ASSERT_TRUE(outcome.has_value()) << c.url << " " << c.browserPath;
    EXPECT_EQ(outcome->kind, c.kind) << c.url << " " << c.browserPath;
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(Reported());
}

// The handler's or browser's exit status decides, and one still running after a while counts as
// opened. Meanwhile the event loop goes on: the outcome is not known while the program runs.
struct ExitCase {
  const char* name;
  const char* program;  // "xdg-open": the desktop's handler; else the chosen browser
  const char* end;      // what it does once told to go on
  Kind kind;
  int exitStatus;
};

class BrowserExitTest : public BrowserLauncherTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(BrowserExitTest, TheProgramsEndDecides) {
  const ExitCase& c = GetParam();
  const bool handler = std::string(c.program) == "xdg-open";
  const bool keepsRunning = c.exitStatus < 0;
  // A program that keeps running counts as opened after a fifth of a second here; the others
  // would have an hour.
  platform::ProcessBrowserLauncher launcher(keepsRunning ? 200ms : std::chrono::milliseconds(1h));
  platform::ScopedBrowserLauncher installed(launcher);
  const std::filesystem::path go = folder / "go";
  const std::string program =
      Program(c.program, "while [ ! -e '" + go.string() + "' ]; do sleep 0.02; done\n" + c.end + "\n");
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(10);

  Open("http://jubo.example/home.pl", handler ? "" : program);
  EXPECT_FALSE(outcome.has_value());
  ASSERT_TRUE(PumpUntil([&] { return Reported(); }));
  EXPECT_EQ(Report(), Started("http://jubo.example/home.pl"));
  const int ticksRunning = ticks;
  if (!keepsRunning) {
    ASSERT_TRUE(PumpUntil([&] { return ticks >= ticksRunning + 10; }));
    EXPECT_FALSE(outcome.has_value()) << "known while the program still runs";
  }
  testing_support::WriteText(go, "");
  ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->kind, c.kind);
  EXPECT_EQ(outcome->program, program);
  if (!keepsRunning) {
    EXPECT_EQ(outcome->exitStatus, c.exitStatus);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserExitTest,
    testing::Values(ExitCase{"HandlerFindsNoBrowser", "xdg-open", "exit 3", Kind::Failed, 3},
                    ExitCase{"HandlerOpensIt", "xdg-open", "exit 0", Kind::Opened, 0},
                    ExitCase{"HandlerKeepsRunning", "xdg-open", "exec sleep 600", Kind::Opened, -1},
                    ExitCase{"BrowserFails", "browser", "exit 1", Kind::Failed, 1},
                    ExitCase{"BrowserKilled", "browser", "kill -9 $$", Kind::Failed, 128 + SIGKILL},
                    ExitCase{"BrowserKeepsRunning", "browser", "exec sleep 600", Kind::Opened, -1}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(BrowserLauncherTest, AnInstalledLauncherGetsTheCheckedAddressesInPlaceOfTheBrowser) {
  platform::RecordingBrowser browser;
  {
    platform::ScopedBrowserLauncher installed(browser);
    Open("http://jubo.example/home.pl", "/usr/bin/firefox");
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->Opened());
    Open("file:///etc/passwd", "");
    EXPECT_EQ(outcome->kind, Kind::NotWebAddress);
  }
  ASSERT_EQ(browser.Opened().size(), 1u);
  EXPECT_EQ(browser.Opened()[0], (platform::OpenedPage{"http://jubo.example/home.pl", "/usr/bin/firefox"}));
  EXPECT_EQ(platform::SetBrowserLauncher(nullptr), nullptr);  // the real launch is back
}

// What the browser gets besides the address: the three descriptors on /dev/null alone, though
// the program holds descriptors without close-on-exec (libcurl makes its sockets so: the worker's
// kept connection to the service and its wake-up pair), and the environment the program was
// started with, not the platform the program chose for itself.
struct EnvironmentCase {
  const char* name;
  const char* platform;  // QT_QPA_PLATFORM as the user's desktop gives it; null: not set
};

class BrowserChildTest : public BrowserLauncherTest, public testing::WithParamInterface<EnvironmentCase> {
 protected:
  // The descriptors a process holds, each with where it leads.
  static std::map<int, std::string> Descriptors(const std::string& pid) {
    std::map<int, std::string> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + pid + "/fd")) {
      std::error_code error;
      descriptors[std::stoi(entry.path().filename().string())] = std::filesystem::read_symlink(entry.path(), error);
    }
    return descriptors;
  }
  // Whether the process waits in its sleep: its loader is done with the files it opened.
  static bool Asleep(const std::string& pid) {
    long call = -1;
    std::istringstream(testing_support::FileText("/proc/" + pid + "/syscall")) >> call;
    return call == SYS_clock_nanosleep || call == SYS_nanosleep;
  }
  // The variables of /proc/<pid>/environ, but for those the browser here, a shell script, sets
  // itself (its working folder).
  static std::set<std::string> Environment(const std::string& text) {
    std::set<std::string> variables;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find('\0', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) variables.insert(text.substr(start, end - start));
    }
    return WithoutShellsOwn(std::move(variables));
  }
  static std::set<std::string> WithoutShellsOwn(std::set<std::string> variables) {
    std::erase_if(variables, [](const std::string& variable) {
      return variable.starts_with("PWD=") || variable.starts_with("OLDPWD=");
    });
    return variables;
  }
};

TEST_P(BrowserChildTest, GetsItsThreeDescriptorsAndTheEnvironmentTheProgramWasStartedWith) {
  const testing_support::ScopedVariable platformVariable("QT_QPA_PLATFORM", GetParam().platform);
  std::set<std::string> started;
  for (char** variable = environ; *variable; ++variable) started.insert(*variable);
  started = WithoutShellsOwn(std::move(started));
  platform::TApplication::PreferXcbPlatform();

  // A connection to a service on the loopback and a wake-up pair, both without close-on-exec.
  const int service = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(service, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(service, 1), 0);
  ASSERT_EQ(::getsockname(service, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int wakeUp[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeUp), 0);

  // The browser runs on as sleep, with what it was given.
  Open("http://jubo.example/home.pl", Program("browser", "exec sleep 600\n"));
  std::string pid;
  ASSERT_TRUE(PumpUntil([&] {
    pid = testing_support::FileText(folder / "pid");
    if (!pid.empty() && pid.back() == '\n') pid.pop_back();
    return !pid.empty() && testing_support::FileText("/proc/" + pid + "/comm") == "sleep\n" && Asleep(pid);
  }));
  const std::map<int, std::string> descriptors = Descriptors(pid);
  const std::string childEnvironment = testing_support::FileText("/proc/" + pid + "/environ");
  for (const int fd : {service, connection, wakeUp[0], wakeUp[1]}) ::close(fd);

  EXPECT_EQ(descriptors, (std::map<int, std::string>{{0, "/dev/null"}, {1, "/dev/null"}, {2, "/dev/null"}}));
  // What differs from the environment the program was started with: none.
  const std::set<std::string> given = Environment(childEnvironment);
  std::vector<std::string> added, missing;
  std::ranges::set_difference(given, started, std::back_inserter(added));
  std::ranges::set_difference(started, given, std::back_inserter(missing));
  EXPECT_EQ(added, std::vector<std::string>{});
  EXPECT_EQ(missing, std::vector<std::string>{});
  ::kill(std::stoi(pid), SIGKILL);
  EXPECT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
}

INSTANTIATE_TEST_SUITE_P(UsersPlatform, BrowserChildTest,
                         testing::Values(EnvironmentCase{"NotSet", nullptr}, EnvironmentCase{"Empty", ""},
                                         EnvironmentCase{"Wayland", "wayland"}),
                         [](const testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

}  // namespace
