// The program itself, started as a process: one running copy per program folder.
#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The program with its folder in the test's own, offscreen; its runtime folder as given
// (unset when none), its standard error into a file when one is named.
class ProgramProcess {
 public:
  ProgramProcess(const std::filesystem::path& home, const std::optional<std::filesystem::path>& runtimeFolder,
                 const std::filesystem::path& errorFile = {}) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      if (!text.starts_with("JUBO_ALERT_HOME=") && !text.starts_with("XDG_RUNTIME_DIR=") &&
          !text.starts_with("QT_QPA_PLATFORM=")) {
        variables.push_back(text);
      }
    }
    variables.push_back("JUBO_ALERT_HOME=" + home.string());
    if (runtimeFolder) variables.push_back("XDG_RUNTIME_DIR=" + runtimeFolder->string());
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty()) {
      ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    char program[] = JUBO_ALERT_EXECUTABLE;
    char* arguments[] = {program, nullptr};
    if (::posix_spawn(&pid_, program, &actions, nullptr, arguments, environment.data()) != 0) pid_ = -1;
    ::posix_spawn_file_actions_destroy(&actions);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  ~ProgramProcess() { Kill(); }

  bool Started() const { return pid_ > 0; }

  // The exit status once the process has ended within the time-out.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        pid_ = -1;
        return status;
      }
      if (std::chrono::steady_clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }

  bool Running() { return pid_ > 0 && !WaitForExit(0ms); }

  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// The program has taken the lock once it has opened its database.
bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::string AlreadyRunningLine(const std::filesystem::path& home) {
  return std::filesystem::path(JUBO_ALERT_EXECUTABLE).filename().string() +
         ": already running on the program folder " + home.string() + "\n";
}

TEST(SingleInstance, ASecondStartOnTheSameFolderEndsAtOnceWithZeroAndOneLineWhateverItsRuntimeFolder) {
  testing_support::TemporaryFolder home, runtimeFolder, otherRuntimeFolder, errors;
  const std::filesystem::path database = home.Path() / "juboalert.db";

  ProgramProcess first(home.Path(), runtimeFolder.Path());
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForFile(database, 60s));

  // As from the same session, from a login shell of its own (su -) and from cron.
  const std::optional<std::filesystem::path> secondRuntimeFolders[] = {runtimeFolder.Path(),
                                                                       otherRuntimeFolder.Path(), std::nullopt};
  for (const auto& secondRuntimeFolder : secondRuntimeFolders) {
    SCOPED_TRACE(secondRuntimeFolder ? secondRuntimeFolder->string() : "no runtime folder");
    const std::filesystem::path errorFile = errors / "stderr";
    ProgramProcess second(home.Path(), secondRuntimeFolder, errorFile);
    ASSERT_TRUE(second.Started());
    const std::optional<int> status = second.WaitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(testing_support::FileText(errorFile), AlreadyRunningLine(home.Path()));
    EXPECT_TRUE(first.Running());
  }

  // A copy that was killed holds the lock no longer.
  first.Kill();
  std::filesystem::remove(database);
  ProgramProcess third(home.Path(), otherRuntimeFolder.Path());
  ASSERT_TRUE(third.Started());
  ASSERT_TRUE(WaitForFile(database, 60s));
  EXPECT_TRUE(third.Running());
}

TEST(SingleInstance, TheStartRemovesTheTemporarySettingsFilesOfAKilledCopyButNotThoseOfARunningOne) {
  testing_support::TemporaryFolder home, runtimeFolder;
  // What a copy killed between writing and renaming its settings leaves: all of the
  // settings, the enciphered password among them.
  const std::filesystem::path leftByACrash = home / ".JuboAlert.ini.q7Rx2b";
  testing_support::WriteText(leftByACrash, "[Account]\nEmail=a@example.com\nNumber=0123456789abcdef\n");

  ProgramProcess first(home.Path(), runtimeFolder.Path());
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForFile(home / "juboalert.db", 60s));
  EXPECT_FALSE(std::filesystem::exists(leftByACrash));

  // The running copy's own save in progress: a second start must not touch it.
  const std::filesystem::path beingSaved = home / ".JuboAlert.ini.Zk41pW";
  testing_support::WriteText(beingSaved, "[Account]\n");
  ProgramProcess second(home.Path(), runtimeFolder.Path());
  ASSERT_TRUE(second.Started());
  ASSERT_TRUE(second.WaitForExit(60s).has_value());
  EXPECT_TRUE(std::filesystem::exists(beingSaved));
  EXPECT_TRUE(first.Running());
}

}  // namespace
