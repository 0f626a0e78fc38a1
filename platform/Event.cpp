/*
 * Each method reads or writes the flag under one mutex, and Set wakes every waiter, whose
 * predicate checks the flag again.
 */
#include "platform/Event.h"

namespace platform {

void TEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  // The notify comes after the lock is released, so a woken waiter does not block on the mutex
  // again.
  changed_.notify_all();
}

void TEvent::Reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

bool TEvent::IsSet() const {
  std::lock_guard lock(mutex_);
  return signalled_;
}

void TEvent::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return signalled_; });
}

bool TEvent::WaitFor(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, duration, [this] { return signalled_; });
}

}  // namespace platform
