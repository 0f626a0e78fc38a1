/*
 * Checks platform::PrivateTemporaryFolder and RemoveLeftPrivateFolders with TMPDIR pointed at a
 * fresh folder. A live private folder is the owner's alone, mode 0700, named with the prefix and
 * '-', and is not removed while in use; it is gone with its files once destroyed. The
 * parameterised cases set out which entries named like one the start-up cleanup removes.
 */
#include "platform/PrivateTemporaryFolder.h"

#include "tests/FileText.h"
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr const char* kPrefix = "Jubo Alert";
// Owner id given by chown to a folder that must belong to someone other than the test's user.
constexpr uid_t kNobody = 65534;

class PrivateFolders : public testing::Test {
 protected:
  testing_support::TemporaryFolder temporary;
  // Makes the code under test create its folders inside this test's own temporary folder.
  const testing_support::ScopedVariable temporaryFolder{"TMPDIR", temporary.Path().c_str()};
};

TEST_F(PrivateFolders, AFolderIsTheOwnersAloneLockedWhileItLivesAndGoesWithItsFiles) {
  fs::path path;
  {
    const platform::PrivateTemporaryFolder folder(kPrefix);
    ASSERT_TRUE(folder.Valid());
    path = folder.Path();
    EXPECT_EQ(path.parent_path(), temporary.Path());
    EXPECT_TRUE(path.filename().string().starts_with("Jubo Alert-"));
    struct stat status {};
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    testing_support::WriteText(path / "cookies.sqlite", "copy");
    testing_support::WriteText(path / "cookies.sqlite-wal", "copy");
    // A start of another run, now: the folder is in use.
    platform::RemoveLeftPrivateFolders(kPrefix);
    EXPECT_TRUE(fs::exists(path / "cookies.sqlite"));
  }
  // Leaving the scope destroys the folder object, which takes the folder and both files with it.
  EXPECT_FALSE(fs::exists(path));
}

// What the start-up removes of a folder named as a private folder is, or named near it: only
// what a run of the user's, killed, can have left.
struct LeftFolderCase {
  std::string name;
  const char* entry;  // its name in the temporary folder
  std::function<void(const fs::path&)> make;
  bool removed;
  // The test is skipped instead of failed when this is set and the test is not run as root.
  bool needsRoot = false;  // a folder of another user can only be made by root
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const LeftFolderCase& test, std::ostream* out) { *out << test.name; }

void MakeCopyFolder(const fs::path& folder, mode_t mode = 0700) {
  fs::create_directory(folder);
  testing_support::WriteText(folder / "cookies.sqlite", "the user's cookies");
  testing_support::WriteText(folder / "cookies.sqlite-wal", "the user's cookies");
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

class LeftPrivateFolder : public PrivateFolders, public testing::WithParamInterface<LeftFolderCase> {};

TEST_P(LeftPrivateFolder, IsRemovedOnlyWhenARunOfTheUsersCanHaveLeftIt) {
  const LeftFolderCase& test = GetParam();
  if (test.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user";
  const fs::path entry = temporary / test.entry;
  test.make(entry);

  platform::RemoveLeftPrivateFolders(kPrefix);
  std::error_code error;
  // symlink_status looks at the entry itself, so a link counts as present even where its target is
  // a folder.
  EXPECT_EQ(fs::symlink_status(entry, error).type() == fs::file_type::not_found, test.removed);
  // A folder that is kept must also keep the user's files inside it.
  if (!test.removed && fs::is_directory(fs::symlink_status(entry, error))) {
    EXPECT_TRUE(fs::exists(entry / "cookies.sqlite"));
  }
}

// Only an own 0700 folder of plain files, named with the exact prefix, '-' and six letters or
// digits, is removed; it may also be empty. Another mode or owner, a subfolder or link inside, a
// link or file in its place, and other lengths, characters, names or case are all kept.
INSTANTIATE_TEST_SUITE_P(
    OwnerModeKindAndName, LeftPrivateFolder,
    testing::Values(
        LeftFolderCase{"Own0700", "Jubo Alert-Ab12Cd", [](const fs::path& f) { MakeCopyFolder(f); }, true},
        LeftFolderCase{"Own0700Empty", "Jubo Alert-xYz789", [](const fs::path& f) { ::mkdir(f.c_str(), 0700); }, true},
        LeftFolderCase{"Own0755", "Jubo Alert-Ab12Cd", [](const fs::path& f) { MakeCopyFolder(f, 0755); }, false},
        LeftFolderCase{"OthersUser0700", "Jubo Alert-Ab12Cd",
                       [](const fs::path& f) {
                         MakeCopyFolder(f);
                         ASSERT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
                       },
                       false, true},
        LeftFolderCase{"HoldsAFolder", "Jubo Alert-Ab12Cd",
                       [](const fs::path& f) {
                         MakeCopyFolder(f);
                         fs::create_directory(f / "inside");
                       },
                       false},
        LeftFolderCase{"HoldsALink", "Jubo Alert-Ab12Cd",
                       [](const fs::path& f) {
                         MakeCopyFolder(f);
                         fs::create_symlink(f / "cookies.sqlite", f / "link");
                       },
                       false},
        LeftFolderCase{"LinkToAFolder", "Jubo Alert-Ab12Cd",
                       [](const fs::path& f) {
                         MakeCopyFolder(f.parent_path() / "elsewhere");
                         // The entry is a link to a real copy folder elsewhere; removing it by
                         // following the link would lose that folder.
                         fs::create_symlink(f.parent_path() / "elsewhere", f);
                       },
                       false},
        LeftFolderCase{"File", "Jubo Alert-Ab12Cd", [](const fs::path& f) { testing_support::WriteText(f, "x"); }, false},
        LeftFolderCase{"FiveLetters", "Jubo Alert-Ab12C", [](const fs::path& f) { MakeCopyFolder(f); }, false},
        LeftFolderCase{"SevenLetters", "Jubo Alert-Ab12Cde", [](const fs::path& f) { MakeCopyFolder(f); }, false},
        LeftFolderCase{"NotALetter", "Jubo Alert-Ab_2Cd", [](const fs::path& f) { MakeCopyFolder(f); }, false},
        LeftFolderCase{"OtherProgram", "Jubo Alerts-Ab12Cd", [](const fs::path& f) { MakeCopyFolder(f); }, false},
        LeftFolderCase{"OtherCase", "jubo alert-Ab12Cd", [](const fs::path& f) { MakeCopyFolder(f); }, false}),
    [](const testing::TestParamInfo<LeftFolderCase>& info) { return info.param.name; });

}  // namespace
