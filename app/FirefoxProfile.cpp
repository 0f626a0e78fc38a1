#include "app/FirefoxProfile.h"

#include "app/FirefoxFile.h"

#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jubo {
namespace {

// Far above any list of profiles; a longer file is no list of Firefox's.
constexpr std::size_t kListBound = 4u << 20;

using Keys = std::unordered_map<std::string_view, std::string_view>;

// The sections of profiles.ini in the order they first appear, read in one pass as Firefox reads
// them: a line is a comment when it starts with '#' or ';', a header "[name]" with nothing but
// blanks after it, or a key "name=value" taken as written; keys of a section met again join it,
// and a later value replaces an earlier one.
std::vector<std::pair<std::string_view, Keys>> Sections(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::pair<std::string_view, Keys>> sections;
  std::unordered_map<std::string_view, std::size_t> index;
  Keys* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with('#') || line.starts_with(';')) continue;
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (line.starts_with('[')) {
      const std::size_t close = line.find(']');
      current = nullptr;
      if (close == std::string_view::npos || line.find_first_not_of(" \t", close + 1) != std::string_view::npos) continue;
      const std::string_view name = line.substr(1, close - 1);
      const auto [entry, added] = index.try_emplace(name, sections.size());
      if (added) sections.emplace_back(name, Keys{});
      current = &sections[entry->second].second;
    } else if (const std::size_t equals = line.find('='); current && equals != std::string_view::npos && equals > 0) {
      (*current)[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return sections;
}

std::string_view Value(const Keys& keys, std::string_view key) {
  const auto found = keys.find(key);
  return found == keys.end() ? std::string_view() : found->second;
}

// The folder a relative path of the list names, as Firefox resolves it: every "../" in it goes
// one folder up from the list's folder, and the names after the last one go down, empty names
// and ".." passed over.
std::optional<std::filesystem::path> RelativeProfile(const std::filesystem::path& folder, std::string_view path) {
  std::filesystem::path profile = folder.has_filename() ? folder : folder.parent_path();
  std::size_t rest = 0;
  for (std::size_t up; (up = path.find("../", rest)) != std::string_view::npos; rest = up + 3) {
    if (profile == profile.root_path() || !profile.has_parent_path()) return std::nullopt;
    profile = profile.parent_path();
  }
  for (path.remove_prefix(rest); !path.empty();) {
    const std::size_t end = path.find('/');
    const std::string_view name = path.substr(0, end);
    path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    if (!name.empty() && name != "..") profile /= name;
  }
  return profile;
}

// A [ProfileN] entry's folder. Firefox takes no entry without IsRelative (its list ends there),
// and a path not marked relative must be whole: none is read from where the program started.
std::optional<std::filesystem::path> ListedProfile(const std::filesystem::path& folder, const Keys& keys) {
  const auto relative = keys.find("IsRelative");
  const std::string_view path = Value(keys, "Path");
  if (relative == keys.end() || path.empty()) return std::nullopt;
  if (relative->second == "1") return RelativeProfile(folder, path);
  if (!path.starts_with('/')) return std::nullopt;
  return std::filesystem::path(path);
}

std::optional<std::filesystem::path> ListedProfileInUse(const std::filesystem::path& folder) {
  const std::optional<std::string> text = ReadRegularFile(folder / "profiles.ini", kListBound);
  if (!text) return std::nullopt;
  const auto sections = Sections(*text);
  // The installations' defaults name a listed profile by its Path, as written.
  std::unordered_map<std::string_view, std::filesystem::path> byPath;
  std::optional<std::filesystem::path> marked, first;
  for (const auto& [name, keys] : sections) {
    if (!name.starts_with("Profile")) continue;
    const std::optional<std::filesystem::path> profile = ListedProfile(folder, keys);
    if (!profile) continue;
    byPath.try_emplace(Value(keys, "Path"), *profile);
    if (!first) first = profile;
    if (!marked && Value(keys, "Default") == "1") marked = profile;
  }
  for (const auto& [name, keys] : sections) {
    if (!name.starts_with("Install")) continue;
    if (const auto listed = byPath.find(Value(keys, "Default")); listed != byPath.end()) return listed->second;
  }
  return marked ? marked : first;
}

}  // namespace

std::optional<std::filesystem::path> FirefoxProfileInUse(const std::vector<std::filesystem::path>& profileFolders) {
  for (const std::filesystem::path& folder : profileFolders) {
    if (auto profile = ListedProfileInUse(folder)) return profile;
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
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace jubo
