#pragma once
// Opening a web page in the user's browser: the chosen browser program is started with the
// address as its one argument (no shell reads it), otherwise the desktop's handler opens it.
// Only http and https addresses are opened.
//
// Whether the page opened is known only later: the handler (xdg-open) or browser runs as a
// child whose exit status decides (0: opened; anything else: not), and one still running after
// a few seconds counts as opened (a browser started directly does not exit). The outcome is
// handed to a call-back on the main thread; nothing here waits for it.
//
// Tests install a launcher of their own (platform/qt/RecordingBrowser.h), so that no test
// starts a browser; the address check stays in front of it.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// True when an http or https address ("http://" or "https://", any case, first).
bool IsWebAddress(std::string_view url);

struct BrowserOutcome {
  enum class Kind {
    Opened,
    NotWebAddress,  // not http or https: nothing was started
    NoBrowser,      // no browser chosen and no handler or browser found on the PATH
    NotStarted,     // the program could not be started
    Failed,         // the program ended with a status other than 0
  };
  Kind kind = Kind::Opened;
  std::string program;  // the browser or handler (empty when none was found)
  int exitStatus = 0;   // Failed: the status it ended with (128 + the signal for one killed)
  bool Opened() const noexcept { return kind == Kind::Opened; }
};
using BrowserOutcomeHandler = std::function<void(const BrowserOutcome& outcome)>;

// browserPath empty: the desktop's handler. done (may be empty) gets the outcome on the main
// thread: before this returns when nothing was started, else once the program has ended or has
// run for a few seconds. Main thread only.
void OpenInBrowser(std::string_view url, std::string_view browserPath, BrowserOutcomeHandler done = {});

// What OpenInBrowser hands a checked address to in place of the real launch
// (platform/qt/ProcessBrowserLauncher.h). It hands the outcome to done as OpenInBrowser says.
class IBrowserLauncher {
 public:
  virtual ~IBrowserLauncher() = default;
  virtual void Launch(std::string_view url, std::string_view browserPath, BrowserOutcomeHandler done) = 0;
};

// Installs the process-wide launcher (main thread); returns the previous one. Null puts
// the real launch back.
IBrowserLauncher* SetBrowserLauncher(IBrowserLauncher* launcher) noexcept;

}  // namespace platform
