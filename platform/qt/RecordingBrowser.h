#pragma once
// A browser for tests: it keeps every address it was asked to open, with the browser
// program that was chosen for it, and starts nothing. It answers at once that the page opened;
// SetStarts(false) makes it answer as a browser that could not start. HoldAnswers(true) keeps
// each answer until Answer(opened) gives the oldest one held, as a browser still deciding does.
#include "platform/qt/BrowserLauncher.h"

#include <deque>
#include <string>
#include <vector>

namespace platform {

struct OpenedPage {
  std::string url;
  std::string browserPath;  // empty: the default handler
  bool operator==(const OpenedPage&) const = default;
};

class RecordingBrowser : public IBrowserLauncher {
  struct HeldAnswer {
    BrowserOutcomeHandler done;
    std::string browserPath;
  };

 public:
  void Launch(std::string_view url, std::string_view browserPath, BrowserOutcomeHandler done) override {
    opened_.push_back({std::string(url), std::string(browserPath)});
    if (hold_) {
      held_.push_back({std::move(done), std::string(browserPath)});
      return;
    }
    Give({std::move(done), std::string(browserPath)}, starts_);
  }

  void SetStarts(bool starts) noexcept { starts_ = starts; }
  void HoldAnswers(bool hold) noexcept { hold_ = hold; }
  // Answers the oldest open held; false when none is held.
  bool Answer(bool opened) {
    if (held_.empty()) return false;
    HeldAnswer held = std::move(held_.front());
    held_.pop_front();
    Give(std::move(held), opened);
    return true;
  }
  std::size_t HeldCount() const noexcept { return held_.size(); }

  const std::vector<OpenedPage>& Opened() const noexcept { return opened_; }
  // The addresses alone, in order.
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const OpenedPage& page : opened_) urls.push_back(page.url);
    return urls;
  }
  void Clear() { opened_.clear(); }

 private:
  static void Give(HeldAnswer held, bool opened) {
    if (!held.done) return;
    if (opened) {
      held.done({BrowserOutcome::Kind::Opened, held.browserPath, 0});
    } else if (held.browserPath.empty()) {
      held.done({BrowserOutcome::Kind::NoBrowser, {}, 0});
    } else {
      held.done({BrowserOutcome::Kind::NotStarted, held.browserPath, 0});
    }
  }

  std::vector<OpenedPage> opened_;
  std::deque<HeldAnswer> held_;
  bool starts_ = true;
  bool hold_ = false;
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
