#pragma once
// A window handle for the lifetime of its owner: registered on construction, unregistered
// when the owner goes, so that messages still on their way to it are dropped.
#include "platform/qt/QtMessageSink.h"

namespace platform {

class MessageReceiver {
 public:
  MessageReceiver(QtMessageSink& sink, QtMessageSink::Handler handler)
      : sink_(sink), handle_(sink.Register(std::move(handler))) {}
  MessageReceiver(const MessageReceiver&) = delete;
  MessageReceiver& operator=(const MessageReceiver&) = delete;
  ~MessageReceiver() { sink_.Unregister(handle_); }

  WindowHandle Handle() const noexcept { return handle_; }

 private:
  QtMessageSink& sink_;
  WindowHandle handle_;
};

}  // namespace platform
