#pragma once
// scripts/run copied byte for byte into a folder of the test's own, where the setup and cmake
// are fakes that only write down that they ran (in the file "steps") and the test puts what the
// build makes in place; the copy started with bash, with the test's environment but for the
// variables it replaces: the fakes first on the PATH, a user's folders (tests/UserFolders.h) and
// a temporary folder of its own.
#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"
#include "tests/UserFolders.h"

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {

// An executable file with the text, its folders made.
inline void WriteProgram(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  WriteText(path, text);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

struct RunStart {
  std::string display;
  std::filesystem::path output;       // the standard output and error
  std::vector<std::string> unset{};   // more of the test's variables left out, as "NAME="
  std::vector<std::string> set{};     // more variables, as "NAME=value"
  bool ownSession = false;            // a session of its own with no input, as from a terminal
  std::vector<std::string> arguments{};  // the script's
};

class RunScriptCopy {
 public:
  RunScriptCopy() {
    namespace fs = std::filesystem;
    fs::create_directories(repo / "scripts");
    fs::copy_file(JUBO_SCRIPTS_DIR "/run", repo / "scripts/run");
    const std::string steps = (folder / "steps").string();
    WriteProgram(repo / "scripts/setup", "#!/bin/sh\necho setup >> '" + steps + "'\n");
    WriteProgram(bin / "cmake", "#!/bin/sh\necho cmake >> '" + steps + "'\n");
    fs::create_directories(folder / "tmp");
    fs::permissions(folder / "tmp", fs::perms::owner_all, fs::perm_options::replace);
    UserFolders(home);  // the runtime folder is there before the first run
  }

  // The copy's process, or -1 when it did not start.
  pid_t StartRun(const RunStart& start) const {
    std::vector<std::string> set = {
        "PATH=" + bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
        "DISPLAY=" + start.display, "TMPDIR=" + (folder / "tmp").string()};
    for (const auto& [name, value] : UserFolders(home)) set.push_back(name + "=" + *value);
    set.insert(set.end(), start.set.begin(), start.set.end());
    std::vector<std::string> unset = {"WAYLAND_DISPLAY=", "JUBO_SERVICE_HOST=", "JUBO_ALERT_HOME="};
    unset.insert(unset.end(), start.unset.begin(), start.unset.end());
    const auto name = [](const std::string& variable) { return variable.substr(0, variable.find('=') + 1); };
    for (const std::string& variable : set) unset.push_back(name(variable));
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text(*variable);
      bool replaced = false;
      for (const std::string& left : unset) replaced = replaced || text.starts_with(left);
      if (!replaced) variables.push_back(text);
    }
    for (std::size_t i = 0; i < set.size(); ++i) {
      // A variable the test sets replaces the copy's own.
      bool later = false;
      for (std::size_t j = i + 1; j < set.size(); ++j) later = later || name(set[j]) == name(set[i]);
      if (!later) variables.push_back(set[i]);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (start.ownSession) ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, start.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ::posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    if (start.ownSession) ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> words = {"/bin/bash", (repo / "scripts/run").string()};
    words.insert(words.end(), start.arguments.begin(), start.arguments.end());
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, arguments[0], &actions, &attributes, arguments.data(), environment.data()) != 0) pid = -1;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  TemporaryFolder folder;
  const std::filesystem::path repo = folder / "repo";
  const std::filesystem::path bin = folder / "bin";
  const std::filesystem::path home = folder / "home";
  const std::filesystem::path runtime = home / ".runtime";  // as tests/UserFolders.h makes it
};

}  // namespace testing_support
