#pragma once
// For the length of a test, the service host is a loopback port where nothing listens and
// pauses between attempts take no time, so every page access fails at once.
#include "platform/Sleeper.h"
#include "service/http/ServiceEnvironment.h"

namespace testing_pages {

class UnreachableService : private platform::ISleeper {
 public:
  UnreachableService() : previous_(platform::SetSleeper(this)), saved_(jubo::GetServiceEnvironment()) {
    jubo::ServiceEnvironment unreachable = saved_;
    unreachable.host = jubo::ServiceHost{"127.0.0.1", 1};
    jubo::SetServiceEnvironment(unreachable);
  }
  ~UnreachableService() override {
    jubo::SetServiceEnvironment(saved_);
    platform::SetSleeper(previous_);
  }
  UnreachableService(const UnreachableService&) = delete;
  UnreachableService& operator=(const UnreachableService&) = delete;

 private:
  void Sleep(std::chrono::milliseconds) override {}

  platform::ISleeper* previous_;
  jubo::ServiceEnvironment saved_;
};

}  // namespace testing_pages
