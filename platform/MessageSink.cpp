#include "platform/MessageSink.h"

#include <mutex>
#include <shared_mutex>

namespace platform {
namespace {
// Posts hold the lock shared; replacing the sink waits for the posts in flight, so a sink
// that has been replaced can be destroyed even while a thread that outlived a bounded
// join still posts. The lock is never destroyed, for such a thread posting at exit.
std::shared_mutex& SinkLock() {
  static std::shared_mutex& lock = *new std::shared_mutex;
  return lock;
}
IMessageSink* gSink = nullptr;
}  // namespace

void PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  std::shared_lock lock(SinkLock());
  if (gSink) gSink->Post(window, message, wParam, lParam);
}

IMessageSink* SetMessageSink(IMessageSink* sink) noexcept {
  std::unique_lock lock(SinkLock());
  IMessageSink* previous = gSink;
  gSink = sink;
  return previous;
}

}  // namespace platform
