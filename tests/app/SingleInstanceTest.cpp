// The program itself, started as a process: one running copy per user.
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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

// The program with its folder and lock folder in the test's own, offscreen.
class ProgramProcess {
 public:
  ProgramProcess(const std::filesystem::path& home, const std::filesystem::path& lockFolder) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      if (!text.starts_with("JUBO_ALERT_HOME=") && !text.starts_with("XDG_RUNTIME_DIR=") &&
          !text.starts_with("QT_QPA_PLATFORM=")) {
        variables.push_back(text);
      }
    }
    variables.push_back("JUBO_ALERT_HOME=" + home.string());
    variables.push_back("XDG_RUNTIME_DIR=" + lockFolder.string());
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    char program[] = JUBO_ALERT_EXECUTABLE;
    char* arguments[] = {program, nullptr};
    if (::posix_spawn(&pid_, program, nullptr, nullptr, arguments, environment.data()) != 0) pid_ = -1;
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

TEST(SingleInstance, ASecondStartEndsAtOnceWithZeroAndTheFirstRunsOn) {
  testing_support::TemporaryFolder home, lockFolder;
  const std::filesystem::path database = home.Path() / "juboalert.db";

  ProgramProcess first(home.Path(), lockFolder.Path());
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForFile(database, 60s));

  ProgramProcess second(home.Path(), lockFolder.Path());
  ASSERT_TRUE(second.Started());
  const std::optional<int> status = second.WaitForExit(60s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(first.Running());

  // A copy that was killed holds the lock no longer.
  first.Kill();
  std::filesystem::remove(database);
  ProgramProcess third(home.Path(), lockFolder.Path());
  ASSERT_TRUE(third.Started());
  ASSERT_TRUE(WaitForFile(database, 60s));
  EXPECT_TRUE(third.Running());
}

}  // namespace
