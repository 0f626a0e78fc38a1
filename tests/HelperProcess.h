#pragma once
// A program that a test starts (found on the PATH, or this test program again), with the
// test's environment but for the variables set, replaced or left out; ended with SIGTERM
// (then reaped, or killed where that does not end it) when the object goes. Its user's folders
// (tests/UserFolders.h) that the test neither sets nor leaves out are in the home folder the
// test sets, else in one of its own.
#include "tests/TemporaryFolder.h"
#include "tests/UserFolders.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testing_support {

struct HelperOptions {
  std::vector<std::pair<std::string, std::string>> set = {};  // variables set or replaced
  std::vector<std::string> unset = {};                        // variables left out
  std::filesystem::path output = {};                          // where given, its stdout and stderr
};

class HelperProcess {
 public:
  HelperProcess(std::vector<std::string> arguments, const HelperOptions& options = {}) {
    std::vector<std::pair<std::string, std::string>> set = options.set;
    std::filesystem::path home = home_.Path();
    for (const auto& [name, value] : options.set) {
      if (name == "HOME") home = value;
    }
    for (const auto& [name, value] : UserFolders(home)) {
      bool given = std::ranges::find(options.unset, name) != options.unset.end();
      for (const auto& [setName, setValue] : options.set) given = given || setName == name;
      if (!given) set.emplace_back(name, *value);
    }
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      bool changed = false;
      for (const auto& [name, value] : set) changed = changed || text.starts_with(name + "=");
      for (const std::string& name : options.unset) changed = changed || text.starts_with(name + "=");
      if (!changed) variables.push_back(text);
    }
    for (const auto& [name, value] : set) variables.push_back(name + "=" + value);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!options.output.empty()) {
      ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environment.data()) != 0) pid_ = -1;
    ::posix_spawn_file_actions_destroy(&actions);
  }
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;
  ~HelperProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // One that does not end by it is killed: xfwm4 can deadlock in its own SIGTERM handler
    // (it quits its GLib main loop from there).
    if (Wait(std::chrono::seconds(20)) == -1 && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // This test program, running the tests that the filter names.
  static std::vector<std::string> ThisTestProgram(const std::string& filter) {
    return {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + filter};
  }

  bool Running() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    return pid_ > 0;
  }

  // The exit code once the process has ended within the time-out (128 for a signal), else -1.
  int Wait(std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return exitCode_;
  }

 private:
  TemporaryFolder home_;  // before the process, so that it outlives it
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

}  // namespace testing_support
