#pragma once
// A message sink that keeps what was posted, for checks without windows.
#include "platform/MessageSink.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform {

struct PostedMessage {
  WindowHandle window = 0;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  bool operator==(const PostedMessage&) const = default;
};

class RecordingMessageSink : public IMessageSink {
 public:
  void Post(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
  std::vector<PostedMessage> Messages() const;
  // Waits until at least count messages were posted; false on time-out.
  bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::vector<PostedMessage> messages_;
};

// Installs a sink for the lifetime of this object, then puts the previous one back.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(IMessageSink& sink) : previous_(SetMessageSink(&sink)) {}
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;
  ~ScopedMessageSink() { SetMessageSink(previous_); }

 private:
  IMessageSink* previous_;
};

}  // namespace platform
