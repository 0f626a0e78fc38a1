#include "app/AlertUnit.h"

// The main form's tray menu and page opening.
// Not built yet: the tray icon's events do nothing meanwhile.

void TForm_Alert::JuboAlert_CTrayIconDblClick(TCTrayIcon* /*sender*/) {}

void TForm_Alert::JuboAlert_CTrayIconMouseUp(TCTrayIcon* /*sender*/, TMouseButton /*button*/, TShiftState /*shift*/,
                                             int /*x*/, int /*y*/) {}
