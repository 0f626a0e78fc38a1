#pragma once
// Sharing the browser's login: when the user's browser is Firefox, the service's two session
// cookies are copied from the profile in use into the program's cookie store. They come from
// the first of these that holds either: the profile's cookies.txt (the text cookie-file
// format), the session store of the running Firefox, the session store of its last quit, and
// its cookie database.
//
// Only a cookie of the service's host itself (host-only, path "/", not secure) is taken: a
// cookie of a look-alike domain never becomes the user's session. The cookies are set for
// this run, with no expiry of their own.
#include "app/BrowserCookie.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The folders Firefox keeps its profiles in: ~/.mozilla/firefox, then
// $XDG_CONFIG_HOME/mozilla/firefox (~/.config/mozilla/firefox when that is not set).
std::vector<std::filesystem::path> FirefoxProfileFolders();

// The two cookies among the browser's: a later one replaces an earlier value, an empty value
// counts as none, and the search stops once both are found.
BrowserSessionCookies PickSessionCookies(const BrowserCookies& cookies);

// The two cookies of the file's text for the host: each line (its CR dropped) that is a
// cookie of the host itself, picked as above. The value is everything after the name's tab,
// blanks and tabs included.
BrowserSessionCookies FindSessionCookies(std::string_view cookieFileText, std::string_view host);

// The two cookies from the profile's first source that holds either (see above); a file that
// cannot be read or is damaged is passed over, and a session store that has not changed since
// the last call is not read again.
BrowserSessionCookies FirefoxSessionCookies(const std::filesystem::path& profile, std::string_view host);

// The whole import for a browser name: nothing unless it is Firefox and the profile in use
// under the profile folders gives a cookie; BF_STAMP is set before BF_SESSION, a cookie not
// found keeps what the store holds, and a pair that the service refused since it was set (the
// browser keeps a session that the service ended) is not set again. Never throws.
void ImportBrowserSession(std::string_view browserName, const std::vector<std::filesystem::path>& profileFolders);

}  // namespace jubo
