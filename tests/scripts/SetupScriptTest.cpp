// scripts/setup while another package installation holds one of the package manager's locks.
// The real script, copied byte for byte, runs on a PATH of the test's own: the machine's
// apt-config, whose configuration (APT_CONFIG) puts apt's folders into the test's folder, and
// fakes of dpkg-query (nothing is installed), sudo and apt-get (which writes down each call), so
// that nothing of the machine's packages is touched. The test holds the lock itself, with fcntl
// as apt and dpkg do.
#include "tests/ChosenPrograms.h"
#include "tests/FileText.h"
#include "tests/HelperProcess.h"
#include "tests/TemporaryFolder.h"
#include "tests/WaitFor.h"
#include "tests/scripts/RunScriptCopy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::WaitFor;
using testing_support::WriteProgram;

// A write lock on the whole file, as apt and dpkg take theirs, until Release.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::fcntl(fd_, F_SETLK, &whole) == 0;
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() { Release(); }

  bool Held() const { return held_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool held_ = false;
};

struct LockCase {
  const char* name;
  const char* file;  // under apt's folders; null: none is held
};

class SetupScript : public testing::TestWithParam<LockCase> {
 protected:
  SetupScript() {
    fs::create_directories(repo / "scripts");
    fs::copy_file(JUBO_SCRIPTS_DIR "/setup", repo / "scripts/setup");
    for (const char* made : {"lists", "dpkg", "archives"}) fs::create_directories(apt / made);
    testing_support::WriteText(folder / "apt.conf", "Dir::State::Lists \"" + (apt / "lists").string() + "/\";\n" +
                                                        "Dir::State::status \"" + (apt / "dpkg/status").string() + "\";\n" +
                                                        "Dir::Cache::Archives \"" + (apt / "archives").string() + "/\";\n");
    WriteProgram(bin / "dpkg-query", "#!/bin/sh\nexit 1\n");
    WriteProgram(bin / "sudo", "#!/bin/sh\nexec \"$@\"\n");
    WriteProgram(bin / "apt-get", "#!/bin/sh\necho \"$*\" >> '" + calls.string() + "'\n");
    testing_support::LinkPrograms(tools, {"apt-config", "stat", "grep", "sleep", "id"});
  }

  testing_support::HelperProcess Start() const {
    return testing_support::HelperProcess(
        {"/bin/bash", (repo / "scripts/setup").string()},
        {.set = {{"PATH", bin.string() + ":" + tools.string()}, {"APT_CONFIG", (folder / "apt.conf").string()}},
         .output = output});
  }

  std::string Output() const { return testing_support::FileText(output); }
  std::vector<std::string> Calls() const { return testing_support::FileLines(calls); }

  testing_support::TemporaryFolder folder;
  const fs::path repo = folder / "repo";
  const fs::path apt = folder / "apt";
  const fs::path bin = folder / "bin";
  const fs::path tools = folder / "tools";
  const fs::path calls = folder / "calls";
  const fs::path output = folder / "output";
};

TEST_P(SetupScript, WaitsWhileAnotherInstallationHoldsALockThenGoesOn) {
  std::optional<HeldLock> lock;
  if (GetParam().file) {
    lock.emplace(apt / GetParam().file);
    ASSERT_TRUE(lock->Held());
  }
  testing_support::HelperProcess setup = Start();
  const std::string waiting = GetParam().file ? "setup: another package installation holds " +
                                                    (apt / GetParam().file).string() +
                                                    "; waiting for it (five minutes at most)"
                                              : "";
  if (lock) {
    ASSERT_TRUE(WaitFor([&] { return fs::exists(calls) || Output().find(waiting) != std::string::npos; }))
        << Output();
    EXPECT_TRUE(Calls().empty()) << "apt-get ran while the lock was held";
    lock->Release();
  }
  ASSERT_EQ(setup.Wait(std::chrono::seconds(60)), 0) << Output();

  const std::vector<std::string> lines = testing_support::FileLines(output);
  ASSERT_FALSE(lines.empty());
  const std::string installing = "setup: installing ";
  ASSERT_TRUE(lines[0].starts_with(installing)) << lines[0];
  const std::string packages = lines[0].substr(installing.size());
  ASSERT_EQ(lines.size(), lock ? 2u : 1u) << Output();
  if (lock) {
    EXPECT_EQ(lines[1], waiting);
  }
  // What is left of the five minutes goes to apt-get, which waits itself for dpkg's lock
  // should another installation take it meanwhile.
  const std::vector<std::string> ran = Calls();
  ASSERT_EQ(ran.size(), 2u) << testing_support::FileText(calls);
  EXPECT_EQ(ran[0], "update -qq");
  const std::string install = "install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=";
  ASSERT_TRUE(ran[1].starts_with(install)) << ran[1];
  const std::size_t afterSeconds = ran[1].find(' ', install.size());
  ASSERT_NE(afterSeconds, std::string::npos) << ran[1];
  const int seconds = std::stoi(ran[1].substr(install.size(), afterSeconds - install.size()));
  EXPECT_GT(seconds, 0);
  EXPECT_LE(seconds, 300);
  EXPECT_EQ(ran[1].substr(afterSeconds + 1), packages);
}

// The package database is asked once for all the packages (one query each took seconds on a
// busy machine before anything started), and what it lacks is installed.
TEST_F(SetupScript, AsksThePackageDatabaseOnceForAll) {
  const fs::path queries = folder / "queries";
  // As dpkg-query -W answers: a line for each installed package, a complaint and status 1 for
  // one that is not.
  WriteProgram(bin / "dpkg-query", "#!/bin/bash\necho \"$*\" >> '" + queries.string() +
                                       "'\nstatus=0\nfor package in \"$@\"; do\n"
                                       "  case $package in -*) ;; xfwm4) echo \"dpkg-query: no packages found "
                                       "matching $package\" >&2; status=1 ;;\n"
                                       "  *) echo \"$package install ok installed\" ;; esac\ndone\nexit $status\n");
  testing_support::HelperProcess setup = Start();
  ASSERT_EQ(setup.Wait(std::chrono::seconds(60)), 0) << Output();
  EXPECT_EQ(testing_support::FileLines(queries).size(), 1u) << testing_support::FileText(queries);
  EXPECT_EQ(testing_support::FileLines(output), std::vector<std::string>{"setup: installing xfwm4"});
  const std::vector<std::string> ran = Calls();
  ASSERT_EQ(ran.size(), 2u) << testing_support::FileText(calls);
  EXPECT_TRUE(ran[1].ends_with(" xfwm4")) << ran[1];
}

INSTANTIATE_TEST_SUITE_P(Locks, SetupScript,
                         testing::Values(LockCase{"NoneHeld", nullptr}, LockCase{"PackageLists", "lists/lock"},
                                         LockCase{"DpkgFrontEnd", "dpkg/lock-frontend"},
                                         LockCase{"Dpkg", "dpkg/lock"}, LockCase{"Downloads", "archives/lock"}),
                         [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

}  // namespace
