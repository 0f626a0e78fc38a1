/*
 * Reads the window manager's frame around a top-level window from Qt's own X connection, and
 * reports changes to it. FrameMargins and NativeFrame find the native window and the
 * _NET_FRAME_EXTENTS atom through NativeWindow and QtAtom, then ask the server under one deadline.
 * Each falls back, to Qt's own margins or to none, when the connection, the atom or a reply is
 * missing by then. FrameChangeWatch is an application-wide native event filter: it passes the
 * configure, grab-focus and extents-property events of its one window to its callback and consumes
 * none of them.
 */
#include "platform/qt/WindowFrame.h"

#include "platform/qt/Xcb.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace platform {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

constexpr std::string_view kExtents = "_NET_FRAME_EXTENTS";

using Sides = std::array<std::uint32_t, 4>;  // left, right, top, bottom

xcb_get_property_cookie_t AskExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
  // Asks for up to four 32-bit CARDINALs from offset 0, since the length counts 32-bit units,
  // without deleting the property.
  return xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
}

// The frame's sides in the screen's pixels, as the window manager has set them.
std::optional<Sides> Extents(const xcb_get_property_reply_t* reply) {
  // Anything other than exactly four 32-bit values, or 16 bytes, counts as no frame, including an
  // absent property or one of the wrong type.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) != 16) return std::nullopt;
  const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  return Sides{sides[0], sides[1], sides[2], sides[3]};
}

// Fills id and ratio only when it returns a connection, so callers keep their defaults of 0 and 1
// otherwise. Testing internalWinId rather than winId avoids creating a native window just to look.
xcb_connection_t* NativeWindow(const QWidget& window, xcb_window_t& id, qreal& ratio) {
  xcb_connection_t* connection = QtXcbConnection();
  if (!connection || !window.isWindow() || !window.windowHandle() || !window.internalWinId()) return nullptr;
  id = static_cast<xcb_window_t>(window.internalWinId());
  ratio = window.windowHandle()->devicePixelRatio();
  return connection;
}

}  // namespace

QMargins FrameMargins(const QWidget& window, Deadline deadline) {
  const QRect client = window.geometry();
  const QRect frame = window.frameGeometry();
  // For example, a client left of 110 and a frame left of 100 give a left margin of 10. right() is
  // inclusive on both rectangles, so their difference still counts pixels.
  const QMargins qtOwn(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                       frame.bottom() - client.bottom());
  xcb_window_t id = 0;
  qreal ratio = 1;
  xcb_connection_t* connection = NativeWindow(window, id, ratio);
  const xcb_atom_t extents = connection ? QtAtom(kExtents, deadline) : xcb_atom_t{XCB_ATOM_NONE};
  if (extents == XCB_ATOM_NONE) return qtOwn;
  const std::optional<Sides> sides =
      Extents(ReplyBefore<xcb_get_property_reply_t>(connection, AskExtents(connection, id, extents), deadline).get());
  if (!sides) return qtOwn;
  // Divides by the device pixel ratio and rounds up: 5 native pixels at ratio 2 become 3.
  auto own = [ratio](std::uint32_t native) { return static_cast<int>(std::ceil(native / ratio)); };
  // Sides runs left, right, top, bottom, but QMargins takes left, top, right, bottom, hence the
  // indices 0, 2, 1, 3.
  return QMargins(own((*sides)[0]), own((*sides)[2]), own((*sides)[1]), own((*sides)[3]));
}

std::optional<QRect> NativeFrame(const QWidget& window, Deadline deadline) {
  xcb_window_t id = 0;
  qreal ratio = 1;
  xcb_connection_t* connection = NativeWindow(window, id, ratio);
  const xcb_screen_t* screen = QtScreen(connection);  // the program's windows are on Qt's screen
  const xcb_atom_t extents = screen ? QtAtom(kExtents, deadline) : xcb_atom_t{XCB_ATOM_NONE};
  if (extents == XCB_ATOM_NONE) return std::nullopt;
  // Asked together, answered together.
  const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(connection, id);
  const xcb_get_geometry_cookie_t sizeAsked = xcb_get_geometry(connection, id);
  const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(connection, id, screen->root, 0, 0);
  const xcb_get_property_cookie_t sidesAsked = AskExtents(connection, id, extents);
  // All four requests go out before any reply is awaited, so one round trip serves them all, and
  // they share a single deadline.
  const auto attributes = ReplyBefore<xcb_get_window_attributes_reply_t>(connection, attributesAsked, deadline);
  const auto size = ReplyBefore<xcb_get_geometry_reply_t>(connection, sizeAsked, deadline);
  const auto place = ReplyBefore<xcb_translate_coordinates_reply_t>(connection, placeAsked, deadline);
  // A frame not set yet counts as zero on every side, which leaves the client rectangle alone.
  const Sides sides =
      Extents(ReplyBefore<xcb_get_property_reply_t>(connection, sidesAsked, deadline).get()).value_or(Sides{});
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !size || !place) return std::nullopt;
  // place is the client's origin on the root. With dst_x 200, sides of 4 left and 4 right and a
  // width of 800, this gives x 196 and width 808.
  return QRect(place->dst_x - static_cast<int>(sides[0]), place->dst_y - static_cast<int>(sides[2]),
               size->width + static_cast<int>(sides[0] + sides[1]),
               size->height + static_cast<int>(sides[2] + sides[3]));
}

bool PointerButtonDown(Deadline deadline) {
  xcb_connection_t* connection = QtXcbConnection();
  const xcb_screen_t* screen = QtScreen(connection);
  if (!screen) return false;
  const XcbReply<xcb_query_pointer_reply_t> pointer =
      ReplyBefore<xcb_query_pointer_reply_t>(connection, xcb_query_pointer(connection, screen->root), deadline);
  // Only buttons 1 to 3 count; the wheel buttons 4 and 5 are not tested.
  constexpr std::uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3;
  return pointer && (pointer->mask & kButtons) != 0;
}

FrameChangeWatch::FrameChangeWatch(const QWidget& window, std::function<void(FrameChange)> changed)
    : window_(window), changed_(std::move(changed)) {
  xcb_connection_t* connection = QtXcbConnection();
  if (!connection || !QCoreApplication::instance()) return;
  // If the atom doesn't come within the bound, extentsAtom_ stays none and the filter asks again
  // later.
  extentsAtom_ = QtAtom(kExtents, AnswerDeadline());
  QCoreApplication::instance()->installNativeEventFilter(this);
  watching_ = true;
}

FrameChangeWatch::~FrameChangeWatch() {
  if (watching_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameChangeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !message) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const auto id = static_cast<xcb_window_t>(window_.internalWinId());
  if (!id) return false;
  // Masking the high bit also counts events that were delivered through SendEvent.
  switch (event->response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY:
      if (static_cast<const xcb_configure_notify_event_t*>(message)->window == id) {
        changed_(FrameChange::Placed);
      }
      break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      // The same layout for both.
      const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
      if (focus->event != id) break;
      if (focus->mode == XCB_NOTIFY_MODE_GRAB) changed_(FrameChange::GrabBegan);
      if (focus->mode == XCB_NOTIFY_MODE_UNGRAB) changed_(FrameChange::GrabEnded);
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
      if (notify->window != id) break;
      // Not known when the watch was made: the server may have told it since (a look, no wait).
      if (extentsAtom_ == XCB_ATOM_NONE) extentsAtom_ = QtAtom(kExtents, Deadline{});
      // The second test keeps a still-unknown atom from matching anything.
      if (notify->atom == extentsAtom_ && extentsAtom_ != XCB_ATOM_NONE) {
        changed_(FrameChange::FrameSet);
      }
      break;
    }
    default: break;
  }
  // Always returns false, so Qt goes on to handle every event as usual.
  return false;
}

}  // namespace platform
