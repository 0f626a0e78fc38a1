#pragma once
// The critical section and the scope lock that holds it for one block.
#include <mutex>

namespace platform {

using TCriticalSection = std::mutex;

class TAutoLock {
 public:
  [[nodiscard]] explicit TAutoLock(TCriticalSection& section) : section_(section) { section_.lock(); }
  TAutoLock(const TAutoLock&) = delete;
  TAutoLock& operator=(const TAutoLock&) = delete;
  ~TAutoLock() { section_.unlock(); }

 private:
  TCriticalSection& section_;
};

}  // namespace platform
