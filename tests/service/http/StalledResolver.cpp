#include "tests/service/http/StalledResolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

struct Hold {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  std::size_t begun = 0;
  std::size_t waiting = 0;
};

Hold& TheHold() {
  static Hold& hold = *new Hold;
  return hold;
}

}  // namespace

// Takes the place of the C library's getaddrinfo in this program (libcurl's resolver thread
// calls it by name); the real one is the next in the search order.
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
  if (node && std::strcmp(node, testsupport::kStalledHost) == 0) {
    Hold& hold = TheHold();
    std::unique_lock lock(hold.mutex);
    ++hold.begun;
    ++hold.waiting;
    hold.changed.notify_all();
    // Bounded all the same, so a broken test cannot hang the program.
    hold.changed.wait_for(lock, std::chrono::seconds(30), [&] { return !hold.holding; });
    --hold.waiting;
    hold.changed.notify_all();
    return EAI_NONAME;
  }
  using Function = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static const auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real ? real(node, service, hints, result) : EAI_FAIL;
}

namespace testsupport {

StalledResolver::StalledResolver() {
  Hold& hold = TheHold();
  std::lock_guard lock(hold.mutex);
  hold.holding = true;
  hold.begun = 0;
}

StalledResolver::~StalledResolver() {
  Hold& hold = TheHold();
  std::unique_lock lock(hold.mutex);
  hold.holding = false;
  hold.changed.notify_all();
  hold.changed.wait_for(lock, std::chrono::seconds(30), [&] { return hold.waiting == 0; });
}

bool StalledResolver::WaitForLookups(std::size_t count, std::chrono::milliseconds timeout) const {
  Hold& hold = TheHold();
  std::unique_lock lock(hold.mutex);
  return hold.changed.wait_for(lock, timeout, [&] { return hold.begun >= count; });
}

}  // namespace testsupport
