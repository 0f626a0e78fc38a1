#pragma once
// Another program on the test's X server: it tries to grab keys (which tells which keys the
// program under test holds), types keys and clicks through XTEST, as a user would, and has a
// window that a window manager frames.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

namespace testing_support {

// Once the reply is in, the server has done everything the client sent before it, and every
// event it made before it has been sent.
inline void RoundTrip(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class OtherXClient {
 public:
  // On the screen of the root given, else on the display's first screen.
  explicit OtherXClient(const std::string& display, xcb_window_t root = XCB_NONE)
      : connection_(xcb_connect(display.c_str(), nullptr)),
        root_(root != XCB_NONE ? root : xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root),
        symbols_(xcb_key_symbols_alloc(connection_.get())) {}
  OtherXClient(const OtherXClient&) = delete;
  OtherXClient& operator=(const OtherXClient&) = delete;
  ~OtherXClient() { xcb_key_symbols_free(symbols_); }

  bool Connected() const { return xcb_connection_has_error(connection_.get()) == 0; }
  xcb_connection_t* Connection() const { return connection_.get(); }
  xcb_window_t Root() const { return root_; }

  xcb_keycode_t KeycodeOf(xcb_keysym_t keysym) const {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
  }

  // Whether this client may grab the key: not while the program holds it. The server orders
  // the requests of one client only: what the program has sent (an ungrab is not answered)
  // is waited for first, or this grab may be served before it.
  bool CanGrab(xcb_connection_t* program, xcb_keysym_t keysym, std::uint16_t modifiers) const {
    RoundTrip(program);
    const xcb_keycode_t key = KeycodeOf(keysym);
    xcb_generic_error_t* error = xcb_request_check(
        connection_.get(),
        xcb_grab_key_checked(connection_.get(), 1, root_, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
      std::free(error);
      return false;
    }
    xcb_ungrab_key(connection_.get(), key, root_, modifiers);
    xcb_flush(connection_.get());
    return true;
  }

  // Whether a key the user types reaches this client's window, which has the keyboard focus:
  // not while the program holds the key. What the program has sent is waited for first, as
  // in CanGrab.
  bool Receives(xcb_connection_t* program, xcb_keysym_t keysym) {
    RoundTrip(program);
    TakeFocus();
    Press({keysym});
    bool received = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
      if ((event->response_type & 0x7F) == XCB_KEY_PRESS &&
          reinterpret_cast<const xcb_key_press_event_t*>(event)->detail == KeycodeOf(keysym)) {
        received = true;
      }
      std::free(event);
    }
    return received;
  }

  // The user presses the keys together, then lets them go in the opposite order.
  void Press(std::initializer_list<xcb_keysym_t> keys) const {
    for (xcb_keysym_t key : keys) Fake(XCB_KEY_PRESS, key);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) Fake(XCB_KEY_RELEASE, *key);
    RoundTrip(connection_.get());
  }

  // The user presses the key and holds it down, which the X server repeats, until LetGo.
  void HoldDown(xcb_keysym_t key) const {
    Fake(XCB_KEY_PRESS, key);
    RoundTrip(connection_.get());
  }
  void LetGo(xcb_keysym_t key) const {
    Fake(XCB_KEY_RELEASE, key);
    RoundTrip(connection_.get());
  }

  // The window that has the keyboard focus, as the X server has it.
  xcb_window_t Focus() const {
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    return focus;
  }

  // The user goes to this client's window: it has the keyboard focus, from the server's present
  // time.
  void TakeFocus() {
    xcb_set_input_focus(connection_.get(), XCB_INPUT_FOCUS_POINTER_ROOT, OwnWindow(), XCB_CURRENT_TIME);
    RoundTrip(connection_.get());
  }

  // A window of this client's that a window manager takes in (unlike the one that takes the
  // focus), mapped at the first call.
  xcb_window_t ManagedWindow() {
    if (managed_ != XCB_NONE) return managed_;
    managed_ = xcb_generate_id(connection_.get());
    xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, managed_, root_, 0, 0, 100, 60, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection_.get(), managed_);
    RoundTrip(connection_.get());
    return managed_;
  }

  // Whether the window is in a frame of the window manager's, on the screen.
  bool Framed(xcb_window_t id) const {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), id), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection_.get(), xcb_get_window_attributes(connection_.get(), id), nullptr);
    const bool framed =
        tree && tree->parent != tree->root && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(tree);
    std::free(attributes);
    return framed;
  }

  // Whether another client holds the keyboard (a popup menu that is open grabs it): then this
  // client cannot grab it.
  bool KeyboardHeldElsewhere() const {
    xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
        connection_.get(),
        xcb_grab_keyboard(connection_.get(), 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    if (!grab) return false;
    const std::uint8_t status = grab->status;
    std::free(grab);
    if (status == XCB_GRAB_STATUS_SUCCESS) {
      xcb_ungrab_keyboard(connection_.get(), XCB_CURRENT_TIME);
      RoundTrip(connection_.get());
    }
    return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  }

  // The user moves the mouse to the point on the screen.
  void Move(int x, int y) const {
    xcb_test_fake_input(connection_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    RoundTrip(connection_.get());
  }

  // The user moves the mouse to the point on the screen and clicks the button there (1 the
  // left one, 3 the right one).
  void Click(std::uint8_t button, int x, int y) const {
    Move(x, y);
    xcb_test_fake_input(connection_.get(), XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_.get(), XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    RoundTrip(connection_.get());
  }

 private:
  struct Closer {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
  };

  // A small window that takes key presses, mapped at once (no window manager in between).
  xcb_window_t OwnWindow() {
    if (window_ != XCB_NONE) return window_;
    window_ = xcb_generate_id(connection_.get());
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 16, 16, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection_.get(), window_);
    return window_;
  }

  void Fake(std::uint8_t type, xcb_keysym_t key) const {
    xcb_test_fake_input(connection_.get(), type, KeycodeOf(key), XCB_CURRENT_TIME, root_, 0, 0, 0);
  }

  std::unique_ptr<xcb_connection_t, Closer> connection_;
  xcb_window_t root_;
  xcb_key_symbols_t* symbols_;
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t managed_ = XCB_NONE;
};

}  // namespace testing_support
