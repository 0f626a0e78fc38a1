#include "app/AlertUnit.h"
#include "app/OptionContainerUnit.h"
#include "platform/qt/BrowserLauncher.h"

#include <QCursor>
#include <QMenu>

// The main form's tray menu and page opening.
// The tray icon's events do nothing yet; opening pages and popping the menu up work.

void TForm_Alert::JuboAlert_CTrayIconDblClick(TCTrayIcon* /*sender*/) {}

void TForm_Alert::JuboAlert_CTrayIconMouseUp(TCTrayIcon* /*sender*/, TMouseButton /*button*/, TShiftState /*shift*/,
                                             int /*x*/, int /*y*/) {}

void TForm_Alert::OpenURL(const std::string& url) {
  // The chosen browser gets the address as its one argument; no shell reads it. Whether it
  // started is not reported.
  const bool customBrowser = OptionContainer && !OptionContainer->UseDefaultBrowser &&
                             !OptionContainer->CustomBrowserPath.empty();
  platform::OpenInBrowser(url, customBrowser ? OptionContainer->CustomBrowserPath : std::string());
}

void TForm_Alert::ForegroundForPopup() {
  activateWindow();
  TrayRPopupMenu->popup(QCursor::pos());
}
