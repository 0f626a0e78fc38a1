#include "platform/qt/Xcb.h"

// Qt keeps the name only in its Xlib display; Xlib's macros stay in this file.
#include <X11/Xlib.h>

namespace platform {

std::string QtDisplayName() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  return display ? XDisplayString(display) : std::string();
}

}  // namespace platform
