#pragma once
// What a test gives the user of the program it runs, whatever the machine's user has: a home
// folder of the test's own with the user's XDG folders in it (no Firefox profile, no default
// browser, no desktop settings of the machine's user), and no sound (libcanberra's PulseAudio
// back end only, looking for its server at a socket that is not there: neither a sound server
// of the machine's nor its sound card is reached).
#include "tests/ScopedVariable.h"
#include "tests/UserFolders.h"

#include <filesystem>

namespace testing_support {

inline Variables OwnUser(const std::filesystem::path& home) {
  Variables variables = UserFolders(home);
  variables.insert(variables.end(), {{"PULSE_SERVER", "unix:" + (home / "no-sound-server").string()},
                                     {"CANBERRA_DRIVER", "pulse"}});
  return variables;
}

}  // namespace testing_support
