#pragma once
// Which Firefox profile the user's browser uses. Firefox lists its profiles in profiles.ini in
// its profiles folder: ~/.mozilla/firefox, or $XDG_CONFIG_HOME/mozilla/firefox for a profile
// made where that folder did not exist.
#include <filesystem>
#include <optional>
#include <vector>

namespace jubo {

// The profile in use, from the first folder whose profiles.ini names a profile: the listed
// profile that an installation's default names ([Install…] Default= a profile's Path=), else the
// profile marked Default=1, else the first one listed. A listed path is the folder Firefox makes
// of it: with IsRelative=1 under the list's folder (each "../" one folder up), else a whole path;
// an entry without IsRelative is none. Where no profiles.ini names one, the first entry of a
// folder, in the order the file system lists them, that holds a cookies.txt file. None when there
// is none; the profile named need not exist.
std::optional<std::filesystem::path> FirefoxProfileInUse(const std::vector<std::filesystem::path>& profileFolders);

// The first folder entry under profilesFolder, in the order the file system lists them,
// that holds a cookies.txt file; none when there is none.
std::optional<std::filesystem::path> FindFirefoxCookieFile(const std::filesystem::path& profilesFolder);

}  // namespace jubo
