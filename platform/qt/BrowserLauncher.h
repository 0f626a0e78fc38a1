#pragma once
// Opening a web page in the user's browser: the chosen browser program is started with
// the address as its one argument (no shell reads it), otherwise the desktop's default
// handler opens it. Only http and https addresses are opened.
#include <string_view>

namespace platform {

// True when an http or https address ("http://" or "https://", any case, first).
bool IsWebAddress(std::string_view url);

// browserPath empty: the default handler. Returns whether the browser or the handler was
// started; the caller reports nothing either way.
bool OpenInBrowser(std::string_view url, std::string_view browserPath);

}  // namespace platform
