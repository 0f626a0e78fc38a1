#pragma once
// The real launch: the chosen browser, or the desktop's handler, runs as a child of the
// program, in a session of its own and with its input and output on /dev/null (a browser's
// messages never reach the terminal the program was started from). The child is watched from
// the event loop: its exit status decides the outcome, and one still running after
// runningCountsAsOpened counts as opened; it is reaped whenever it ends.
//
// The desktop's handler, as Qt chooses it: xdg-open when it is on the PATH (it asks the
// desktop), else the program that DEFAULT_BROWSER or BROWSER names (a name on the PATH or a
// full path), else google-chrome, firefox or opera on the PATH. It gets the address encoded.
#include "platform/qt/BrowserLauncher.h"

#include <chrono>

namespace platform {

class ProcessBrowserLauncher : public IBrowserLauncher {
 public:
  static constexpr std::chrono::milliseconds kRunningCountsAsOpened{3000};

  explicit ProcessBrowserLauncher(std::chrono::milliseconds runningCountsAsOpened = kRunningCountsAsOpened)
      : runningCountsAsOpened_(runningCountsAsOpened) {}

  // The outcome comes from the event loop, or at once when nothing could be started. A child
  // still watched when the application goes is left running, and its call-back never runs.
  void Launch(std::string_view url, std::string_view browserPath, BrowserOutcomeHandler done) override;

 private:
  std::chrono::milliseconds runningCountsAsOpened_;
};

}  // namespace platform
