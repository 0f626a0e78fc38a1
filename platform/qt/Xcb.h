#pragma once
// What the program's X11 code shares: Qt's connection to the X server, the display and screen it
// opened, replies freed with their owner, atoms by name, and a wait for an event that ends.
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

// The number of the screen Qt opened on that display, where its windows are and its root is: the
// one the display's name gives (":0.1" is screen 1), as Xlib took it. 0 where Qt has no X
// connection (or no Xlib display).
int QtScreenNumber();

// The screen of the number on a connection to a display; null where the display has none such.
// Its roots, for one, are the same on every connection.
const xcb_screen_t* XcbScreen(xcb_connection_t* connection, int number);

// Qt's screen, on Qt's connection or on one of the program's own to Qt's display.
inline const xcb_screen_t* QtScreen(xcb_connection_t* connection) {
  return XcbScreen(connection, QtScreenNumber());
}

// The first event (or error) on the connection that wanted takes, read before the deadline; the
// others read meanwhile are dropped, so this is for a connection of the program's own, never Qt's.
// None once the deadline has passed or the connection broke: an answer that may never come (a
// request of the program's that failed, a server that no longer answers) holds no one up.
XcbReply<xcb_generic_event_t> NextEvent(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline,
                                        const std::function<bool(const xcb_generic_event_t&)>& wanted);

inline xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window manager on the root's screen says it supports the hint (its list
// _NET_SUPPORTED): false where none runs, or none has said so yet.
bool ManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t hint);

}  // namespace platform
