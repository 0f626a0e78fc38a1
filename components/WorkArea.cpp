#include "components/WorkArea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace components {

QRect WorkAreaOf(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  const qreal ratio = screen.devicePixelRatio();
  return ratio == std::floor(ratio) ? area : area.adjusted(1, 1, -1, -1);
}

QRect InsideArea(const QRect& frame, const QRect& area) {
  QRect inside(frame.topLeft(), frame.size().boundedTo(area.size()));
  inside.moveLeft(std::clamp(inside.left(), area.left(), area.left() + area.width() - inside.width()));
  inside.moveTop(std::clamp(inside.top(), area.top(), area.top() + area.height() - inside.height()));
  return inside;
}

WorkAreaGuard::WorkAreaGuard(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

bool WorkAreaGuard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      awaitingFrame_ = true;
      if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
    } else if (event->type() == QEvent::Hide) {
      awaitingFrame_ = false;
    }
  } else if (event->type() == QEvent::Expose && awaitingFrame_ && window_.windowHandle() == watched &&
             window_.windowHandle()->isExposed()) {
    // On the screen, so framed by the window manager: the outer size is known. The window is
    // looked at once the window system has told all of the change.
    awaitingFrame_ = false;
    QTimer::singleShot(0, this, [this] { Fit(); });
  }
  return false;
}

void WorkAreaGuard::Fit() {
  const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect frame = window_.frameGeometry();
  const QRect inside = InsideArea(frame, WorkAreaOf(*screen));
  if (inside == frame) return;
  if (inside.size() != frame.size()) {
    const QSize client = window_.size() - (frame.size() - inside.size());
    window_.setMinimumSize(window_.minimumSize().boundedTo(client));
    window_.resize(client);
  }
  // move() places the outer rectangle.
  window_.move(inside.topLeft());
}

}  // namespace components
