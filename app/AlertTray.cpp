#include "app/AlertUnit.h"

#include "app/OptionContainerUnit.h"
#include "platform/qt/BrowserLauncher.h"

// The main form's tray menu and page opening.
// Not built yet: the tray icon's events do nothing meanwhile.

void TForm_Alert::JuboAlert_CTrayIconDblClick(TCTrayIcon* /*sender*/) {}

void TForm_Alert::JuboAlert_CTrayIconMouseUp(TCTrayIcon* /*sender*/, TMouseButton /*button*/, TShiftState /*shift*/,
                                             int /*x*/, int /*y*/) {}

void TForm_Alert::OpenURL(const std::string& url) {
  const bool custom = OptionContainer && !OptionContainer->UseDefaultBrowser && !OptionContainer->CustomBrowserPath.empty();
  platform::OpenInBrowser(url, custom ? OptionContainer->CustomBrowserPath : std::string());
}
