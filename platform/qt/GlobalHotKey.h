#pragma once
// A global hot key on X11: the key is grabbed on the root window (once per NumLock and
// CapsLock state) and its presses are taken out of Qt's event stream by a native event
// filter. Without an X connection (offscreen, a Wayland-only session) nothing can be
// registered; the program runs on the xcb platform for this reason.
//
// A key that another program holds is refused and changes nothing. Registering an id that
// is registered already replaces its key (the old one is released once the new one is held).
//
// The X server's answers are waited for without bound, at the start and at each registration: the
// keyboard's map (read whole by xcb-keysyms at the first look-up) and the modifiers, and whether
// the server took each grab. Only the server can say whether another program holds the key, and
// Register answers that at once (the settings dialog tells the user).
#include "platform/qt/HotKeyMatcher.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace platform {

class GlobalHotKey final : public QObject, public QAbstractNativeEventFilter {
 public:
  using Handler = std::function<void(int id)>;

  // On the application's X connection, when it has one. Destroy it before the application.
  explicit GlobalHotKey(QObject* parent = nullptr);
  // On the given connection and root window (tests, with a server of their own).
  GlobalHotKey(xcb_connection_t* connection, std::uint32_t root, QObject* parent = nullptr);
  GlobalHotKey(const GlobalHotKey&) = delete;
  GlobalHotKey& operator=(const GlobalHotKey&) = delete;
  ~GlobalHotKey() override;  // releases every grab

  bool Available() const noexcept { return connection_ != nullptr; }

  // code: the hot-key setting (virtual key in the low 16 bits, platform::kHotKeyShift,
  // kHotKeyAlt, kHotKeyCtrl). False when there is no X connection or the server refused the
  // grab (an id registered already then keeps its key).
  bool Register(int id, int code);
  void Unregister(int id);

  // Runs on the main thread, after the event that carried the key has been handled;
  // an exception it throws is shown.
  void SetOnHotKey(Handler handler) { handler_ = std::move(handler); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Registration {
    std::vector<std::uint8_t> keycodes;
    std::uint16_t modifiers = 0;
  };

  void Start();
  std::uint16_t FindNumLockMask() const;
  // Releases the registration's grabs, except those that keep holds too.
  void Ungrab(const Registration& registration, const Registration* keep = nullptr);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  _XCBKeySymbols* symbols_ = nullptr;  // xcb_key_symbols_t
  std::optional<HotKeyMatcher> matcher_;
  std::map<int, Registration> registrations_;
  Handler handler_;
};

}  // namespace platform
