#pragma once
// A Qt event made on one thread and delivered on another is handed over by Qt's event queue,
// whose locks ThreadSanitizer cannot see (Debian's Qt is not built for it). Our own posts say
// so themselves: the poster releases the event just before posting it, and the first of our
// code to touch a delivered event acquires it. Nothing is done outside a ThreadSanitizer build.
#include <QCoreApplication>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
extern "C" {
void AnnotateIgnoreReadsBegin(const char* file, int line);
void AnnotateIgnoreReadsEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
}
#endif

class QEvent;

namespace platform {

// Any thread, after the event is complete and before it is posted.
inline void ReleaseEventHandOver([[maybe_unused]] const QEvent* event) noexcept {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(const_cast<QEvent*>(event));
#endif
}

// The receiving thread, before the event is read.
inline void AcquireEventHandOver([[maybe_unused]] const QEvent* event) noexcept {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(const_cast<QEvent*>(event));
#endif
}

}  // namespace platform

namespace platform {

// Posts the event from any thread. What Qt does inside the post (its queue of posted events,
// grown here and emptied on the receiver's thread under Qt's own lock) is not watched; the
// event itself is released to the receiver.
inline void PostEventAcrossThreads(QObject* receiver, QEvent* event) {
  ReleaseEventHandOver(event);
#if defined(__SANITIZE_THREAD__)
  AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
  AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
  QCoreApplication::postEvent(receiver, event);
#if defined(__SANITIZE_THREAD__)
  AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
  AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
}

}  // namespace platform
