// Firefox's files where something that is no regular file stands: a link to /dev/zero, which
// reads on for ever, or a FIFO, which holds an open up until a writer comes. The import passes
// over them at once and reads nothing past its bounds; a real Firefox folder is imported in a
// child (this program again) with its memory capped, so that a reader that waits or reads on
// fails the test instead of the machine.
#include "app/BrowserSession.h"
#include "app/FirefoxProfile.h"
#include "tests/FileText.h"
#include "tests/HelperProcess.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/FirefoxFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kFolderVariable = "JUBO_TEST_FIREFOX_FOLDER";

using testsupport::kProfileInUse;
using testsupport::kRunningSessionStore;

// The import as the program makes it, on the folder the parent made; its result on the output.
TEST(FirefoxFileNotRegularChild, ImportsTheSession) {
  const char* folder = std::getenv(kFolderVariable);
  if (!folder) GTEST_SKIP() << "started by FirefoxFileNotRegular";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const rlimit limit{1ul << 30, 1ul << 30};  // the sanitizers' own limit is set by the parent
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
#endif
  const std::optional<std::filesystem::path> profile = jubo::FirefoxProfileInUse({folder});
  const jubo::BrowserSessionCookies cookies =
      profile ? jubo::FirefoxSessionCookies(*profile, kHost) : jubo::BrowserSessionCookies{};
  std::cout << "session=" << cookies.session.value_or("(none)") << std::endl;
}

enum class Kind { LinkToDevZero, Fifo };

struct FileCase {
  const char* name;
  std::filesystem::path file;                 // under the Firefox folder
  std::vector<std::filesystem::path> removed;  // from the profile first, so that the file is read
  std::string session;                         // what the import gives then
};

void PrintTo(const FileCase& fileCase, std::ostream* out) { *out << fileCase.name; }

const std::filesystem::path kProfile = kProfileInUse;

class FirefoxFileNotRegular : public testing::TestWithParam<std::tuple<FileCase, Kind>> {};

TEST_P(FirefoxFileNotRegular, IsPassedOverAtOnce) {
  const auto& [fileCase, kind] = GetParam();
  testing_support::TemporaryFolder home;
  const std::filesystem::path folder = home / "firefox";
  const std::filesystem::path profile = testsupport::CopyFirefoxFixture(folder);
  for (const std::filesystem::path& file : fileCase.removed) std::filesystem::remove(profile / file);
  std::filesystem::remove(folder / fileCase.file);
  if (kind == Kind::LinkToDevZero) {
    std::filesystem::create_symlink("/dev/zero", folder / fileCase.file);
  } else {
    ASSERT_EQ(::mkfifo((folder / fileCase.file).c_str(), 0600), 0);
  }

  const auto sanitizerOptions = [](const char* name) {
    const char* options = std::getenv(name);
    return std::string(options ? options : "") + ":hard_rss_limit_mb=1024";
  };
  testing_support::HelperProcess child(
      testing_support::HelperProcess::ThisTestProgram("FirefoxFileNotRegularChild.*"),
      {.set = {{kFolderVariable, folder.string()},
               {"ASAN_OPTIONS", sanitizerOptions("ASAN_OPTIONS")},
               {"TSAN_OPTIONS", sanitizerOptions("TSAN_OPTIONS")}},
       .output = home / "output"});
  // Generous for a busy machine: the import itself takes milliseconds.
  EXPECT_EQ(child.Wait(std::chrono::seconds(90)), 0) << testing_support::FileText(home / "output");
  EXPECT_THAT(testing_support::FileText(home / "output"), testing::HasSubstr("session=" + fileCase.session + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirefoxFileNotRegular,
    testing::Combine(
        testing::Values(
            // No profile is listed; no profile holds a cookie file.
            FileCase{"ProfileList", "profiles.ini", {}, "(none)"},
            FileCase{"CookieFile", kProfile / "cookies.txt", {}, testsupport::kFixtureSession},
            // The cookie database holds no session of the host.
            FileCase{"RunningSessionStore", kProfile / kRunningSessionStore, {}, "(none)"},
            FileCase{"SessionStoreOfTheLastQuit", kProfile / "sessionstore.jsonlz4", {kRunningSessionStore}, "(none)"},
            FileCase{"CookieDatabase", kProfile / "cookies.sqlite", {kRunningSessionStore}, "(none)"},
            FileCase{"CookieDatabaseLog", kProfile / "cookies.sqlite-wal", {kRunningSessionStore}, "(none)"}),
        testing::Values(Kind::LinkToDevZero, Kind::Fifo)),
    [](const testing::TestParamInfo<std::tuple<FileCase, Kind>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Kind::LinkToDevZero ? "LinkToDevZero" : "Fifo");
    });

}  // namespace
