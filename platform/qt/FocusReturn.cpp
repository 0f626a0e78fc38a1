#include "platform/qt/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

FocusReturn::FocusReturn() {
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Activated(); });
}

void FocusReturn::Activated() {
  active_ = QApplication::activeWindow();
  if (!active_) return;
  QWidget* active = active_;
  std::erase_if(order_, [active](const QPointer<QWidget>& window) { return !window || window == active; });
  order_.emplace_back(active);
  active->installEventFilter(this);  // once: a filter installed again is not called twice
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
  // Hidden by the program (a minimised window is hidden by the window system) while it had the
  // focus: Qt lets the window go before it tells that the focus has gone with it.
  if (event->type() == QEvent::Hide && !event->spontaneous() && watched == active_ &&
      !QCoreApplication::closingDown()) {
    Gone(*active_);
  }
  return false;
}

void FocusReturn::Gone(const QWidget& window) {
  active_ = nullptr;
  const auto before = std::find_if(order_.rbegin(), order_.rend(), [&window](const QPointer<QWidget>& other) {
    return other && other != &window && other->isVisible() && !other->isMinimized();
  });
  if (before == order_.rend()) return;
  (*before)->raise();
  (*before)->activateWindow();
}

}  // namespace platform
