/*
 * Checks platform::CreateOwnerOnlyFolder and CreateOwnerOnlyFile: under several umasks, new
 * folders get 0700 and new empty files 0600. A path that already exists keeps its mode and
 * content, and a folder cannot be made under a plain file.
 */
#include "platform/OwnerOnlyPaths.h"

#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::CreateOwnerOnlyFile;
using platform::CreateOwnerOnlyFolder;

unsigned Mode(const std::filesystem::path& path) {
  struct stat status {};
  // Keeps the permission bits along with setuid, setgid and sticky; gives 0 when stat fails.
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class ScopedUmask {
 public:
  // umask returns the old mask, which the destructor restores, so later tests see the process's
  // own mask.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

// Whatever bits the umask lets through or takes away, the owner alone gets them.
TEST(OwnerOnlyPaths, NewFoldersAndFilesAreTheOwnersAlone) {
  // Mask 0 would allow all bits, 022 is common, and 0277 takes even the owner's write and run
  // bits; each must still give 0700 and 0600.
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE(mask);
    const testing_support::TemporaryFolder temporary;
    const ScopedUmask scoped(mask);
    // The trailing slash must not change the result.
    ASSERT_TRUE(CreateOwnerOnlyFolder(temporary / "logs/"));
    EXPECT_EQ(Mode(temporary / "logs"), 0700u);
    CreateOwnerOnlyFile(temporary / "logs" / "200908.txt");
    EXPECT_EQ(Mode(temporary / "logs" / "200908.txt"), 0600u);
    EXPECT_EQ(testing_support::FileText(temporary / "logs" / "200908.txt"), "");
  }
}

// The user may have shared them on purpose.
TEST(OwnerOnlyPaths, WhatExistsKeepsItsModeAndContent) {
  const testing_support::TemporaryFolder temporary;
  const std::filesystem::path folder = temporary / "logs";
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0750);
  testing_support::WriteText(folder / "200908.txt", "kept\n");
  ::chmod((folder / "200908.txt").c_str(), 0640);

  EXPECT_TRUE(CreateOwnerOnlyFolder(folder));
  CreateOwnerOnlyFile(folder / "200908.txt");

  EXPECT_EQ(Mode(folder), 0750u);
  EXPECT_EQ(Mode(folder / "200908.txt"), 0640u);
  EXPECT_EQ(testing_support::FileText(folder / "200908.txt"), "kept\n");
  // No folder can be made beyond a plain file.
  EXPECT_FALSE(CreateOwnerOnlyFolder(folder / "200908.txt" / "logs"));
}

}  // namespace
