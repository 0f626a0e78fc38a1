#include "app/BrowserSession.h"

#include "platform/IniFile.h"
#include "service/http/CookieLine.h"
#include "service/http/CookieStore.h"
#include "service/http/ServiceHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace jubo {
namespace {

// Firefox marks a cookie that scripts may not read by this prefix on the domain field.
constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::filesystem::path> SplitPaths(const std::string& list) {
  std::vector<std::filesystem::path> paths;
  std::stringstream stream(list);
  std::string item;
  while (std::getline(stream, item, ':')) {
    if (!item.empty()) paths.emplace_back(item);
  }
  return paths;
}

// The mimeapps.list files in the order the XDG rules read them.
std::vector<std::filesystem::path> MimeAppsFiles() {
  const std::filesystem::path home = Environment("HOME");
  std::string configHome = Environment("XDG_CONFIG_HOME");
  if (configHome.empty()) configHome = (home / ".config").string();
  std::string configDirs = Environment("XDG_CONFIG_DIRS");
  if (configDirs.empty()) configDirs = "/etc/xdg";
  std::string dataHome = Environment("XDG_DATA_HOME");
  if (dataHome.empty()) dataHome = (home / ".local/share").string();
  std::string dataDirs = Environment("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";

  std::vector<std::filesystem::path> files{std::filesystem::path(configHome) / "mimeapps.list"};
  for (const auto& dir : SplitPaths(configDirs)) files.push_back(dir / "mimeapps.list");
  files.push_back(std::filesystem::path(dataHome) / "applications/mimeapps.list");
  for (const auto& dir : SplitPaths(dataDirs)) files.push_back(dir / "applications/mimeapps.list");
  return files;
}

bool ReadWhole(const std::filesystem::path& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// The value of a cookie line for the host and name, when the line is one.
std::optional<std::string> CookieValue(std::string_view line, std::string_view host, std::string_view name) {
  if (line.starts_with(kHttpOnlyPrefix)) line.remove_prefix(kHttpOnlyPrefix.size());
  const std::optional<CookieLine> cookie = SplitCookieLine(line);
  if (!cookie) return std::nullopt;
  const std::string_view expiry = cookie->expiry;
  const bool expiryIsNumber =
      !expiry.empty() && std::all_of(expiry.begin(), expiry.end(), [](unsigned char c) { return std::isdigit(c); });
  if (cookie->domain != host || cookie->subdomains != "FALSE" || cookie->path != "/" || cookie->secure != "FALSE" ||
      !expiryIsNumber || cookie->name != name || cookie->value.empty()) {
    return std::nullopt;
  }
  return std::string(cookie->value);
}

}  // namespace

bool IsFirefox(std::string_view browserName) { return Lower(browserName).find("firefox") != std::string::npos; }

std::string DefaultBrowserName() {
  for (const std::filesystem::path& file : MimeAppsFiles()) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    try {
      const platform::TIniFile ini(file);
      std::string handler = ini.ReadString("Default Applications", "x-scheme-handler/http", "");
      if (!handler.empty()) return handler.substr(0, handler.find(';'));
    } catch (const std::exception&) {
      // An unreadable file names no browser.
    }
  }
  return {};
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

BrowserSessionCookies FindSessionCookies(std::string_view text, std::string_view host) {
  BrowserSessionCookies found;
  while (!text.empty() && !(found.session && found.stamp)) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto session = CookieValue(line, host, kSessionCookie)) {
      found.session = std::move(session);
    } else if (auto stamp = CookieValue(line, host, kStampCookie)) {
      found.stamp = std::move(stamp);
    }
  }
  return found;
}

void ImportBrowserSession(std::string_view browserName, const std::filesystem::path& home) {
  try {
    if (!IsFirefox(browserName)) return;
    const std::optional<std::filesystem::path> file = FindFirefoxCookieFile(home / ".mozilla/firefox");
    std::string text;
    if (!file || !ReadWhole(*file, text)) return;
    const BrowserSessionCookies cookies = FindSessionCookies(text, GetServiceHost().name);
    // A value the cookie syntax cannot carry is refused by the store and left out.
    if (cookies.stamp) SetServiceCookie(kStampCookie, *cookies.stamp);
    if (cookies.session) SetServiceCookie(kSessionCookie, *cookies.session);
  } catch (...) {
    // Sharing the login is a convenience: the program logs in by itself otherwise.
  }
}

}  // namespace jubo
