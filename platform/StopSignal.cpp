/*
 * Each thread's bound signal is a thread-local pointer, and bindings nest by keeping the previous
 * one.
 */
#include "platform/StopSignal.h"

namespace platform {
namespace {
thread_local StopSignal* tCurrent = nullptr;
}

void StopSignal::Request() {
  requested_.store(true, std::memory_order_release);
  // Setting the event ends WaitFor waits. The waker ends waits the event cannot reach, and it runs
  // under wakerMutex_, which Waker's destructor also takes, so it never runs after that.
  event_.Set();
  std::lock_guard lock(wakerMutex_);
  if (waker_) waker_();
}

StopSignal::Waker::Waker(StopSignal& signal, std::function<void()> wake) : signal_(signal) {
  std::lock_guard lock(signal_.wakerMutex_);
  signal_.waker_ = std::move(wake);
  if (signal_.Requested()) signal_.waker_();
}

StopSignal::Waker::~Waker() {
  std::lock_guard lock(signal_.wakerMutex_);
  signal_.waker_ = nullptr;
}

StopSignalBinding::StopSignalBinding(StopSignal& signal) : previous_(tCurrent) { tCurrent = &signal; }

StopSignalBinding::~StopSignalBinding() { tCurrent = previous_; }

StopSignal* CurrentStopSignal() noexcept { return tCurrent; }

bool StopRequested() noexcept { return tCurrent && tCurrent->Requested(); }

}  // namespace platform
