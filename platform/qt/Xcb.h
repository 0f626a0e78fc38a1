#pragma once
// What the program's X11 code shares: Qt's connection to the X server and the display it opened,
// replies freed with their owner, and atoms by name.
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct XcbFree {
  void operator()(void* pointer) const { std::free(pointer); }
};

// A reply (or an event, an error, a list) xcb allocated for the caller.
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// Qt's own connection; none without an X server (offscreen, Wayland).
inline xcb_connection_t* QtXcbConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The display Qt opened, as xcb_connect takes it: the one its -display argument named, else
// DISPLAY's. A connection of the program's own opens this one, not DISPLAY, which may name another
// display or none. Empty where Qt has no X connection (or opened it without Xlib, which keeps the
// name).
std::string QtDisplayName();

inline xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace platform
