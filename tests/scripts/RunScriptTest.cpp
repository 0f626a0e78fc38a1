// scripts/run: one demo at a time for a user. The real script runs, copied byte for byte into a
// folder of the test's own where the setup, the build tools, the stand-in site and the program
// are small fakes: the fake program writes down each start and runs until the test ends it,
// leaving behind a child of its own, as a browser opened from the program stays.
#include "tests/FileText.h"
#include "tests/WaitFor.h"
#include "tests/scripts/RunScriptCopy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::WaitFor;
using testing_support::WriteProgram;

class RunScriptTest : public testing::Test, protected testing_support::RunScriptCopy {
 protected:
  void SetUp() override {
    WriteProgram(repo / "build/release/tools/standin/jubo-standin",
                 "#!/bin/sh\necho 'jubo-standin: serving on 127.0.0.1:1'\nexec sleep 600\n");
    WriteProgram(repo / "build/release/tools/demo/jubo-demo-home", "#!/bin/sh\nexit 0\n");
    WriteProgram(repo / "build/release/app/JuboAlert",
                 "#!/bin/sh\n"
                 "echo \"$JUBO_SERVICE_HOST\" >> '" + (folder / "starts").string() + "'\n"
                 "sleep 600 &\n"
                 "echo $! >> '" + (folder / "browsers").string() + "'\n"
                 "while [ ! -e '" + (folder / "end").string() + "' ]; do sleep 0.05; done\n");
  }

  void TearDown() override {
    testing_support::WriteText(folder / "end", "");
    for (pid_t pid : runs_) {
      int status = 0;
      if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) != 0; })) ::kill(pid, SIGKILL);
    }
    for (const std::string& pid : testing_support::FileLines(folder / "browsers")) ::kill(std::stoi(pid), SIGKILL);
  }

  // scripts/run started in the background, its output to a file of its own; the user's own
  // service host when one is given.
  pid_t Start(const std::optional<std::string>& serviceHost = std::nullopt, std::vector<std::string> arguments = {}) {
    testing_support::RunStart start{.display = ":99",
                                    .output = folder / ("output" + std::to_string(runs_.size())),
                                    .arguments = std::move(arguments)};
    if (serviceHost) start.set.push_back("JUBO_SERVICE_HOST=" + *serviceHost);
    const pid_t pid = StartRun(start);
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
  std::size_t Starts() const { return testing_support::FileLines(folder / "starts").size(); }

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
  EXPECT_EQ(testing_support::FileLines(folder / "starts").back(), "127.0.0.1:2");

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

// The help says what the script takes, and that is all: nothing is set up or built, no lock
// is taken, nothing starts.
TEST_F(RunScriptTest, HelpSaysWhatItTakesAndDoesNothingMore) {
  for (const char* help : {"--help", "-h"}) {
    const pid_t run = Start(std::nullopt, {help});
    EXPECT_EQ(Finish(run), 0) << help;
    EXPECT_TRUE(Output(0).starts_with("Usage: scripts/run [program arguments]")) << Output(0);
    EXPECT_NE(Output(0).find("JUBO_SERVICE_HOST=host[:port]"), std::string::npos) << Output(0);
    EXPECT_FALSE(fs::exists(folder / "steps")) << testing_support::FileText(folder / "steps");
    EXPECT_EQ(Starts(), 0u);
    EXPECT_TRUE(fs::is_empty(runtime)) << "a lock file was made";
  }
}

}  // namespace
