#include "service/http/SessionTimeouts.h"

#include <mutex>

namespace jubo {
namespace {

std::mutex gMutex;
SessionTimeouts gTimeouts;

}  // namespace

SessionTimeouts GetSessionTimeouts() {
  std::lock_guard lock(gMutex);
  return gTimeouts;
}

void SetSessionTimeouts(const SessionTimeouts& timeouts) {
  std::lock_guard lock(gMutex);
  gTimeouts = timeouts;
}

}  // namespace jubo
