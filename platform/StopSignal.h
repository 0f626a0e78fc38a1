#pragma once
// A stop request for one long-lived thread (the worker, the shop thread). The thread's
// body binds its signal; pauses, transfers and line reading on that thread then end when it
// is raised.
#include "platform/Event.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace platform {

class StopSignal {
 public:
  StopSignal() = default;
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  // Raises the signal (once raised it stays so) and runs the installed waker, if any, on the
  // calling thread.
  void Request();
  bool Requested() const noexcept { return requested_.load(std::memory_order_acquire); }
  // Waits for the duration or until a stop is requested; true when it was.
  bool WaitFor(std::chrono::milliseconds duration) { return event_.WaitFor(duration); }

  // Installs a waker for the lifetime of this object: a wait that the signal's own event
  // cannot end (a transfer's poll) is ended by it. It runs on the requesting thread, also
  // when the stop was requested before, and never after this object is gone.
  class Waker {
   public:
    Waker(StopSignal& signal, std::function<void()> wake);
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    ~Waker();

   private:
    StopSignal& signal_;
  };

 private:
  std::atomic<bool> requested_{false};
  TEvent event_;  // set once, never reset
  std::mutex wakerMutex_;
  std::function<void()> waker_;  // guarded by wakerMutex_
};

// Binds a signal to the calling thread for the lifetime of this object.
class StopSignalBinding {
 public:
  explicit StopSignalBinding(StopSignal& signal);
  StopSignalBinding(const StopSignalBinding&) = delete;
  StopSignalBinding& operator=(const StopSignalBinding&) = delete;
  ~StopSignalBinding();

 private:
  StopSignal* previous_;
};

// The signal bound to the calling thread, or null.
StopSignal* CurrentStopSignal() noexcept;
// Whether the calling thread has been asked to stop.
bool StopRequested() noexcept;

}  // namespace platform
