#pragma once
// Tells when the keyboard focus leaves the program's windows for another program's window (or
// for none), as the X server has it. A grab of the keyboard takes the focus from a window for a
// while (a menu of the program's, the window manager's keys: Alt+F4, a move by keys) and Qt then
// counts no window of the program's active; the window still has the focus, and that is no
// leaving. Without an X connection (offscreen) it tells nothing: Watching() is false.
#include <QAbstractNativeEventFilter>

#include <chrono>
#include <functional>

struct xcb_connection_t;

namespace platform {

class FocusLeaving : public QAbstractNativeEventFilter {
 public:
  explicit FocusLeaving(std::function<void()> left);
  FocusLeaving(const FocusLeaving&) = delete;
  FocusLeaving& operator=(const FocusLeaving&) = delete;
  ~FocusLeaving() override;

  bool Watching() const { return connection_ != nullptr; }

  // Whether the focus, as the X server has it now, is elsewhere: on another program's window or
  // on one of the window manager's own, where the user went. Still with the program are its
  // windows, the window manager's frames around them, and no window in particular (none, the
  // window under the pointer, the root). False without an X connection, and where the server has
  // not told before the deadline (by default the bound for an answer, from now).
  bool Elsewhere() const;
  bool Elsewhere(std::chrono::steady_clock::time_point deadline) const;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> left_;
  xcb_connection_t* connection_ = nullptr;  // Qt's
};

}  // namespace platform
