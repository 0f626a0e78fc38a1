#pragma once
// Opening a web page in the user's browser: the chosen browser program is started with
// the address as its one argument (no shell reads it), otherwise the desktop's default
// handler opens it. Only http and https addresses are opened.
//
// Tests install a launcher of their own (platform/qt/RecordingBrowser.h), so that no test
// starts a browser; the address check stays in front of it.
#include <string_view>

namespace platform {

// True when an http or https address ("http://" or "https://", any case, first).
bool IsWebAddress(std::string_view url);

// browserPath empty: the default handler. Returns whether the browser program or the desktop's
// handler could be started. That is all that can be known here: a handler such as xdg-open
// that starts and then finds no browser fails on its own, after this has returned true.
bool OpenInBrowser(std::string_view url, std::string_view browserPath);

// What OpenInBrowser hands a checked address to in place of the real launch.
class IBrowserLauncher {
 public:
  virtual ~IBrowserLauncher() = default;
  virtual bool Launch(std::string_view url, std::string_view browserPath) = 0;
};

// Installs the process-wide launcher (main thread); returns the previous one. Null puts
// the real launch back.
IBrowserLauncher* SetBrowserLauncher(IBrowserLauncher* launcher) noexcept;

}  // namespace platform
