#include "platform/qt/Xcb.h"

// Qt keeps the display's name and screen only in its Xlib display; Xlib's macros stay in this file.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

Display* QtXlibDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

}  // namespace

std::string QtDisplayName() {
  Display* display = QtXlibDisplay();
  return display ? XDisplayString(display) : std::string();
}

int QtScreenNumber() {
  Display* display = QtXlibDisplay();
  return display ? XDefaultScreen(display) : 0;
}

const xcb_screen_t* XcbScreen(xcb_connection_t* connection, int number) {
  if (!connection || number < 0) return nullptr;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; screens.rem > 0 && number > 0; --number) xcb_screen_next(&screens);
  return screens.rem > 0 ? screens.data : nullptr;
}

bool ManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t hint) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, root, InternAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
      nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const auto* end = atoms + xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, end, hint) != end;
}

XcbReply<xcb_generic_event_t> NextEvent(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline,
                                        const std::function<bool(const xcb_generic_event_t&)>& wanted) {
  using std::chrono::milliseconds;
  while (xcb_connection_has_error(connection) == 0) {
    // What xcb has read already, then what waits on the socket.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
      if (wanted(*event)) return event;
    }
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds::zero()) break;
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    if (::poll(&socket, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
  }
  return nullptr;
}

}  // namespace platform
