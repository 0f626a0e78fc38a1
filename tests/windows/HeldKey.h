#pragma once
// A key held down and let go, as X11 hands it to the program: the press, then the server's
// repeats, each a release and a press at one time, and the release. Qt marks a repeat only where
// the press was already in its queue as it read the release: often not, so here every other
// repeat comes unmarked, as seen on an idle Xvfb. Each event goes, from the event loop, to the
// window that has the focus then (a box that the press raised, a dialog's own loop).
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace testsupport {

class HeldKey {
 public:
  // Return's key code on X11 (its scan code as Qt hands it), and the keypad's Enter.
  static constexpr quint32 kReturnCode = 36;
  static constexpr quint32 kKeypadEnterCode = 104;
  // About 1.5 s at the X server's usual delay and rate.
  static constexpr int kRepeats = 20;

  HeldKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
      : key_(key), modifiers_(modifiers), code_(key == Qt::Key_Enter ? kKeypadEnterCode : kReturnCode) {}

  // Presses the key; the repeats and the release follow from the event loop. Then up, once the
  // release has been handled (also where the press opened a dialog that runs its own loop);
  // pressed once the press has been.
  void Hold(std::function<void()> up = {}, std::function<void()> pressed = {}) {
    up_ = std::move(up);
    Next(0);
    if (pressed) pressed();
  }
  bool Up() const { return step_ > 2 * kRepeats + 1; }

 private:
  // Step 0 is the press, then a release and a press for each repeat, then the release.
  void Next(int step) {
    step_ = step;
    if (step > 2 * kRepeats + 1) {
      if (up_) std::exchange(up_, nullptr)();
      return;
    }
    // The next one is on its way before this one is handled: a press may run a dialog's loop.
    QTimer::singleShot(0, [this, step] { Next(step + 1); });
    const bool press = step % 2 == 0;
    const bool last = step == 2 * kRepeats + 1;
    const int repeat = (step + 1) / 2;  // 0 for the first press
    const bool marked = !last && repeat > 0 && repeat % 2 == 0;
    if (!press) time_ += 40;  // a repeat's release and press come at one time
    Send(press ? QEvent::KeyPress : QEvent::KeyRelease, marked);
  }

  void Send(QEvent::Type type, bool marked) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) return;
    QKeyEvent event(type, key_, modifiers_, code_, 0, 0, QStringLiteral("\r"), marked);
    event.setTimestamp(time_);
    QCoreApplication::sendEvent(window, &event);
  }

  Qt::Key key_;
  Qt::KeyboardModifiers modifiers_;
  quint32 code_;
  quint64 time_ = 1000;
  int step_ = -1;
  std::function<void()> up_;
};

}  // namespace testsupport
