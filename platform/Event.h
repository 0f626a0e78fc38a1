#pragma once
// A manual-reset event: once set it stays set, releasing every waiter, until reset.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class TEvent {
 public:
  TEvent() = default;  // not signalled
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  void Wait();
  // Waits at most the duration; true when the event was set.
  bool WaitFor(std::chrono::milliseconds duration);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

}  // namespace platform
