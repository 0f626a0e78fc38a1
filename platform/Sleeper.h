#pragma once
// Pauses go through one replaceable sleeper, so tests never wait for real seconds.
#include <chrono>

namespace platform {

class ISleeper {
 public:
  virtual ~ISleeper() = default;
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// Pauses the calling thread; a stop request bound to the thread ends the pause at once.
void Sleep(std::chrono::milliseconds duration);

// Replaces the process-wide sleeper; null restores the real one. Returns the previous one.
ISleeper* SetSleeper(ISleeper* sleeper) noexcept;

}  // namespace platform
