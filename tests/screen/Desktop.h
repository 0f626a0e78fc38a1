#pragma once
// A desktop of the test's own: Xvfb with a screen of the given size, the openbox window
// manager and a tray or panel (trayer with the README's command, or tint2), each a process of
// its own; and what the X server says about the windows on it, as the window manager and the
// panel read it (work area, managed windows, their frames and states).
#include "tests/HelperProcess.h"
#include "tests/TemporaryFolder.h"
#include "tests/platform/qt/XvfbServer.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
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

enum class Panel { Trayer, Tint2 };

class Desktop {
 public:
  // size as "1024x768".
  Desktop(const std::string& size, Panel panel) : server_(size + "x24") {
    if (!server_.Available()) return;
    connection_.reset(xcb_connect(server_.Display().c_str(), nullptr));
    if (!connection_ || xcb_connection_has_error(connection_.get())) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
    const HelperOptions variables{.set = {{"DISPLAY", server_.Display()},
                                          {"XDG_CONFIG_HOME", config_.Path().string()},
                                          {"HOME", config_.Path().string()}}};
    const Rect screen = Screen();
    if (panel == Panel::Trayer) {
      // The README's command.
      panel_.emplace(std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                              "--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true"},
                     variables);
    } else {
      panel_.emplace(std::vector<std::string>{"tint2"}, variables);
    }
    // The panel first, the window manager once the panel's window asks for its room: the window
    // manager then finds it as it starts (a panel that came while the window manager was still
    // starting could go unnoticed).
    if (!WaitFor([&] { return PanelShown(); })) return;
    windowManager_.emplace(std::vector<std::string>{"openbox"}, variables);
    ready_ = WaitFor([&] {
      const Rect area = WorkArea();
      return area.width > 0 && (area.width != screen.width || area.height != screen.height);
    });
  }

  bool Available() const { return server_.Available(); }
  bool Ready() const { return ready_; }
  const std::string& Display() const { return server_.Display(); }
  bool Running() { return windowManager_ && windowManager_->Running() && panel_ && panel_->Running(); }

  // What is up, for a message: the display, the two programs and the work area.
  std::string State() {
    std::string state = "display " + Display() + ", window manager " +
                        (windowManager_ && windowManager_->Running() ? "running" : "not running") + ", panel " +
                        (panel_ && panel_->Running() ? "running" : "not running");
    return connection_ ? state + ", work area " + WorkArea().Text() : state;
  }

  Rect Screen() {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data;
    return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
  }

  Rect WorkArea() {
    const std::vector<std::uint32_t> area = Cardinals(root_, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    if (area.size() < 4) return {};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]), static_cast<int>(area[3])};
  }

  // The mapped windows that the window manager manages for the process.
  std::vector<ManagedWindow> WindowsOf(int pid) {
    std::vector<ManagedWindow> windows;
    for (const std::uint32_t id : Cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
      const std::vector<std::uint32_t> owner = Cardinals(id, "_NET_WM_PID", XCB_ATOM_CARDINAL);
      if (owner.empty() || static_cast<int>(owner[0]) != pid) continue;
      Reply<xcb_get_window_attributes_reply_t> attributes(
          xcb_get_window_attributes_reply(connection_.get(), xcb_get_window_attributes(connection_.get(), id), nullptr));
      if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> geometry(
          xcb_get_geometry_reply(connection_.get(), xcb_get_geometry(connection_.get(), id), nullptr));
      Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
          connection_.get(), xcb_translate_coordinates(connection_.get(), id, root_, 0, 0), nullptr));
      if (!geometry || !place) continue;
      ManagedWindow window;
      window.id = id;
      window.pid = pid;
      window.title = Text(id, "_NET_WM_NAME");
      std::vector<std::uint32_t> extents = Cardinals(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
      extents.resize(4, 0);  // left, right, top, bottom
      window.frame = {place->dst_x - static_cast<int>(extents[0]), place->dst_y - static_cast<int>(extents[2]),
                      geometry->width + static_cast<int>(extents[0] + extents[1]),
                      geometry->height + static_cast<int>(extents[2] + extents[3])};
      for (const std::uint32_t state : Cardinals(id, "_NET_WM_STATE", XCB_ATOM_ATOM)) window.states.push_back(AtomName(state));
      windows.push_back(std::move(window));
    }
    return windows;
  }

  // Polls the server until done() holds (a minute at most: the machine may be busy).
  template <class Done>
  static bool WaitFor(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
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

  // A window of the panel's that keeps room at the screen's edge is there.
  bool PanelShown() {
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), root_), nullptr));
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (!Cardinals(children[i], "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL).empty()) return true;
    }
    return false;
  }

  xcb_atom_t Atom(const std::string& name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_.get(), xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  std::string AtomName(xcb_atom_t atom) {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection_.get(), xcb_get_atom_name(connection_.get(), atom), nullptr));
    return reply ? std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                 : std::string();
  }

  Reply<xcb_get_property_reply_t> Property(std::uint32_t window, const std::string& name, xcb_atom_t type) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection_.get(), xcb_get_property(connection_.get(), 0, window, Atom(name), type, 0, 4096), nullptr));
  }

  std::vector<std::uint32_t> Cardinals(std::uint32_t window, const std::string& name, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply = Property(window, name, type);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
  }

  std::string Text(std::uint32_t window, const std::string& name) {
    const Reply<xcb_get_property_reply_t> reply = Property(window, name, Atom("UTF8_STRING"));
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
  }

  XvfbServer server_;
  TemporaryFolder config_;
  std::unique_ptr<xcb_connection_t, Disconnect> connection_;
  xcb_window_t root_ = 0;
  std::optional<HelperProcess> windowManager_;
  std::optional<HelperProcess> panel_;
  bool ready_ = false;
};

}  // namespace testing_support
