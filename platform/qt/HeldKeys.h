#pragma once
// A key held down comes to the program's windows as Windows gives it: its press, its repeats as
// presses marked as repeats (QKeyEvent::isAutoRepeat), and one release, when it is let go. So a
// handler of a key's release runs once however long the key is held, and one that skips repeats
// (a button's Space, the link panels) acts once.
//
// X11 repeats a held key as a release and a press at one time, and Qt marks them as repeats only
// where it finds the press already in its queue as it reads the release, which it often does not
// on a busy machine (up to half of them). So the program asks the X server for XKB's detectable
// auto-repeat on Qt's connection: the server then sends no release for a repeat, and Qt marks no
// press; KeyRepeats tells the repeats from the server's events, and the press a window gets is
// marked here before any window or widget sees it. Elsewhere (Wayland) Qt marks the repeats itself,
// releases too: a repeat's release reaches no window.
//
// A repeat reaches only where its press went, while that keeps the focus: it types on into a text
// field, moves on in a list. Once the press has moved the focus (raised a window, a box, a menu or
// closed one), what it raised waits for the user: the key's repeats reach nothing until it has
// been let go. Tab's repeats go on moving the focus, as ever.
#include "platform/qt/KeyRepeats.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>

struct xcb_connection_t;

namespace platform {

class HeldKeys final : public QObject, public QAbstractNativeEventFilter {
 public:
  // Watches the application's key events: make it once the application object exists, after every
  // other filter of key events that is to see the repeats marked.
  HeldKeys();
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  ~HeldKeys() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where a key press went: the window, its focus, and the popup (a menu) that takes the keys.
  struct Target {
    QPointer<QWindow> window;
    QPointer<QObject> focus;
    QPointer<QWidget> popup;
    bool operator==(const Target&) const = default;
  };
  static Target TargetOf(QWindow& window);

  // The keys down now, as the X server has them, to KeyRepeats.
  void AskTheKeyboard();

  xcb_connection_t* connection_ = nullptr;  // Qt's; none without an X server
  KeyRepeats repeats_;
  std::map<quint32, Target> pressed_;  // by scan code, the keys held down
};

}  // namespace platform
