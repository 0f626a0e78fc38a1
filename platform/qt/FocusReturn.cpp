#include "platform/qt/FocusReturn.h"

#include "platform/qt/Xcb.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

FocusReturn::FocusReturn() {
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Activated(); });
}

FocusReturn::Came* FocusReturn::Find(const QWidget& window) {
  const auto found =
      std::find_if(came_.begin(), came_.end(), [&window](const Came& entry) { return entry.window == &window; });
  return found == came_.end() ? nullptr : &*found;
}

void FocusReturn::Activated() {
  std::erase_if(came_, [](const Came& entry) { return !entry.window; });
  QWidget* active = QApplication::activeWindow();
  // Qt may still name a window that has just gone, before it learns where the focus went.
  if (active && !active->isVisible()) return;
  if (!active) {
    // Qt counts a grab of the keyboard as the focus leaving; the X server tells where it went.
    if (!leaving_.Watching()) Left();
    return;
  }
  // Qt's word can come after the X server's (a focus event late in its queue): a window it names
  // active while the focus is already on another program's is not where the user is.
  if (leaving_.Elsewhere()) {
    Left();
    return;
  }
  const QPointer<QWidget> before = active_;  // null: another program's window, or none
  active_ = active;
  if (active == before) return;
  Came* entry = Find(*active);
  if (!entry) {
    came_.push_back({active, nullptr, nullptr});
    entry = &came_.back();
    active->installEventFilter(this);  // once: a filter installed again is not called twice
  }
  // Qt tells of the hiding before it unmaps the window (the Hide event comes after).
  if (QWindow* handle = active->windowHandle(); handle && entry->watched != handle) {
    entry->watched = handle;
    connect(handle, &QWindow::visibleChanged, this, [this, window = QPointer<QWidget>(active)](bool visible) {
      if (!visible && window) Hiding(*window);
    });
  }
  // Handed the focus back, a window keeps the one it came from.
  if (active != handingTo_) entry->from = before;
  handingTo_ = nullptr;
}

void FocusReturn::Left() { active_ = nullptr; }

void FocusReturn::Hiding(QWidget& window) {
  if (&window != active_) return;
  hiding_ = &window;
  handBackBy_ = AnswerDeadline();
  leftBehind_ = leaving_.Elsewhere(handBackBy_) ? &window : nullptr;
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
  const WindowActivation::Deadline deadline =
      std::exchange(hiding_, nullptr) == &window ? handBackBy_ : AnswerDeadline();
  if (std::exchange(leftBehind_, nullptr) == &window) return;  // the user went elsewhere meanwhile
  const Came* entry = Find(window);
  QWidget* from = entry ? entry->from.data() : nullptr;
  if (!from || from == &window || !from->isVisible() || from->isMinimized()) return;
  handingTo_ = from;
  activation_.Activate(*from, deadline);
}

}  // namespace platform
