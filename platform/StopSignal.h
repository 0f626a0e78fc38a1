#pragma once
// A stop request for one long-lived thread (the worker, the shop thread). The thread's
// body binds its signal; pauses and transfers on that thread then end when it is raised.
#include "platform/Event.h"

#include <chrono>

namespace platform {

class StopSignal {
 public:
  StopSignal() = default;
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  void Request() { requested_.Set(); }
  bool Requested() const { return requested_.IsSet(); }
  // Waits for the duration or until a stop is requested; true when it was.
  bool WaitFor(std::chrono::milliseconds duration) { return requested_.WaitFor(duration); }

 private:
  TEvent requested_;  // set once, never reset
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
