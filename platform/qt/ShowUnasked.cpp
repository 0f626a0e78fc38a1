#include "platform/qt/ShowUnasked.h"

#include <QApplication>
#include <QWidget>

namespace platform {

void ShowUnasked(QWidget& window) {
  const bool takesFocus = QApplication::activeWindow() != nullptr;
  const bool withoutActivating = window.testAttribute(Qt::WA_ShowWithoutActivating);
  window.setAttribute(Qt::WA_ShowWithoutActivating, !takesFocus);
  window.show();
  window.setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
  window.raise();
  if (takesFocus) window.activateWindow();
}

}  // namespace platform
