#pragma once
// A stop request for one long-lived thread (the worker, the shop thread). The thread's
// body binds its signal; pauses and transfers on that thread then end when it is raised.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class StopSignal {
 public:
  StopSignal() = default;
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  void Request();
  bool Requested() const noexcept { return requested_.load(std::memory_order_acquire); }
  // Waits for the duration or until a stop is requested; true when it was.
  bool WaitFor(std::chrono::milliseconds duration);

 private:
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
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
