#pragma once
// A user's folders in a home folder of a test's own: HOME and the XDG base folders, so that a
// program the test starts writes nothing into the home of whoever runs the tests (PulseAudio's
// client makes its cookie there, a window manager its log and session files). The runtime folder
// is made, private, as a login makes it.
#include "tests/ScopedVariable.h"

#include <filesystem>

namespace testing_support {

inline Variables UserFolders(const std::filesystem::path& home) {
  const std::filesystem::path runtime = home / ".runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  return {{"HOME", home.string()},
          {"XDG_CONFIG_HOME", (home / ".config").string()},
          {"XDG_DATA_HOME", (home / ".local/share").string()},
          {"XDG_CACHE_HOME", (home / ".cache").string()},
          {"XDG_STATE_HOME", (home / ".local/state").string()},
          {"XDG_RUNTIME_DIR", runtime.string()}};
}

}  // namespace testing_support
