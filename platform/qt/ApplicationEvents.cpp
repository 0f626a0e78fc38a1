/*
 * Turns Qt's application-state signal and its window-state events into activate, deactivate and
 * minimise call-backs. The constructor records the current state, so that only a change runs a
 * handler. The application-wide filter sees every window's state change and checks whether any
 * visible window is still not minimised. Each handler runs through RunHandler on a copy.
 */
#include "platform/qt/ApplicationEvents.h"

#include "platform/ExceptionDisplay.h"
#include "platform/qt/EventHandOver.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

void Run(const TApplicationEvents::Handler& handler) {
  // A copy: the handler may replace itself.
  if (TApplicationEvents::Handler copy = handler) RunHandler(copy);
}

}  // namespace

TApplicationEvents::TApplicationEvents(QObject* parent) : QObject(parent) {
  // Seeded from the current state, so a first signal that repeats it runs nothing.
  active_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                   [this](Qt::ApplicationState state) { ApplicationStateChanged(state); });
  qApp->installEventFilter(this);
}

TApplicationEvents::~TApplicationEvents() {
  // qApp is null once the application object has been destroyed, so the filter is removed only
  // while it exists.
  if (qApp) qApp->removeEventFilter(this);
}

void TApplicationEvents::ApplicationStateChanged(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  if (active == active_) return;
  active_ = active;
  Run(active ? onActivate_ : onDeactivate_);
}

void TApplicationEvents::WindowMinimized() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && !window->isMinimized()) return;  // the application is not minimised
  }
  Run(onMinimize_);
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
  AcquireEventHandOver(event);  // it sees every event, those posted from other threads too
  if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && widget->isMinimized()) WindowMinimized();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
