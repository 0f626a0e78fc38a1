/*
 * Sleep first uses the installed test sleeper. Failing that, it waits on the thread's bound stop
 * signal, whose wait ends early on a request. Otherwise it does a plain sleep.
 */
#include "platform/Sleeper.h"

#include "platform/StopSignal.h"

#include <atomic>
#include <thread>

namespace platform {
namespace {
std::atomic<ISleeper*> gSleeper{nullptr};
}

void Sleep(std::chrono::milliseconds duration) {
  if (ISleeper* sleeper = gSleeper.load(std::memory_order_acquire)) {
    sleeper->Sleep(duration);
  } else if (StopSignal* stop = CurrentStopSignal()) {
    stop->WaitFor(duration);
  } else {
    std::this_thread::sleep_for(duration);
  }
}

ISleeper* SetSleeper(ISleeper* sleeper) noexcept { return gSleeper.exchange(sleeper, std::memory_order_acq_rel); }

}  // namespace platform
