#include "platform/qt/BrowserLauncher.h"

#include "platform/qt/ProcessBrowserLauncher.h"

#include <QString>
#include <QUrl>

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

IBrowserLauncher* gLauncher = nullptr;  // main thread only, like the opening itself

}  // namespace

bool IsWebAddress(std::string_view url) {
  // Checked on the text itself, so the browser never sees an argument that could read
  // as an option or another kind of address.
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::TolerantMode);
  return parsed.isValid() && !parsed.host().isEmpty();
}

void OpenInBrowser(std::string_view url, std::string_view browserPath, BrowserOutcomeHandler done) {
  if (!IsWebAddress(url)) {
    if (done) done({BrowserOutcome::Kind::NotWebAddress, std::string(browserPath), 0});
    return;
  }
  if (gLauncher) {
    gLauncher->Launch(url, browserPath, std::move(done));
    return;
  }
  static ProcessBrowserLauncher launcher;  // holds no state: its children are watched on their own
  launcher.Launch(url, browserPath, std::move(done));
}

IBrowserLauncher* SetBrowserLauncher(IBrowserLauncher* launcher) noexcept {
  IBrowserLauncher* previous = gLauncher;
  gLauncher = launcher;
  return previous;
}

}  // namespace platform
