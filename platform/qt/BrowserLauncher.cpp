#include "platform/qt/BrowserLauncher.h"

#include <QDesktopServices>
#include <QProcess>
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

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

IBrowserLauncher* gLauncher = nullptr;  // main thread only, like the opening itself

}  // namespace

bool IsWebAddress(std::string_view url) {
  // Checked on the text itself, so the browser never sees an argument that could read
  // as an option or another kind of address.
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  const QUrl parsed(FromUtf8(url), QUrl::TolerantMode);
  return parsed.isValid() && !parsed.host().isEmpty();
}

bool OpenInBrowser(std::string_view url, std::string_view browserPath) {
  if (!IsWebAddress(url)) return false;
  if (gLauncher) return gLauncher->Launch(url, browserPath);
  if (!browserPath.empty()) return QProcess::startDetached(FromUtf8(browserPath), {FromUtf8(url)});
  return QDesktopServices::openUrl(QUrl(FromUtf8(url), QUrl::TolerantMode));
}

IBrowserLauncher* SetBrowserLauncher(IBrowserLauncher* launcher) noexcept {
  IBrowserLauncher* previous = gLauncher;
  gLauncher = launcher;
  return previous;
}

}  // namespace platform
