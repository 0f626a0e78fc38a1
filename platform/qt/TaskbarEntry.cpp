/*
 * Adds the skip-taskbar and skip-pager states to a top-level window's _NET_WM_STATE list. It reads
 * the list the window already has and appends whichever of the two atoms is missing. It then
 * writes the whole list back in replace mode, so states already there are kept.
 */
#include "platform/qt/TaskbarEntry.h"

#include "platform/qt/Xcb.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
void KeepOffTaskbar(QWidget& window) {
  xcb_connection_t* connection = QtXcbConnection();
  if (!connection || !window.isWindow()) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
  const xcb_atom_t wanted[] = {InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  // An atom the server could not give leaves the window untouched.
  if (state == XCB_ATOM_NONE || std::count(std::begin(wanted), std::end(wanted), XCB_ATOM_NONE) > 0) return;
  // Before the window is mapped the window manager reads the property as it is; Qt adds its
  // own states to it when it maps the window and keeps these.
  std::vector<xcb_atom_t> states;
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
  // A missing property, or one of another type or format, leaves states empty, so only the two
  // wanted atoms are written.
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes; divided by the atom size it gives the atom count, at most the
    // 1024 the request asked for.
    states.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
  }
  bool changed = false;
  for (const xcb_atom_t atom : wanted) {
    if (std::find(states.begin(), states.end(), atom) != states.end()) continue;
    states.push_back(atom);
    changed = true;
  }
  if (!changed) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
  xcb_flush(connection);
}

}  // namespace platform
