#pragma once
// The message sink of the program: posts from any thread are delivered on the thread
// that owns the sink (the main thread) to the receiver registered under the window handle.
#include "platform/MessageSink.h"

#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace platform {

class QtMessageSink final : public QObject, public IMessageSink {
 public:
  using Handler = std::function<void(std::uint32_t message, WParam wParam, LParam lParam)>;

  // Create it on the main thread and keep it until every thread that posts has ended.
  explicit QtMessageSink(QObject* parent = nullptr);
  ~QtMessageSink() override;

  // Handles are never reused, so a late post to a receiver that has gone cannot reach
  // a newer one. Both are called on the sink's thread.
  WindowHandle Register(Handler handler);
  void Unregister(WindowHandle window);

  // Any thread. One Qt event per message keeps Qt's own order of delivery (also inside
  // nested event loops); the payloads go through our own queue.
  void Post(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;

 protected:
  bool event(QEvent* event) override;

 private:
  struct Pending {
    WindowHandle window;
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
  };

  std::mutex mutex_;
  std::deque<Pending> pending_;
  std::map<WindowHandle, Handler> handlers_;
  WindowHandle lastHandle_ = 0;
};

}  // namespace platform
