#pragma once
// What the program's X11 code shares: Qt's connection to the X server, replies freed with
// their owner, and atoms by name.
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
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

inline xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace platform
