/*
 * Keeps global hot keys by grabbing them on the X root window: Register turns a hot-key setting
 * into key codes and X modifiers, grabs each key code once per lock variant, and waits on the
 * server's answer to every grab, so a refusal is known before it returns. Registrations and the
 * matcher are kept in step: both hold the ids whose keys are grabbed now, and the matcher turns a
 * root-window key event back into an id. nativeEventFilter swallows matched presses and releases
 * and posts the handler for presses only. Start must run after connection_ and root_ are set, and
 * does nothing without a connection.
 */
#include "platform/qt/GlobalHotKey.h"

#include "platform/ExceptionDisplay.h"
#include "platform/qt/VirtualKeys.h"
#include "platform/qt/Xcb.h"

#include <QGuiApplication>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

// Without a screen the connection is dropped, so Start sets nothing up and Register returns false.
GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent), connection_(QtXcbConnection()) {
  // The root of Qt's screen: where its windows are, and the keyboard with them.
  if (const xcb_screen_t* screen = QtScreen(connection_)) root_ = screen->root;
  else connection_ = nullptr;
  Start();
}

GlobalHotKey::GlobalHotKey(xcb_connection_t* connection, std::uint32_t root, QObject* parent)
    : QObject(parent), connection_(connection), root_(root) {
  Start();
}

void GlobalHotKey::Start() {
  if (!connection_) return;
  symbols_ = xcb_key_symbols_alloc(connection_);
  // FindNumLockMask looks keys up through symbols_, so they are allocated first.
  matcher_.emplace(FindNumLockMask());
  if (QCoreApplication::instance()) QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotKey::~GlobalHotKey() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  if (!connection_) return;
  for (const auto& entry : registrations_) Ungrab(entry.second);
  xcb_flush(connection_);
  if (symbols_) xcb_key_symbols_free(symbols_);
}

// The modifier that NumLock sets: the one whose keys include a Num_Lock key.
std::uint16_t GlobalHotKey::FindNumLockMask() const {
  // Both answers are needed; failing either, Mod2 is taken as the NumLock modifier.
  XcbReply<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(symbols_, XK_Num_Lock));
  XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
      xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
  if (!numLock || !mapping) return XCB_MOD_MASK_2;
  const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
  const int perModifier = mapping->keycodes_per_modifier;
  // The map holds 8 modifiers with perModifier slots each, 0 for an unused slot: with 2 slots,
  // Num_Lock at keys[9] is modifier 4, mask 1 << 4 = 16.
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < perModifier; ++i) {
      const xcb_keycode_t key = keys[modifier * perModifier + i];
      if (key == 0) continue;
      for (const xcb_keycode_t* n = numLock.get(); *n != XCB_NO_SYMBOL; ++n) {
        if (*n == key) return static_cast<std::uint16_t>(1 << modifier);
      }
    }
  }
  return XCB_MOD_MASK_2;
}

bool GlobalHotKey::Register(int id, int code) {
  if (!connection_) return false;
  const HotKeyCode key = DecodeHotKeyCode(code);
  Registration registration;
  // Alt is taken as Mod1.
  registration.modifiers = static_cast<std::uint16_t>((key.shift ? XCB_MOD_MASK_SHIFT : 0) |
                                                      (key.ctrl ? XCB_MOD_MASK_CONTROL : 0) |
                                                      (key.alt ? XCB_MOD_MASK_1 : 0));
  if (const std::uint32_t keysym = KeysymOfVirtualKey(key.virtualKey)) {
    XcbReply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(symbols_, keysym));
    // Several key codes can carry one keysym; each is kept once so it is grabbed once.
    for (const xcb_keycode_t* k = keycodes.get(); k && *k != XCB_NO_SYMBOL; ++k) {
      if (std::find(registration.keycodes.begin(), registration.keycodes.end(), *k) == registration.keycodes.end()) {
        registration.keycodes.push_back(*k);
      }
    }
  }

  const auto held = registrations_.find(id);
  const Registration* previous = held == registrations_.end() ? nullptr : &held->second;
  // An unchanged key for the id needs no new grab.
  if (previous && previous->keycodes == registration.keycodes && previous->modifiers == registration.modifiers) {
    return true;  // the key it holds already
  }

  // Every grab is requested before any is checked: with 2 key codes and a NumLock mask, 2 × 4 = 8
  // grabs.
  std::vector<xcb_void_cookie_t> grabs;
  for (std::uint8_t keycode : registration.keycodes) {
    for (std::uint16_t modifiers : matcher_->LockVariants(registration.modifiers)) {
      grabs.push_back(xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
    }
  }
  bool refused = false;
  // Every cookie is checked, not only those up to the first error.
  for (const xcb_void_cookie_t& cookie : grabs) {
    if (XcbReply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie)}) refused = true;
  }
  if (refused) {
    // Another program holds the key (or a lock variant of it): take none of it; the id keeps
    // the key it had.
    Ungrab(registration, previous);
    xcb_flush(connection_);
    return false;
  }
  // A grab that the previous and new registrations share (same modifiers and key code) was taken
  // again and is kept.
  if (previous) {
    // The id's key is replaced: the old one is released, save what the new one shares.
    Ungrab(*previous, &registration);
    matcher_->Remove(id);
    registrations_.erase(held);
  }
  // The ungrab requests are unchecked and go out only when flushed.
  xcb_flush(connection_);
  matcher_->Add(id, registration.keycodes, registration.modifiers);
  registrations_.emplace(id, std::move(registration));
  return true;
}

void GlobalHotKey::Unregister(int id) {
  const auto found = registrations_.find(id);
  // An id never registered, or refused, is left as it is.
  if (found == registrations_.end()) return;
  Ungrab(found->second);
  xcb_flush(connection_);
  matcher_->Remove(id);
  registrations_.erase(found);
}

// Ungrabbing releases only this client's grabs, never another program's.
void GlobalHotKey::Ungrab(const Registration& registration, const Registration* keep) {
  for (std::uint8_t keycode : registration.keycodes) {
    // A key code is kept only when the modifiers match too; then all its lock variants are kept.
    if (keep && keep->modifiers == registration.modifiers &&
        std::find(keep->keycodes.begin(), keep->keycodes.end(), keycode) != keep->keycodes.end()) {
      continue;
    }
    for (std::uint16_t modifiers : matcher_->LockVariants(registration.modifiers)) {
      xcb_ungrab_key(connection_, keycode, root_, modifiers);
    }
  }
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!connection_ || eventType != "xcb_generic_event_t" || !message) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by a client, so it is masked off before the type is compared.
  const std::uint8_t type = event->response_type & 0x7F;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
  if (key->event != root_) return false;  // our grabs are on the root window
  // Match ignores the lock modifiers, so any of the grabbed variants finds the id.
  const std::optional<int> id = matcher_->Match(key->detail, key->state);
  if (!id) return false;
  if (type == XCB_KEY_PRESS) {
    // Posted, as the key's message always was: the handler may show and activate windows,
    // which is not done from inside Qt's event processing.
    QMetaObject::invokeMethod(
        this,
        [this, hotKey = *id] {
          // The handler is copied before the call, so replacing it from inside the call leaves the
          // running one whole.
          if (Handler handler = handler_) RunHandler([&] { handler(hotKey); });
        },
        Qt::QueuedConnection);
  }
  // The release of a hot key is swallowed too, so no window sees half of the pair.
  return true;
}

}  // namespace platform
