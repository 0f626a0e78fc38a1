#pragma once
// What the program's X11 code shares: Qt's connection to the X server, the display and screen it
// opened, replies freed with their owner, atoms by name, and waits for a reply or an event that end
// (at a deadline, by default kAnswerBound from the start: AnswerBound.h).
#include "platform/qt/AnswerBound.h"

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
// None once the deadline has passed or the connection broke.
XcbReply<xcb_generic_event_t> NextEvent(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline,
                                        const std::function<bool(const xcb_generic_event_t&)>& wanted);

// Whether the answer to the request of the sequence number (its cookie's) has come before the
// deadline: its reply then goes to reply, none where the request failed or the connection broke.
// It polls, so it serves Qt's connection too, which a thread of Qt's reads meanwhile; a request
// not answered stays asked, and its reply, once read, waits to be taken. What was asked is written
// out first (xcb_flush): that write alone can wait without bound, where the server reads nothing
// (another client holds it) and the socket's buffer is full already, as only far more than a few
// questions fill it (a window's drawing, say).
bool AnsweredBefore(xcb_connection_t* connection, unsigned int sequence,
                    std::chrono::steady_clock::time_point deadline, void** reply);

// The reply to the request, read before the deadline; none where the request failed, the
// connection broke or the deadline passed first (a reply that comes later is dropped).
template <class T, class Cookie>
XcbReply<T> ReplyBefore(xcb_connection_t* connection, Cookie request, std::chrono::steady_clock::time_point deadline) {
  void* reply = nullptr;
  if (!AnsweredBefore(connection, request.sequence, deadline, &reply)) xcb_discard_reply(connection, request.sequence);
  return XcbReply<T>(static_cast<T*>(reply));
}

// The atom of the name on Qt's connection, asked of the server until the deadline and kept once it
// has answered, as long as the application (and its connection) lives; none while it has not
// answered. A question not answered in time stays asked: a later look takes its answer, also one
// whose deadline has passed already (a look without a wait). On the GUI thread.
xcb_atom_t QtAtom(std::string_view name, std::chrono::steady_clock::time_point deadline);

// Waits for the server's answer without bound (ReplyBefore waits until a deadline, QtAtom keeps
// what it asked until the server answers): for a connection of the program's own on a thread.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks for the list of hints the window manager on the root's screen says it supports (its
// _NET_SUPPORTED, the atom given).
inline xcb_get_property_cookie_t AskManagerSupport(xcb_connection_t* connection, xcb_window_t root,
                                                   xcb_atom_t supported) {
  return xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
}

// Whether the list, as answered, holds the hint: false where no window manager runs or none has
// set the list yet.
bool ListsHint(const xcb_get_property_reply_t* list, xcb_atom_t hint);

}  // namespace platform
