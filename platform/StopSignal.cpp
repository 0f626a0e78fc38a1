#include "platform/StopSignal.h"

namespace platform {
namespace {
thread_local StopSignal* tCurrent = nullptr;
}

void StopSignal::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_.store(true, std::memory_order_release);
  }
  changed_.notify_all();
}

bool StopSignal::WaitFor(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, duration, [this] { return Requested(); });
}

StopSignalBinding::StopSignalBinding(StopSignal& signal) : previous_(tCurrent) { tCurrent = &signal; }

StopSignalBinding::~StopSignalBinding() { tCurrent = previous_; }

StopSignal* CurrentStopSignal() noexcept { return tCurrent; }

bool StopRequested() noexcept { return tCurrent && tCurrent->Requested(); }

}  // namespace platform
