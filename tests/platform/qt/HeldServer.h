#pragma once
// Another client holds the X server (a server grab, as some programs take while they draw on the
// screen or read it whole): the server serves that client alone until it lets go, after the time
// given (from a thread of the test's), or earlier when the test lets go.
#include "tests/platform/qt/OtherXClient.h"

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testing_support {

class HeldServer {
 public:
  HeldServer(OtherXClient& holder, std::chrono::milliseconds lasting) : holder_(holder) {
    xcb_grab_server(holder_.Connection());
    RoundTrip(holder_.Connection());
    held_ = true;
    thread_ = std::thread([this, lasting] {
      std::unique_lock lock(mutex_);
      changed_.wait_for(lock, lasting, [this] { return released_; });
      LetGo();
    });
  }
  HeldServer(const HeldServer&) = delete;
  HeldServer& operator=(const HeldServer&) = delete;
  ~HeldServer() { Release(); }

  bool Held() const { return held_; }

  // Lets go now (else at the time given), once the server has let go.
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
    RoundTrip(holder_.Connection());
  }

 private:
  void LetGo() {
    xcb_ungrab_server(holder_.Connection());
    xcb_flush(holder_.Connection());
    held_ = false;
  }

  OtherXClient& holder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  std::atomic<bool> held_{false};
  std::thread thread_;
};

}  // namespace testing_support
