#include "platform/MessageSink.h"

#include <mutex>
#include <shared_mutex>

namespace platform {
namespace {
// Posts hold the lock shared; replacing the sink waits for the posts in flight, so a sink
// that has been replaced can be destroyed even while a thread that outlived a bounded
// join still posts.
std::shared_mutex gSinkLock;
IMessageSink* gSink = nullptr;
}  // namespace

void PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  std::shared_lock lock(gSinkLock);
  if (gSink) gSink->Post(window, message, wParam, lParam);
}

IMessageSink* SetMessageSink(IMessageSink* sink) noexcept {
  std::unique_lock lock(gSinkLock);
  IMessageSink* previous = gSink;
  gSink = sink;
  return previous;
}

}  // namespace platform
