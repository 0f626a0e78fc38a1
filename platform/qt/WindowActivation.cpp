#include "platform/qt/WindowActivation.h"

#include "platform/qt/Xcb.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform {
namespace {

// The source indication of an application's request (EWMH).
constexpr std::uint32_t kFromApplication = 1;
// The server answers a property change at once; a busy machine may take a while, and past this
// the window comes up as Qt brings it.
constexpr std::chrono::milliseconds kTimeBound(500);
// The clock's change is refused once, and tried again on a new clock.
constexpr int kTries = 2;

}  // namespace

WindowActivation::WindowActivation() {
  program_ = QtXcbConnection();
  if (!program_) return;
  // Qt's display and screen, also where the program was started with -display and no DISPLAY.
  const std::string display = QtDisplayName();
  own_ = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
  const xcb_screen_t* screen = xcb_connection_has_error(own_) == 0 ? QtScreen(own_) : nullptr;
  if (!screen) {
    xcb_disconnect(own_);
    own_ = nullptr;
    return;
  }
  root_ = screen->root;
  MakeClock();
  timeProperty_ = InternAtom(own_, "_JUBO_ALERT_TIME");
  activeWindow_ = InternAtom(own_, "_NET_ACTIVE_WINDOW");
}

WindowActivation::~WindowActivation() {
  if (own_) xcb_disconnect(own_);
}

void WindowActivation::MakeClock() {
  // One that the server still has goes: the change was refused for another reason.
  if (clock_ != XCB_NONE) xcb_destroy_window(own_, clock_);
  clock_ = xcb_generate_id(own_);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(own_, XCB_COPY_FROM_PARENT, clock_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
}

void WindowActivation::Activate(QWidget& window) {
  window.raise();
  const std::optional<std::uint32_t> now = own_ && ManagerActivates() ? PresentTime() : std::nullopt;
  if (!now) {
    window.activateWindow();
    return;
  }
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = static_cast<xcb_window_t>(window.winId());
  request.type = activeWindow_;
  request.data.data32[0] = kFromApplication;
  request.data.data32[1] = *now;
  request.data.data32[2] = XCB_NONE;  // no window of the program's is active
  // On Qt's connection, after the raise.
  xcb_send_event(program_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_set_input_focus(program_, XCB_INPUT_FOCUS_PARENT, request.window, *now);
  xcb_flush(program_);
}

std::optional<std::uint32_t> WindowActivation::PresentTime() {
  // Once Qt's requests are served (the window that went is unmapped, and the server has taken
  // the focus from it), a property change of now carries a time no earlier than that.
  std::free(xcb_get_input_focus_reply(program_, xcb_get_input_focus(program_), nullptr));
  const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
  for (int tried = 0; tried < kTries; ++tried) {
    const xcb_void_cookie_t change =
        xcb_change_property(own_, XCB_PROP_MODE_APPEND, clock_, timeProperty_, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(own_);
    // The change's own answer, the notice or the error: not one left from a change that came late.
    const XcbReply<xcb_generic_event_t> answer = NextEvent(own_, deadline, [&](const xcb_generic_event_t& event) {
      const std::uint8_t type = event.response_type & 0x7f;
      return event.sequence == static_cast<std::uint16_t>(change.sequence) &&
             (type == XCB_PROPERTY_NOTIFY || event.response_type == 0);
    });
    if (!answer) return std::nullopt;
    if (answer->response_type != 0) return reinterpret_cast<const xcb_property_notify_event_t*>(answer.get())->time;
    MakeClock();
  }
  return std::nullopt;
}

// Whether a window manager runs that takes activation requests.
bool WindowActivation::ManagerActivates() { return ManagerSupports(own_, root_, activeWindow_); }

}  // namespace platform
