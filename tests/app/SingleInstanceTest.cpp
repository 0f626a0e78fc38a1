// The program itself, started as a process: one running copy per program folder.
#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/ProgramProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramProcess;

// The program's runtime folder as given, or none.
ProgramProcess::Environment RuntimeFolder(const std::optional<std::filesystem::path>& folder) {
  if (!folder) return {{"XDG_RUNTIME_DIR", std::nullopt}};
  return {{"XDG_RUNTIME_DIR", folder->string()}};
}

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

  ProgramProcess first(home.Path(), RuntimeFolder(runtimeFolder.Path()));
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForFile(database, 60s));

  // As from the same session, from a login shell of its own (su -) and from cron.
  const std::optional<std::filesystem::path> secondRuntimeFolders[] = {runtimeFolder.Path(),
                                                                       otherRuntimeFolder.Path(), std::nullopt};
  int start = 0;
  for (const auto& secondRuntimeFolder : secondRuntimeFolders) {
    SCOPED_TRACE(secondRuntimeFolder ? secondRuntimeFolder->string() : "no runtime folder");
    const std::filesystem::path errorFile = errors / ("stderr" + std::to_string(++start));
    ProgramProcess second(home.Path(), RuntimeFolder(secondRuntimeFolder), errorFile);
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
  ProgramProcess third(home.Path(), RuntimeFolder(otherRuntimeFolder.Path()));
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
  std::filesystem::permissions(leftByACrash, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  ProgramProcess first(home.Path(), RuntimeFolder(runtimeFolder.Path()));
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForFile(home / "juboalert.db", 60s));
  EXPECT_FALSE(std::filesystem::exists(leftByACrash));

  // The running copy's own save in progress: a second start must not touch it.
  const std::filesystem::path beingSaved = home / ".JuboAlert.ini.Zk41pW";
  testing_support::WriteText(beingSaved, "[Account]\n");
  std::filesystem::permissions(beingSaved, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ProgramProcess second(home.Path(), RuntimeFolder(runtimeFolder.Path()));
  ASSERT_TRUE(second.Started());
  ASSERT_TRUE(second.WaitForExit(60s).has_value());
  EXPECT_TRUE(std::filesystem::exists(beingSaved));
  EXPECT_TRUE(first.Running());
}

}  // namespace
