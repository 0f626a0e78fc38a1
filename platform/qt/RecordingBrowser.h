#pragma once
// A browser for tests: it keeps every address it was asked to open, with the browser
// program that was chosen for it, and starts nothing. SetStarts(false) makes it answer as a
// launch that could not start a browser.
#include "platform/qt/BrowserLauncher.h"

#include <string>
#include <vector>

namespace platform {

struct OpenedPage {
  std::string url;
  std::string browserPath;  // empty: the default handler
  bool operator==(const OpenedPage&) const = default;
};

class RecordingBrowser : public IBrowserLauncher {
 public:
  bool Launch(std::string_view url, std::string_view browserPath) override {
    opened_.push_back({std::string(url), std::string(browserPath)});
    return starts_;
  }

  void SetStarts(bool starts) noexcept { starts_ = starts; }

  const std::vector<OpenedPage>& Opened() const noexcept { return opened_; }
  // The addresses alone, in order.
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const OpenedPage& page : opened_) urls.push_back(page.url);
    return urls;
  }
  void Clear() { opened_.clear(); }

 private:
  std::vector<OpenedPage> opened_;
  bool starts_ = true;
};

// Installs a launcher for the lifetime of this object, then puts the previous one back.
class ScopedBrowserLauncher {
 public:
  explicit ScopedBrowserLauncher(IBrowserLauncher& launcher) : previous_(SetBrowserLauncher(&launcher)) {}
  ScopedBrowserLauncher(const ScopedBrowserLauncher&) = delete;
  ScopedBrowserLauncher& operator=(const ScopedBrowserLauncher&) = delete;
  ~ScopedBrowserLauncher() { SetBrowserLauncher(previous_); }

 private:
  IBrowserLauncher* previous_;
};

}  // namespace platform
