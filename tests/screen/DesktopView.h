#pragma once
// What the X server says about the windows on a display, as the window manager and the panel
// read it: the work area, the managed windows of a process, their frames in the screen's own
// pixels. A test program on that display reads its own windows through it too, since Qt's
// figures at a fractional scale are rounded.
#include "tests/WaitFor.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(const Rect& other) const {
    return other.x >= x && other.y >= y && other.x + other.width <= x + width && other.y + other.height <= y + height;
  }
  std::string Text() const {
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
  }
};

// A window that the window manager manages, as it stands on the screen.
struct ManagedWindow {
  std::uint32_t id = 0;
  std::string title;
  int pid = 0;
  Rect frame;                       // with the window manager's frame
  std::vector<std::string> states;  // _NET_WM_STATE's atom names
};

class DesktopView {
 public:
  DesktopView() = default;
  explicit DesktopView(const std::string& display) { Connect(display); }

  void Connect(const std::string& display) {
    connection_.reset(xcb_connect(display.c_str(), nullptr));
    if (Connected()) root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
  }

  bool Connected() const { return connection_ && xcb_connection_has_error(connection_.get()) == 0; }

  Rect Screen() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data;
    return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
  }

  Rect WorkArea() const {
    const std::vector<std::uint32_t> area = Cardinals(root_, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    if (area.size() < 4) return {};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]), static_cast<int>(area[3])};
  }

  // The mapped windows that the window manager manages for the process.
  std::vector<ManagedWindow> WindowsOf(int pid) const {
    std::vector<ManagedWindow> windows = ManagedWhere([&](std::uint32_t id) {
      const std::vector<std::uint32_t> owner = Cardinals(id, "_NET_WM_PID", XCB_ATOM_CARDINAL);
      return !owner.empty() && static_cast<int>(owner[0]) == pid;
    });
    for (ManagedWindow& window : windows) window.pid = pid;
    return windows;
  }

  // The mapped windows that the window manager manages for a program of the class (WM_CLASS's
  // second name): for a program that does not give its process id.
  std::vector<ManagedWindow> WindowsOfClass(const std::string& name) const {
    return ManagedWhere([&](std::uint32_t id) {
      const Reply<xcb_get_property_reply_t> names = Property(id, "WM_CLASS", XCB_ATOM_STRING);
      if (!names || names->format != 8) return false;
      const std::string both(static_cast<const char*>(xcb_get_property_value(names.get())),
                             xcb_get_property_value_length(names.get()));
      const std::size_t start = both.find('\0') + 1;  // the instance's name first, then the class's
      return start != 0 && both.substr(start, both.find('\0', start) - start) == name;
    });
  }

  // A mapped window as the window manager framed it; nothing while it is not mapped.
  std::optional<ManagedWindow> Managed(std::uint32_t id) const {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_.get(), xcb_get_window_attributes(connection_.get(), id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_.get(), xcb_get_geometry(connection_.get(), id), nullptr));
    Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection_.get(), xcb_translate_coordinates(connection_.get(), id, root_, 0, 0), nullptr));
    if (!geometry || !place) return std::nullopt;
    ManagedWindow window;
    window.id = id;
    window.title = Text(id, "_NET_WM_NAME");
    std::vector<std::uint32_t> extents = Cardinals(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    extents.resize(4, 0);  // left, right, top, bottom
    window.frame = {place->dst_x - static_cast<int>(extents[0]), place->dst_y - static_cast<int>(extents[2]),
                    geometry->width + static_cast<int>(extents[0] + extents[1]),
                    geometry->height + static_cast<int>(extents[2] + extents[3])};
    for (const std::uint32_t state : Cardinals(id, "_NET_WM_STATE", XCB_ATOM_ATOM))
      window.states.push_back(AtomName(state));
    return window;
  }

  // Whether the window manager has handled everything the X server gave it before the call (what
  // a program asked of it, and its own answers): it answers, in turn, a request for the frame's
  // extents of an unmapped window of the view's own, as it does for a window about to be mapped.
  bool WindowManagerCaughtUp(std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    xcb_connection_t* connection = connection_.get();
    if (probe_ == 0) {
      probe_ = xcb_generate_id(connection);
      xcb_create_window(connection, 0, probe_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                        XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
    xcb_delete_property(connection, probe_, extents);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe_;
    request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return WaitFor([&] { return !Cardinals(probe_, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).empty(); }, bound,
                   std::chrono::milliseconds(5));
  }

  // A window of the panel's that keeps room at the screen's edge is there.
  bool PanelShown() const {
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), root_), nullptr));
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (!Cardinals(children[i], "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL).empty()) return true;
    }
    return false;
  }

 private:
  struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
  };
  struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
  };
  template <class T>
  using Reply = std::unique_ptr<T, FreeDeleter>;

  xcb_atom_t Atom(const std::string& name) const {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_.get(), xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  std::string AtomName(xcb_atom_t atom) const {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection_.get(), xcb_get_atom_name(connection_.get(), atom), nullptr));
    return reply ? std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                 : std::string();
  }

  Reply<xcb_get_property_reply_t> Property(std::uint32_t window, const std::string& name, xcb_atom_t type) const {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection_.get(), xcb_get_property(connection_.get(), 0, window, Atom(name), type, 0, 4096), nullptr));
  }

  std::vector<std::uint32_t> Cardinals(std::uint32_t window, const std::string& name, xcb_atom_t type) const {
    const Reply<xcb_get_property_reply_t> reply = Property(window, name, type);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
  }

  std::string Text(std::uint32_t window, const std::string& name) const {
    const Reply<xcb_get_property_reply_t> reply = Property(window, name, Atom("UTF8_STRING"));
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
  }

  // The managed windows that are mapped and that the test picks.
  template <class Picks>
  std::vector<ManagedWindow> ManagedWhere(Picks picks) const {
    std::vector<ManagedWindow> windows;
    for (const std::uint32_t id : Cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
      if (!picks(id)) continue;
      if (std::optional<ManagedWindow> window = Managed(id)) windows.push_back(std::move(*window));
    }
    return windows;
  }

  std::unique_ptr<xcb_connection_t, Disconnect> connection_;
  xcb_window_t root_ = 0;
  xcb_window_t probe_ = 0;  // WindowManagerCaughtUp's
};

}  // namespace testing_support
