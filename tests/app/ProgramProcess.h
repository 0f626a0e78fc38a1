#pragma once
// The program itself (JUBO_ALERT_EXECUTABLE) started as a process, offscreen, on a program
// folder of the test's own, with a user of its own (tests/OwnUser.h); killed with SIGKILL when
// the object goes.
#include "tests/OwnUser.h"
#include "tests/TemporaryFolder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

class ProgramProcess {
 public:
  // Variables set for the program (a name without a value: removed), besides the folders.
  using Environment = Variables;

  // The standard error is appended to errorFile when one is named. Another program than the
  // Jubo Alert executable may be given, with its arguments.
  ProgramProcess(const std::filesystem::path& home, const Environment& changes,
                 const std::filesystem::path& errorFile = {},
                 std::vector<std::string> command = {JUBO_ALERT_EXECUTABLE}) {
    Environment all = OwnUser(userHome_.Path());
    all.insert(all.end(), {{"JUBO_ALERT_HOME", home.string()}, {"QT_QPA_PLATFORM", "offscreen"}});
    all.insert(all.end(), changes.begin(), changes.end());
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      bool changed = false;
      for (const auto& change : all) changed = changed || text.starts_with(change.first + "=");
      if (!changed) variables.push_back(text);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
      // A change given later replaces one given before (the platform, by a test's own).
      bool later = false;
      for (std::size_t j = i + 1; j < all.size(); ++j) later = later || all[j].first == all[i].first;
      if (all[i].second && !later) variables.push_back(all[i].first + "=" + *all[i].second);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty()) {
      ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
    }
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    if (::posix_spawn(&pid_, arguments[0], &actions, nullptr, arguments.data(), environment.data()) != 0) pid_ = -1;
    ::posix_spawn_file_actions_destroy(&actions);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  ~ProgramProcess() { Kill(); }

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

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
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  bool Running() { return pid_ > 0 && !WaitForExit(std::chrono::milliseconds(0)); }

  // SIGKILL, and the process reaped: it holds no file and no lock any more.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  TemporaryFolder userHome_;  // before the process, so that it outlives it
  pid_t pid_ = -1;
};

}  // namespace testing_support
