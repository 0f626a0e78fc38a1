#include "platform/ThreadName.h"

#include <pthread.h>

#include <cstring>

namespace platform {

void SetCurrentThreadName(const char* name) noexcept {
  char shortName[16] = {};
  std::strncpy(shortName, name, sizeof shortName - 1);
  pthread_setname_np(pthread_self(), shortName);  // only a debugging aid: a failure changes nothing else
}

}  // namespace platform
