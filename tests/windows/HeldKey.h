#pragma once
// A key held down and let go, as X11 hands it to the program: the press, the server's repeats, and
// the release. The server sends a repeat as a release and a press at one time, and Qt marks them as
// repeats only where the press was already in its queue as it read the release: often not on a
// busy machine, so here every other repeat comes unmarked. Where the program has asked the
// server for XKB's detectable auto-repeat, as it does (platform/qt/HeldKeys.h), the server sends
// the repeats as presses alone, which Qt marks as no repeats. On an X server of the test's own the
// server is asked which it does for the program; offscreen, it is taken as asked.
//
// Each event goes first, as the X server's event, through the program's native event filters, as
// Qt reads it; then, from the event loop, to the window that has the focus then (a box that the
// press raised, a dialog's own loop). On an X server they are sent as another client sends keys:
// the server's own keyboard, which the program may ask about, has the key up.
#include "platform/qt/Xcb.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <xcb/xcb.h>

// xkb.h names a field "explicit", as the protocol does.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <functional>
#include <utility>

namespace testsupport {

class HeldKey {
 public:
  // About 1.5 s at the X server's usual delay and rate.
  static constexpr int kRepeats = 20;

  // Return, the keypad's Enter, Space or Tab.
  HeldKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) : key_(key), modifiers_(modifiers) {
    // Their key codes on X11 (the scan codes Qt hands on) and texts.
    switch (key) {
      case Qt::Key_Enter:
        code_ = 104;
        break;
      case Qt::Key_Space:
        code_ = 65;
        text_ = QStringLiteral(" ");
        break;
      case Qt::Key_Tab:
        code_ = 23;
        text_ = QStringLiteral("\t");
        break;
      default:
        break;
    }
  }

  // Presses the key; the repeats and the release follow from the event loop. Then up, once the
  // release has been handled (also where the press opened a dialog that runs its own loop);
  // pressed once the press has been.
  void Hold(std::function<void()> up = {}, std::function<void()> pressed = {}) {
    up_ = std::move(up);
    pairs_ = RepeatsReleased();
    Next(0);
    if (pressed) pressed();
  }
  bool Up() const { return step_ > Last(); }

 private:
  // Whether the X server sends the program a repeat's release: not where it asked for detectable
  // auto-repeat.
  static bool RepeatsReleased() {
    xcb_connection_t* connection = platform::QtXcbConnection();
    if (!connection) return false;
    const platform::XcbReply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0), nullptr));
    return !flags || !(flags->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT);
  }

  // Step 0 is the press, then a press for each repeat (a release and a press, where the server
  // sends the release), then the release.
  int Last() const { return pairs_ ? 2 * kRepeats + 1 : kRepeats + 1; }

  void Next(int step) {
    step_ = step;
    if (step > Last()) {
      if (up_) std::exchange(up_, nullptr)();
      return;
    }
    // The next one is on its way before this one is handled: a press may run a dialog's loop.
    QTimer::singleShot(0, [this, step] { Next(step + 1); });
    if (step == Last()) {
      time_ += 40;
      Send(QEvent::KeyRelease, false);
    } else if (!pairs_) {
      time_ += step == 1 ? 500 : 40;
      Send(QEvent::KeyPress, false);
    } else {
      const bool press = step % 2 == 0;
      const int repeat = (step + 1) / 2;  // 0 for the first press
      if (!press) time_ += 40;            // a repeat's release and press come at one time
      Send(press ? QEvent::KeyPress : QEvent::KeyRelease, repeat > 0 && repeat % 2 == 0);
    }
  }

  void Send(QEvent::Type type, bool marked) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) return;
    xcb_key_press_event_t x{};
    x.response_type = type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    if (platform::QtXcbConnection()) x.response_type |= 0x80;
    x.detail = static_cast<xcb_keycode_t>(code_);
    x.time = static_cast<xcb_timestamp_t>(time_);
    x.event = static_cast<xcb_window_t>(window->winId());
    qintptr result = 0;
    if (QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &x, &result)) return;
    QKeyEvent event(type, key_, modifiers_, code_, 0, 0, text_, marked);
    event.setTimestamp(time_);
    QCoreApplication::sendEvent(window, &event);
  }

  Qt::Key key_;
  Qt::KeyboardModifiers modifiers_;
  quint32 code_ = 36;
  QString text_ = QStringLiteral("\r");
  bool pairs_ = false;
  quint64 time_ = 1000;
  int step_ = -1;
  std::function<void()> up_;
};

}  // namespace testsupport
