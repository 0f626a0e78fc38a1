#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::FileText;

std::size_t EntriesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// Runs body in a child process whose files may not grow beyond limit bytes, as when the
// disk fills up half-way through a write; returns the child's exit code.
template <class Body>
int WithFileSizeLimit(rlim_t limit, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AtomicFile, ReplacesTheFileWholeWithMode0600) {
  testing_support::TemporaryFolder folder;
  const auto path = folder / "settings.ini";
  testing_support::WriteText(path, "old");
  ::chmod(path.c_str(), 0644);
  platform::WriteFileAtomically(path, "new content");
  EXPECT_EQ(FileText(path), "new content");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // no temporary file left
}

TEST(AtomicFile, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  testing_support::TemporaryFolder folder;
  const auto path = folder / "settings.ini";
  const std::string old = "[Config]\nCycle=60000\n";
  testing_support::WriteText(path, old);

  const int code = WithFileSizeLimit(64, [&] {
    try {
      platform::WriteFileAtomically(path, std::string(4096, 'x'));
    } catch (const std::system_error& error) {
      return error.code().value() == EFBIG ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FileText(path), old);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(AtomicFile, AFailedSettingsSaveKeepsTheFileAndTheValuesInMemory) {
  testing_support::TemporaryFolder folder;
  const auto path = folder / "juboalert.ini";
  const std::string old = "[Account]\nEmail=a@example.com\n";
  testing_support::WriteText(path, old);

  const int code = WithFileSizeLimit(40, [&] {
    platform::TIniFile ini(path);
    ini.WriteString("Account", "Email", "b@example.com");
    ini.WriteString("Account", "Nickname", std::string(200, 'n'));
    try {
      ini.UpdateFile();
      return 1;
    } catch (const std::system_error&) {
    }
    return ini.ReadString("Account", "Email", "") == "b@example.com" ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FileText(path), old);
}

TEST(AtomicFile, TheTemporaryFileOfAWriterKilledHalfWayIsRemovedAndNothingElse) {
  testing_support::TemporaryFolder folder, elsewhere;
  const auto path = folder / "settings.ini";
  const std::string old = "[Config]\nCycle=60000\n";
  testing_support::WriteText(path, old);

  // Killed by the signal of a file grown past its limit, as by any crash: the kill leaves
  // the temporary file behind.
  const pid_t writer = ::fork();
  if (writer == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    const rlimit small{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
      platform::WriteFileAtomically(path, std::string(4096, 'x'));
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
  ASSERT_EQ(EntriesIn(folder.Path()), 2u);

  const std::filesystem::path kept[] = {
      folder / ".settings.ini.abc12",    // not the six characters that replace XXXXXX
      folder / ".settings.ini.abc1234",
      folder / ".settings.ini.ab-123",
      folder / "settings.ini.abc123",    // not hidden
      folder / ".other.ini.abc123",      // another file's
      folder / "settings.ini.bak",
  };
  for (const auto& file : kept) testing_support::WriteText(file, "x");
  std::filesystem::create_directory(folder / ".settings.ini.dir123");
  const auto target = elsewhere / "target";
  testing_support::WriteText(target, "not ours");
  std::filesystem::create_symlink(target, folder / ".settings.ini.lnk123");

  platform::RemoveLeftTemporaryFiles(path);
  EXPECT_EQ(FileText(path), old);
  for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_TRUE(std::filesystem::is_directory(folder / ".settings.ini.dir123"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / ".settings.ini.lnk123"));
  EXPECT_EQ(FileText(target), "not ours");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u + std::size(kept) + 2u);  // the temporary file has gone
}

// A file named as a temporary file of the target, and whether the clean-up may remove it: only
// a regular file of the process's own user with no mode bits beyond 0600 is one that a writer
// of the program left.
struct LeftFileCase {
  std::string name;
  std::function<void(const std::filesystem::path&)> make;
  bool removed;
  bool needsRoot = false;  // a file of another user can only be made by root
};

void PrintTo(const LeftFileCase& test, std::ostream* out) { *out << test.name; }

void MakeOwnFile(const std::filesystem::path& file, mode_t mode) {
  testing_support::WriteText(file, "x");
  ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

void MakeOtherUsersFile(const std::filesystem::path& file, mode_t mode) {
  MakeOwnFile(file, mode);
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(file.c_str(), mode), 0);  // chown drops set-id bits; the mode stays as asked
}

class LeftTemporaryFile : public testing::TestWithParam<LeftFileCase> {};

TEST_P(LeftTemporaryFile, IsRemovedOnlyWhenAWriterOfTheProgramCanHaveLeftIt) {
  const LeftFileCase& test = GetParam();
  if (test.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  testing_support::TemporaryFolder folder;
  const auto target = folder / "202612140000.xml";
  const auto file = folder / ".202612140000.xml.Ab3xYz";
  testing_support::WriteText(target, "backup");
  test.make(file);

  platform::RemoveLeftTemporaryFilesIn(folder.Path(), [](std::string_view name) { return name == "202612140000.xml"; });
  std::error_code error;
  const bool gone = std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found;
  EXPECT_EQ(gone, test.removed);
  EXPECT_EQ(FileText(target), "backup");
}

INSTANTIATE_TEST_SUITE_P(
    OwnerModeAndKind, LeftTemporaryFile,
    testing::Values(
        LeftFileCase{"Own0600", [](const auto& file) { MakeOwnFile(file, 0600); }, true},
        LeftFileCase{"Own0644", [](const auto& file) { MakeOwnFile(file, 0644); }, false},
        LeftFileCase{"OthersUser0600", [](const auto& file) { MakeOtherUsersFile(file, 0600); }, false, true},
        LeftFileCase{"OthersUser0644", [](const auto& file) { MakeOtherUsersFile(file, 0644); }, false, true},
        LeftFileCase{"Fifo", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
        LeftFileCase{"Link",
                     [](const auto& file) {
                       std::filesystem::create_symlink(file.parent_path() / "202612140000.xml", file);
                     },
                     false},
        LeftFileCase{"Folder", [](const auto& file) { std::filesystem::create_directory(file); }, false}),
    [](const testing::TestParamInfo<LeftFileCase>& info) { return info.param.name; });

// The same clean-up as a user who is not root, in the user's own folder (where the user may
// remove any file): a file of another user there (root's) is kept, the user's own removed.
TEST(AtomicFile, ANormalUsersCleanUpKeepsAnotherUsersFileInItsFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  constexpr uid_t kNobody = 65534;
  testing_support::TemporaryFolder folder;
  ASSERT_EQ(::chown(folder.Path().c_str(), kNobody, kNobody), 0);
  const auto own = folder / ".settings.ini.Own123";
  const auto roots = folder / ".settings.ini.Root12";
  testing_support::WriteText(own, "x");
  testing_support::WriteText(roots, "x");
  ASSERT_EQ(::chmod(own.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(roots.c_str(), 0600), 0);
  ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    platform::RemoveLeftTemporaryFiles(folder / "settings.ini");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(roots));
}

TEST(AtomicFile, CreatingNeverWritesOverAFileThatIsThere) {
  testing_support::TemporaryFolder folder;
  const auto path = folder / "202612140000.xml";
  EXPECT_TRUE(platform::CreateFileAtomically(path, "first"));
  EXPECT_FALSE(platform::CreateFileAtomically(path, "second"));
  EXPECT_EQ(FileText(path), "first");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_nlink, 1u);              // the temporary name has gone
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(AtomicFile, AMissingFolderIsAnError) {
  testing_support::TemporaryFolder folder;
  EXPECT_THROW(platform::WriteFileAtomically(folder / "missing/settings.ini", "x"), std::system_error);
}

}  // namespace
