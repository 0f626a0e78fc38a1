#include "platform/qt/FocusLeaving.h"

#include "platform/qt/Xcb.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace platform {
namespace {

bool OfTheProgram(xcb_window_t id) {
  const QWindowList windows = QGuiApplication::allWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [id](const QWindow* window) { return window->handle() && window->winId() == id; });
}

// Whether holder is the window's parent or further up: the window manager's frame around it.
// None where the server has not told before the deadline.
std::optional<bool> Holds(xcb_connection_t* connection, xcb_window_t holder, xcb_window_t window,
                          std::chrono::steady_clock::time_point deadline) {
  while (true) {
    const XcbReply<xcb_query_tree_reply_t> tree =
        ReplyBefore<xcb_query_tree_reply_t>(connection, xcb_query_tree(connection, window), deadline);
    if (!tree && std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    if (!tree || tree->parent == XCB_NONE || tree->parent == tree->root) return false;
    if (tree->parent == holder) return true;
    window = tree->parent;
  }
}

XcbReply<xcb_get_input_focus_reply_t> Focus(xcb_connection_t* connection,
                                            std::chrono::steady_clock::time_point deadline) {
  return ReplyBefore<xcb_get_input_focus_reply_t>(connection, xcb_get_input_focus(connection), deadline);
}

bool IsRoot(xcb_connection_t* connection, xcb_window_t id) {
  for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
       xcb_screen_next(&screens)) {
    if (screens.data->root == id) return true;
  }
  return false;
}

}  // namespace

FocusLeaving::FocusLeaving(std::function<void()> left) : left_(std::move(left)), connection_(QtXcbConnection()) {
  if (connection_) QCoreApplication::instance()->installNativeEventFilter(this);
}

FocusLeaving::~FocusLeaving() {
  if (connection_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FocusLeaving::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !message) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_FOCUS_OUT) return false;
  const auto* out = static_cast<const xcb_focus_out_event_t*>(message);
  // A grab beginning or ending, or the focus within the window or following the pointer over it.
  if (out->mode == XCB_NOTIFY_MODE_GRAB || out->mode == XCB_NOTIFY_MODE_UNGRAB ||
      out->detail == XCB_NOTIFY_DETAIL_INFERIOR || out->detail == XCB_NOTIFY_DETAIL_POINTER ||
      !OfTheProgram(out->event)) {
    return false;
  }
  // Gone to another window of the program's, or away; where the server does not tell, away.
  const XcbReply<xcb_get_input_focus_reply_t> focus =
      Focus(connection_, AnswerDeadline());
  if (!focus || !OfTheProgram(focus->focus)) left_();
  return false;
}

bool FocusLeaving::Elsewhere() const { return Elsewhere(AnswerDeadline()); }

bool FocusLeaving::Elsewhere(std::chrono::steady_clock::time_point deadline) const {
  if (!connection_) return false;
  const XcbReply<xcb_get_input_focus_reply_t> reply = Focus(connection_, deadline);
  if (!reply) return false;
  const xcb_window_t focus = reply->focus;
  if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || IsRoot(connection_, focus) ||
      OfTheProgram(focus)) {
    return false;
  }
  // Where the server does not tell whether it is a frame of the program's windows, not elsewhere.
  const QWindowList windows = QGuiApplication::allWindows();
  return std::none_of(windows.begin(), windows.end(), [&](const QWindow* window) {
    return window->handle() && window->isTopLevel() &&
           Holds(connection_, focus, static_cast<xcb_window_t>(window->winId()), deadline).value_or(true);
  });
}

}  // namespace platform
