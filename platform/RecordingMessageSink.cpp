/*
 * Posts are recorded under the mutex and wake any waiter, so a test can wait for another thread's
 * posts and then read a copy of them.
 */
#include "platform/RecordingMessageSink.h"

namespace platform {

void RecordingMessageSink::Post(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back({window, message, wParam, lParam});
  }
  // The waiters are notified after the lock is released.
  posted_.notify_all();
}

std::vector<PostedMessage> RecordingMessageSink::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

bool RecordingMessageSink::WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
}

}  // namespace platform
