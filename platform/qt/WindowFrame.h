#pragma once
// The window manager's frame around a top-level window, as the X server has it. Qt's own
// figures can differ while the window manager frames a new window: its frame margins can be
// ones it read before (no frame at the top, the title bar counted at the bottom), it takes a
// place or size it asked for as the window's before the window manager has answered (which may
// be another), and a window manager may set the frame anew after the window has appeared
// (openbox adds the bottom edge a moment later), which Qt tells no one.
//
// Each look-up waits for the X server until a deadline (by default kAnswerBound from its start;
// look-ups made for one purpose share one, so that together they wait no longer): where the server
// has not answered by then (another client holds it), it answers as where there is no X server,
// from Qt's own figures. Nothing of that is kept: the next look-up asks the server again.
#include "platform/qt/AnswerBound.h"

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The frame around the window's client area, in the window's own pixels (QT_SCALE_FACTOR
// applied), rounded outwards: on X11 as the window manager has set it on the window
// (_NET_FRAME_EXTENTS), elsewhere, before it is set or where the server does not tell it in time
// as Qt has it.
QMargins FrameMargins(const QWidget& window,
                      std::chrono::steady_clock::time_point deadline = AnswerDeadline());

// The window's outer rectangle on the screen as the X server has it, in the screen's own
// pixels (QT_SCALE_FACTOR not applied); none on a platform other than X11, while the window
// is not on the screen, or where the server does not tell it in time.
std::optional<QRect> NativeFrame(const QWidget& window,
                                 std::chrono::steady_clock::time_point deadline = AnswerDeadline());

// Whether a mouse button is down: a window that moves meanwhile is moved by the user (the
// window manager holds the pointer while it drags a window, so Qt sees no press). False on a
// platform other than X11 or where the server does not tell it in time.
bool PointerButtonDown(std::chrono::steady_clock::time_point deadline = AnswerDeadline());

enum class FrameChange {
  Placed,     // the X server tells of a change of the window's place or size
  FrameSet,   // the window manager sets its frame (_NET_FRAME_EXTENTS)
  // A grab of the keyboard took the window's focus, or ended: the window manager's move or
  // resize by keys, its window menu (or a menu of the program's).
  GrabBegan,
  GrabEnded,
};

// Calls changed (on the main thread, from the event loop) at each of the changes above; never on
// a platform other than X11. Made while the server does not answer, it tells of frames set once
// the server has told the name of their property (_NET_FRAME_EXTENTS).
class FrameChangeWatch : public QAbstractNativeEventFilter {
 public:
  FrameChangeWatch(const QWidget& window, std::function<void(FrameChange)> changed);
  FrameChangeWatch(const FrameChangeWatch&) = delete;
  FrameChangeWatch& operator=(const FrameChangeWatch&) = delete;
  ~FrameChangeWatch() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool Active() const { return watching_; }

 private:
  const QWidget& window_;
  std::function<void(FrameChange)> changed_;
  bool watching_ = false;
  std::uint32_t extentsAtom_ = 0;
};

}  // namespace platform
