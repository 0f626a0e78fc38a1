// scripts/run: one demo at a time for a user. The real script runs, copied byte for byte into a
// folder of the test's own where the setup, the build tools, the stand-in site and the program
// are small fakes: the fake program writes down each start and runs until the test ends it,
// leaving behind a child of its own, as a browser opened from the program stays.
#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void WriteProgram(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  testing_support::WriteText(path, text);
  fs::permissions(path, fs::perms::owner_all);
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(testing_support::FileText(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits for a condition, within a bound far above what it takes on a loaded machine.
template <class Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class RunScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(repo / "scripts");
    fs::copy_file(JUBO_SCRIPTS_DIR "/run", repo / "scripts/run");
    WriteProgram(repo / "scripts/setup", "#!/bin/sh\nexit 0\n");
    WriteProgram(bin / "cmake", "#!/bin/sh\nexit 0\n");
    WriteProgram(repo / "build/release/tools/standin/jubo-standin",
                 "#!/bin/sh\necho 'jubo-standin: serving on 127.0.0.1:1'\nexec sleep 600\n");
    WriteProgram(repo / "build/release/tools/demo/jubo-demo-home", "#!/bin/sh\nexit 0\n");
    WriteProgram(repo / "build/release/app/JuboAlert",
                 "#!/bin/sh\n"
                 "echo \"$JUBO_SERVICE_HOST\" >> '" + (folder / "starts").string() + "'\n"
                 "sleep 600 &\n"
                 "echo $! >> '" + (folder / "browsers").string() + "'\n"
                 "while [ ! -e '" + (folder / "end").string() + "' ]; do sleep 0.05; done\n");
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(folder / "tmp");
  }

  void TearDown() override {
    testing_support::WriteText(folder / "end", "");
    for (pid_t pid : runs_) {
      int status = 0;
      if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) != 0; })) ::kill(pid, SIGKILL);
    }
    for (const std::string& pid : Lines(folder / "browsers")) ::kill(std::stoi(pid), SIGKILL);
  }

  // scripts/run started in the background, its output to a file of its own; the user's own
  // service host when one is given.
  pid_t Start(const std::optional<std::string>& serviceHost = std::nullopt) {
    const std::string output = (folder / ("output" + std::to_string(runs_.size()))).string();
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      bool replaced = false;
      for (const char* name : {"PATH=", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "TMPDIR=",
                               "JUBO_SERVICE_HOST=", "JUBO_ALERT_HOME="}) {
        replaced = replaced || text.starts_with(name);
      }
      if (!replaced) variables.push_back(text);
    }
    variables.push_back("PATH=" + bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
    variables.push_back("DISPLAY=:99");
    variables.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    variables.push_back("TMPDIR=" + (folder / "tmp").string());
    if (serviceHost) variables.push_back("JUBO_SERVICE_HOST=" + *serviceHost);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::string script = (repo / "scripts/run").string();
    char bash[] = "/bin/bash";
    char* arguments[] = {bash, script.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, bash, &actions, nullptr, arguments, environment.data()) != 0) pid = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    runs_.push_back(pid);
    return pid;
  }

  // The run's exit status, once it has ended; -1 if it does not end.
  int Finish(pid_t pid) {
    int status = 0;
    if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) return -1;
    std::erase(runs_, pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string Output(std::size_t run) const {
    return testing_support::FileText(folder / ("output" + std::to_string(run)));
  }
  std::size_t Starts() const { return Lines(folder / "starts").size(); }

  testing_support::TemporaryFolder folder;
  const fs::path repo = folder / "repo";
  const fs::path bin = folder / "bin";
  const fs::path runtime = folder / "runtime";

 private:
  std::vector<pid_t> runs_;
};

TEST_F(RunScriptTest, ASecondDemoSaysTheFirstRunsAndStartsNothing) {
  const pid_t first = Start();
  ASSERT_TRUE(WaitFor([&] { return Starts() == 1; }));

  const pid_t second = Start();
  EXPECT_EQ(Finish(second), 0);
  EXPECT_EQ(Output(1), "run: the demo is already running\n");
  EXPECT_EQ(Starts(), 1u);

  // The user's own service host and folder: the program's own rule, not the demo's.
  const pid_t own = Start("127.0.0.1:2");
  ASSERT_TRUE(WaitFor([&] { return Starts() == 2; }));
  EXPECT_EQ(Lines(folder / "starts").back(), "127.0.0.1:2");

  // The demo ends (the child its program left behind runs on): the next one starts.
  testing_support::WriteText(folder / "end", "");
  EXPECT_EQ(Finish(first), 0);
  EXPECT_EQ(Finish(own), 0);
  const pid_t next = Start();
  EXPECT_EQ(Finish(next), 0);
  EXPECT_EQ(Starts(), 3u);

  // What the lock leaves behind is the user's alone.
  for (const fs::directory_entry& entry : fs::directory_iterator(runtime)) {
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << entry.path();
  }
}

}  // namespace
