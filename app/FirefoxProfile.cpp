#include "app/FirefoxProfile.h"

#include "platform/IniFile.h"

#include <string>
#include <string_view>
#include <system_error>

namespace jubo {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// A profile's path as profiles.ini gives it: relative to the folder of the list, or whole.
std::filesystem::path ProfilePath(const std::filesystem::path& folder, const std::string& path, bool relative) {
  return relative ? folder / path : std::filesystem::path(path);
}

std::optional<std::filesystem::path> ListedProfileInUse(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(folder / "profiles.ini", error)) return std::nullopt;
  const platform::TIniFile ini(folder / "profiles.ini");
  std::optional<std::filesystem::path> marked, first;
  for (const std::string& section : ini.SectionNames()) {
    if (StartsWithNoCase(section, "Install")) {
      // The installation's default: relative to the folder unless it is a whole path.
      const std::string path = ini.ReadString(section, "Default", "");
      if (!path.empty()) return folder / path;
    } else if (StartsWithNoCase(section, "Profile")) {
      const std::string path = ini.ReadString(section, "Path", "");
      if (path.empty()) continue;
      const std::filesystem::path profile = ProfilePath(folder, path, ini.ReadBool(section, "IsRelative", false));
      if (!first) first = profile;
      if (!marked && ini.ReadBool(section, "Default", false)) marked = profile;
    }
  }
  return marked ? marked : first;
}

}  // namespace

std::optional<std::filesystem::path> FirefoxProfileInUse(const std::vector<std::filesystem::path>& profileFolders) {
  for (const std::filesystem::path& folder : profileFolders) {
    try {
      if (auto profile = ListedProfileInUse(folder)) return profile;
    } catch (const std::exception&) {
      // A list that cannot be read names no profile.
    }
  }
  for (const std::filesystem::path& folder : profileFolders) {
    if (auto cookieFile = FindFirefoxCookieFile(folder)) return cookieFile->parent_path();
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindFirefoxCookieFile(const std::filesystem::path& profilesFolder) {
  std::error_code error;
  std::filesystem::directory_iterator entry(profilesFolder, error);
  if (error) return std::nullopt;
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (error) return std::nullopt;
    const std::filesystem::path candidate = entry->path() / "cookies.txt";
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace jubo
