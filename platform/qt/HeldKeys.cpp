#include "platform/qt/HeldKeys.h"

#include "platform/qt/Xcb.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstddef>
#include <cstdint>

// xkb.h names a field "explicit", as the protocol does.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace platform {
namespace {

// The server then sends no release for a repeat: a held key comes as presses and one release.
void AskForDetectableRepeats(xcb_connection_t* connection) {
  const xcb_xkb_per_client_flags_cookie_t asked = xcb_xkb_per_client_flags(
      connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
      XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
  xcb_discard_reply(connection, asked.sequence);
  xcb_flush(connection);
}

}  // namespace

HeldKeys::HeldKeys() : connection_(QtXcbConnection()) {
  if (connection_) AskForDetectableRepeats(connection_);
  QCoreApplication::instance()->installNativeEventFilter(this);
  QCoreApplication::instance()->installEventFilter(this);
}

HeldKeys::~HeldKeys() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
}

void HeldKeys::AskTheKeyboard() {
  const XcbReply<xcb_query_keymap_reply_t> keymap =
      ReplyBefore<xcb_query_keymap_reply_t>(connection_, xcb_query_keymap(connection_), AnswerDeadline());
  if (!keymap) return;
  KeyRepeats::Keys keyboard;
  for (std::size_t code = 0; code < keyboard.size(); ++code) {
    keyboard.set(code, (keymap->keys[code / 8] >> (code % 8)) & 1);
  }
  repeats_.StillDown(keyboard);
}

bool HeldKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t" || !message) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7F;
  if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (type == XCB_KEY_PRESS) {
      repeats_.Pressed(key->detail, key->time, (event->response_type & 0x80) != 0);
    } else {
      repeats_.Released(key->detail);
    }
  } else if (type == XCB_FOCUS_IN && connection_) {
    // The keyboard comes to a window of the program's, perhaps back from elsewhere.
    AskTheKeyboard();
  }
  return false;
}

HeldKeys::Target HeldKeys::TargetOf(QWindow& window) {
  return {&window, window.focusObject(), QApplication::activePopupWidget()};
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // The window gets the key first, as the window system hands it; then the widget with the focus.
  if (!watched->isWindowType()) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  const quint32 code = key.nativeScanCode();
  if (code == 0) return false;  // made up by Qt (tests, input methods): it stands as it is
  auto& window = static_cast<QWindow&>(*watched);
  if (key.type() == QEvent::KeyRelease) {
    if (key.isAutoRepeat()) {  // a repeat's, where Qt makes them
      event->accept();
      return true;
    }
    // The key let go: its release goes where the focus is now.
    pressed_.erase(code);
    return false;
  }
  if (!key.isAutoRepeat() && !repeats_.Repeats(code, key.timestamp())) {
    pressed_[code] = TargetOf(window);
    return false;
  }
  // A repeat: only where its press went, while that keeps the focus (a press that Qt dropped, for
  // a window that a modal one blocks, leaves its repeats nowhere to go); Tab's go on moving it.
  const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
  const auto press = pressed_.find(code);
  if (!tab && (press == pressed_.end() || !(press->second == TargetOf(window)))) {
    event->accept();
    return true;
  }
  if (key.isAutoRepeat()) return false;
  // Qt's event cannot be marked: a marked copy goes in its place, through every filter.
  QKeyEvent repeat(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                   key.nativeModifiers(), key.text(), true, key.count(), key.device());
  repeat.setTimestamp(key.timestamp());
  QCoreApplication::sendEvent(&window, &repeat);
  event->setAccepted(repeat.isAccepted());
  return true;
}

}  // namespace platform
