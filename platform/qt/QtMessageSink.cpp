/*
 * Carries messages from any thread to handlers on the sink's thread. Post queues the payload under
 * the mutex and posts one Qt event. event() takes exactly one payload per event and finds its
 * handler under the same mutex. It then calls a copy of that handler after releasing the lock.
 */
#include "platform/qt/QtMessageSink.h"

#include "platform/ExceptionDisplay.h"
#include "platform/qt/EventHandOver.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {
namespace {
const QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}

QtMessageSink::QtMessageSink(QObject* parent) : QObject(parent) {}

QtMessageSink::~QtMessageSink() = default;

WindowHandle QtMessageSink::Register(Handler handler) {
  std::lock_guard lock(mutex_);
  // The counter is raised before use, so the first handle is 1 and 0 is never handed out.
  handlers_.emplace(++lastHandle_, std::move(handler));
  return lastHandle_;
}

void QtMessageSink::Unregister(WindowHandle window) {
  Handler gone;  // destroyed outside the lock: it may own anything
  std::lock_guard lock(mutex_);
  if (auto it = handlers_.find(window); it != handlers_.end()) {
    gone = std::move(it->second);
    handlers_.erase(it);
  }
}

void QtMessageSink::Post(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  std::lock_guard lock(mutex_);
  pending_.push_back({window, message, wParam, lParam});
  PostEventAcrossThreads(this, new QEvent(kDeliverEvent));
}

bool QtMessageSink::event(QEvent* event) {
  AcquireEventHandOver(event);
  if (event->type() != kDeliverEvent) return QObject::event(event);
  Handler handler;
  Pending next{};
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return true;
    next = pending_.front();
    pending_.pop_front();
    auto it = handlers_.find(next.window);
    if (it == handlers_.end()) return true;  // the receiver has gone: dropped
    // A copy, so an Unregister from inside the handler cannot destroy the function while it runs;
    // with the lock released, the handler may Post, Register or Unregister without blocking on the
    // non-recursive mutex.
    handler = it->second;
  }
  // A handler's exception is shown and the next message still comes.
  RunHandler([&] { handler(next.message, next.wParam, next.lParam); });
  return true;
}

}  // namespace platform
