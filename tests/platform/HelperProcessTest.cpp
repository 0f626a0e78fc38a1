// What a program that a test starts takes for its user's folders: the test's own, never those of
// whoever runs the tests, and what the test sets is kept.
#include "tests/HelperProcess.h"

#include "tests/FileText.h"
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The program's HOME, XDG folders and the mode of its runtime folder, one line each.
std::vector<std::string> FoldersSeen(const testing_support::HelperOptions& options) {
  testing_support::HelperProcess program(
      {"sh", "-c",
       "for name in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR; do\n"
       "  eval \"echo $name=\\${$name-none}\"\n"
       "done\n"
       "echo mode=$(stat -c %a \"${XDG_RUNTIME_DIR-/nonexistent}\" 2>/dev/null || echo none)\n"},
      options);
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0);
  return testing_support::FileLines(options.output);
}

TEST(HelperProcess, TheProgramsUserFoldersAreTheTestsOwn) {
  testing_support::TemporaryFolder folder, runnersHome;
  const testing_support::ScopedVariables runner({{"HOME", runnersHome.Path().string()},
                                                 {"XDG_CONFIG_HOME", (runnersHome / ".config").string()},
                                                 {"XDG_DATA_HOME", std::nullopt},
                                                 {"XDG_CACHE_HOME", std::nullopt},
                                                 {"XDG_STATE_HOME", std::nullopt},
                                                 {"XDG_RUNTIME_DIR", (runnersHome / "run").string()}});
  const std::filesystem::path output = folder / "output";

  const std::vector<std::string> own = FoldersSeen({.output = output});
  ASSERT_EQ(own.size(), 7u);
  const std::string home = own[0].substr(own[0].find('=') + 1);
  EXPECT_TRUE(home.starts_with(std::filesystem::temp_directory_path().string())) << home;
  EXPECT_NE(home, runnersHome.Path().string());
  EXPECT_EQ(own, (std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                           "XDG_DATA_HOME=" + home + "/.local/share", "XDG_CACHE_HOME=" + home + "/.cache",
                                           "XDG_STATE_HOME=" + home + "/.local/state",
                                           "XDG_RUNTIME_DIR=" + home + "/.runtime", "mode=700"}));

  // A home the test gives holds the folders it does not set; one it leaves out stays out.
  const std::string given = (folder / "home").string();
  EXPECT_EQ(FoldersSeen({.set = {{"HOME", given}, {"XDG_CONFIG_HOME", (folder / "config").string()}},
                         .unset = {"XDG_RUNTIME_DIR"},
                         .output = output}),
            (std::vector<std::string>{"HOME=" + given, "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                      "XDG_DATA_HOME=" + given + "/.local/share", "XDG_CACHE_HOME=" + given + "/.cache",
                                      "XDG_STATE_HOME=" + given + "/.local/state", "XDG_RUNTIME_DIR=none",
                                      "mode=none"}));
}

}  // namespace
