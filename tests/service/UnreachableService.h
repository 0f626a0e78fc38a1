#pragma once
// For the length of a test, the service host is a loopback port where nothing listens and
// pauses between attempts take no time, so every page access fails at once.
#include "platform/Sleeper.h"

#include <cstdlib>

namespace testing_pages {

class UnreachableService : private platform::ISleeper {
 public:
  UnreachableService() : previous_(platform::SetSleeper(this)) { ::setenv("JUBO_SERVICE_HOST", "127.0.0.1:1", 1); }
  ~UnreachableService() override {
    ::unsetenv("JUBO_SERVICE_HOST");
    platform::SetSleeper(previous_);
  }
  UnreachableService(const UnreachableService&) = delete;
  UnreachableService& operator=(const UnreachableService&) = delete;

 private:
  void Sleep(std::chrono::milliseconds) override {}

  platform::ISleeper* previous_;
};

}  // namespace testing_pages
