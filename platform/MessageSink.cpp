#include "platform/MessageSink.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<IMessageSink*> gSink{nullptr};
}

void PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (IMessageSink* sink = gSink.load(std::memory_order_acquire)) sink->Post(window, message, wParam, lParam);
}

IMessageSink* SetMessageSink(IMessageSink* sink) noexcept { return gSink.exchange(sink, std::memory_order_acq_rel); }

}  // namespace platform
