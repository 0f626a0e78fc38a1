#include "app/BrowserSession.h"

#include "app/FirefoxCookieDatabase.h"
#include "app/FirefoxFile.h"
#include "app/FirefoxProfile.h"
#include "app/FirefoxSessionStore.h"
#include "common/NeverDestroyed.h"
#include "platform/IniFile.h"
#include "service/http/CookieLine.h"
#include "service/http/CookieStore.h"
#include "service/http/ServiceHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace jubo {
namespace {

// Firefox marks a cookie that scripts may not read by this prefix on the domain field.
constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";
// Far above the cookies a browser keeps (some thousands of at most 4 KiB each).
constexpr std::size_t kCookieFileBound = 32u << 20;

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

std::string ConfigHome() {
  const std::string configHome = Environment("XDG_CONFIG_HOME");
  return configHome.empty() ? (std::filesystem::path(Environment("HOME")) / ".config").string() : configHome;
}

// The mimeapps.list files in the order the XDG rules read them.
std::vector<std::filesystem::path> MimeAppsFiles() {
  const std::filesystem::path home = Environment("HOME");
  const std::string configHome = ConfigHome();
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

// The cookie of a cookie-file line when the line is one of the host itself.
std::optional<BrowserCookie> HostCookie(std::string_view line, std::string_view host) {
  if (line.starts_with(kHttpOnlyPrefix)) line.remove_prefix(kHttpOnlyPrefix.size());
  const std::optional<CookieLine> cookie = SplitCookieLine(line);
  if (!cookie) return std::nullopt;
  const std::string_view expiry = cookie->expiry;
  const bool expiryIsNumber =
      !expiry.empty() && std::all_of(expiry.begin(), expiry.end(), [](unsigned char c) { return std::isdigit(c); });
  if (cookie->domain != host || cookie->subdomains != "FALSE" || cookie->path != "/" || cookie->secure != "FALSE" ||
      !expiryIsNumber) {
    return std::nullopt;
  }
  return BrowserCookie{std::string(cookie->name), std::string(cookie->value)};
}

bool HoldsEither(const BrowserSessionCookies& cookies) { return cookies.session || cookies.stamp; }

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

std::vector<std::filesystem::path> FirefoxProfileFolders() {
  const std::string home = Environment("HOME");
  if (home.empty()) return {};  // no user's folders to look in
  return {std::filesystem::path(home) / ".mozilla/firefox", std::filesystem::path(ConfigHome()) / "mozilla/firefox"};
}

BrowserSessionCookies PickSessionCookies(const BrowserCookies& cookies) {
  BrowserSessionCookies found;
  for (const BrowserCookie& cookie : cookies) {
    if (found.session && found.stamp) break;
    if (cookie.value.empty()) continue;
    if (cookie.name == kSessionCookie) {
      found.session = cookie.value;
    } else if (cookie.name == kStampCookie) {
      found.stamp = cookie.value;
    }
  }
  return found;
}

BrowserSessionCookies FindSessionCookies(std::string_view text, std::string_view host) {
  BrowserCookies cookies;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto cookie = HostCookie(line, host)) cookies.push_back(std::move(*cookie));
  }
  return PickSessionCookies(cookies);
}

BrowserSessionCookies FirefoxSessionCookies(const std::filesystem::path& profile, std::string_view host) {
  if (const std::optional<std::string> text = ReadRegularFile(profile / "cookies.txt", kCookieFileBound)) {
    if (BrowserSessionCookies found = FindSessionCookies(*text, host); HoldsEither(found)) return found;
  }
  // Read at every check: a store that has not changed since is not read again.
  SessionStoreReader& stores = NeverDestroyed<SessionStoreReader>();
  for (const char* store : {"sessionstore-backups/recovery.jsonlz4", "sessionstore.jsonlz4"}) {
    if (BrowserSessionCookies found = PickSessionCookies(stores.Cookies(profile / store, host)); HoldsEither(found)) {
      return found;
    }
  }
  // Last: the database is copied whole to be read.
  return PickSessionCookies(CookieDatabaseCookies(profile, host));
}

void ImportBrowserSession(std::string_view browserName, const std::vector<std::filesystem::path>& profileFolders) {
  try {
    if (!IsFirefox(browserName)) return;
    const std::optional<std::filesystem::path> profile = FirefoxProfileInUse(profileFolders);
    if (!profile) return;
    const BrowserSessionCookies cookies = FirefoxSessionCookies(*profile, GetServiceHost().name);
    // A value the cookie syntax cannot carry is refused by the store and left out; a pair the
    // service refused is not set again.
    std::vector<std::pair<std::string, std::string>> login;
    if (cookies.stamp) login.emplace_back(kStampCookie, *cookies.stamp);
    if (cookies.session) login.emplace_back(kSessionCookie, *cookies.session);
    if (!login.empty()) SetBrowserLogin(login);
  } catch (...) {
    // Sharing the login is a convenience: the program logs in by itself otherwise.
  }
}

}  // namespace jubo
