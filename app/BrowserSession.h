#pragma once
// Sharing the browser's login: when the user's browser is Firefox, the service's two session
// cookies are copied from the browser's cookie file (cookies.txt, the text format of its
// first profile folder that has one) into the program's cookie store.
//
// Only a line whose domain field is the service's host itself (host-only, path "/", not
// secure) is taken: a cookie of a look-alike domain never becomes the user's session. The
// cookies are set for this run, with no expiry of their own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jubo {

inline constexpr const char* kSessionCookie = "BF_SESSION";
inline constexpr const char* kStampCookie = "BF_STAMP";

struct BrowserSessionCookies {
  std::optional<std::string> session;  // BF_SESSION
  std::optional<std::string> stamp;    // BF_STAMP
};

// Whether the browser's name (a path or a desktop file name) names Firefox, in any case.
bool IsFirefox(std::string_view browserName);

// The desktop's default web browser (the http handler of the first mimeapps.list that names
// one, in the XDG order), e.g. "firefox.desktop"; empty when none is found.
std::string DefaultBrowserName();

// The first folder entry under profilesFolder, in the order the file system lists them,
// that holds a cookies.txt; none when there is none.
std::optional<std::filesystem::path> FindFirefoxCookieFile(const std::filesystem::path& profilesFolder);

// The two cookies of the file's text for the host: each line (its CR dropped) is tried for
// BF_SESSION, then BF_STAMP; a later line replaces an earlier value; the search stops once
// both are found. The value is everything after the name's tab, blanks and tabs included.
BrowserSessionCookies FindSessionCookies(std::string_view cookieFileText, std::string_view host);

// The whole import for a browser name: nothing unless it is Firefox and the first profile
// with a cookies.txt under home/.mozilla/firefox gives a cookie; BF_STAMP is set before
// BF_SESSION, and a cookie not found keeps what the store holds. Never throws.
void ImportBrowserSession(std::string_view browserName, const std::filesystem::path& home);

}  // namespace jubo
