#include "platform/qt/ShowUnasked.h"

#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Qt copies the widget's attribute into this property of its native window only as it makes that
// window; the xcb platform reads the property at each show, and then sets the user time 0.
constexpr const char* kWithoutActivating = "_q_showWithoutActivating";

}  // namespace

void ShowUnasked(QWidget& window) {
  const bool attribute = window.testAttribute(Qt::WA_ShowWithoutActivating);
  window.setAttribute(Qt::WA_ShowWithoutActivating, true);
  // Shown before, the window has its native window already, which the attribute no longer reaches.
  if (QWindow* made = window.windowHandle()) made->setProperty(kWithoutActivating, true);
  window.show();
  window.raise();
  // Shown again at the user's request, it comes with the focus.
  window.setAttribute(Qt::WA_ShowWithoutActivating, attribute);
  if (QWindow* shown = window.windowHandle()) shown->setProperty(kWithoutActivating, attribute);
}

}  // namespace platform
