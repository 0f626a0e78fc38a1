#pragma once
// A folder for the PATH of a test that decides which programs there are: links to the
// machine's own programs it names (found where Debian puts them), and nothing else, so that
// no browser or desktop's handler the machine has installed is found on it.
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace testing_support {

inline std::filesystem::path LinkPrograms(const std::filesystem::path& folder,
                                          std::initializer_list<const char*> names) {
  std::filesystem::create_directories(folder);
  for (const char* name : names) {
    bool found = false;
    for (const char* where : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
      const std::filesystem::path program = std::filesystem::path(where) / name;
      if (::access(program.c_str(), X_OK) != 0) continue;
      std::filesystem::create_symlink(program, folder / name);
      found = true;
      break;
    }
    if (!found) throw std::runtime_error(std::string("no program ") + name);
  }
  return folder;
}

}  // namespace testing_support
