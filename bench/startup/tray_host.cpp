// A minimal notification area (the XEmbed system tray protocol) that starts one program and
// measures it: the time from its start to its tray icon's dock request, then, after a short
// settling time, its CPU time and wake-ups (context switches of all its threads) over an idle
// period, and its resident memory at the end.
//
//   jubo-tray-host IDLE_SECONDS [--acknowledge] -- PROGRAM [ARGUMENTS...]
//
// With --acknowledge it first waits for the program's alert popup (the window at the screen's
// bottom right corner) and clicks its Close link, as the user would. Before the idle period
// the keyboard focus and the pointer go to a window of the host's own: the program then
// idles as it does while the user works in another program (a focused text field's caret
// blinks by the platform's own timer, which is not the program's cost).
//
// The idle period starts once the program has been quiet for a few seconds (its one-off work
// after the start done), at the latest 90 s after the settling time.
//
// Prints one line: startup_ms=... settle_s=... rss_kb=... cpu_ms=... wakeups=... threads=...
// (only startup_ms when IDLE_SECONDS is 0). Needs an X server without another tray and
// without a window manager.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kSettle{5};
// After the settling time the program's one-off work (reads after the start, the shop thread)
// may still run: the idle period starts once it has been quiet for a while, or after the
// longest settling time.
constexpr std::chrono::seconds kQuietWindow{3};
constexpr long long kQuietSwitches = 3;
constexpr std::chrono::seconds kLongestSettle{90};
constexpr std::chrono::seconds kDockTimeout{60};
constexpr std::chrono::seconds kPopupTimeout{60};
constexpr int kAcknowledgeAttempts = 10;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// One thread's CPU time (schedstat) and context switches.
struct ThreadUsage {
  double cpuMs = 0;
  long long switches = 0;
};

// The process's threads by id.
struct Usage {
  std::map<std::string, ThreadUsage> threads;
};

Usage Sample(pid_t pid) {
  Usage usage;
  const std::string taskFolder = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = ::opendir(taskFolder.c_str());
  if (!tasks) return usage;
  while (dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = taskFolder + "/" + entry->d_name;
    ThreadUsage& thread = usage.threads[entry->d_name];
    std::ifstream schedstat(task + "/schedstat");
    double runNs = 0;
    if (schedstat >> runNs) thread.cpuMs = runNs / 1e6;
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:")) {
        thread.switches += std::atoll(line.substr(line.find(':') + 1).c_str());
      }
    }
  }
  ::closedir(tasks);
  return usage;
}

// What the process did between two samples. A thread that ended in between is counted as one
// wake-up (its end), its counters being gone; one that began counts from nothing.
ThreadUsage Between(const Usage& before, const Usage& after) {
  ThreadUsage done;
  for (const auto& [id, now] : after.threads) {
    const auto then = before.threads.find(id);
    const ThreadUsage start = then == before.threads.end() ? ThreadUsage{} : then->second;
    done.cpuMs += now.cpuMs - start.cpuMs;
    done.switches += now.switches - start.switches;
  }
  for (const auto& [id, then] : before.threads) {
    if (!after.threads.count(id)) ++done.switches;
  }
  return done;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::atol(line.substr(6).c_str());
  }
  return -1;
}

class TrayHost {
 public:
  bool Start() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    screen_ = screens.data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, 200, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
    xcb_map_window(connection_, window_);
    // The program's top-level windows: where they are and whether they are shown.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &rootEvents);
    focusWindow_ = xcb_generate_id(connection_);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, focusWindow_, screen_->root, screen_->width_in_pixels / 2, 0,
                      40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber);
    const xcb_atom_t selection = Atom(connection_, selectionName.c_str());
    opcode_ = Atom(connection_, "_NET_SYSTEM_TRAY_OPCODE");
    xembed_ = Atom(connection_, "_XEMBED");
    const std::uint32_t horizontal = 0;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, Atom(connection_, "_NET_SYSTEM_TRAY_ORIENTATION"),
                        XCB_ATOM_CARDINAL, 32, 1, &horizontal);
    xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);

    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen_->root;
    manager.type = Atom(connection_, "MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = window_;
    xcb_send_event(connection_, 0, screen_->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&manager));
    xcb_flush(connection_);

    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr);
    const bool ours = owner && owner->owner == window_;
    std::free(owner);
    return ours;
  }

  // Serves the tray until the deadline; true once a dock request has come.
  bool ServeUntil(Clock::time_point deadline, bool stopAtDock) {
    return Serve(deadline, [&] { return stopAtDock && docked_; }) || docked_;
  }

  bool Docked() const { return docked_; }
  Clock::time_point DockTime() const { return dockTime_; }

  // Waits for the alert popup and clicks its Close link until the popup is gone.
  bool AcknowledgePopup(Clock::time_point deadline) {
    for (int attempt = 0; attempt < kAcknowledgeAttempts; ++attempt) {
      if (!ServeUntilPopup(deadline, true)) return false;
      const Rect popup = popup_;
      // The Close link sits in the popup's bottom right corner.
      Click(popup.x + popup.width - 10, popup.y + popup.height - 12);
      if (ServeUntilPopup(Clock::now() + std::chrono::seconds(1), false)) return true;
    }
    return false;
  }

  // Raises the host's own window, puts the pointer over it and gives it the keyboard focus.
  void FocusAway() {
    xcb_map_window(connection_, focusWindow_);
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, focusWindow_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_warp_pointer(connection_, XCB_NONE, focusWindow_, 0, 0, 0, 0, 20, 20);
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, focusWindow_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
  }

 private:
  struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool mapped = false;
  };

  // Serves until a popup is shown (shown true) or none is (shown false), or the deadline.
  bool ServeUntilPopup(Clock::time_point deadline, bool shown) {
    return Serve(deadline, [&] { return FindPopup() == shown; });
  }

  // Handles the server's events until done() holds (true) or the deadline passes (false).
  template <typename Done>
  bool Serve(Clock::time_point deadline, Done done) {
    pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        Handle(event);
        std::free(event);
      }
      if (done()) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      ::poll(&wait, 1, static_cast<int>(left));
    }
  }

  // A shown top-level window whose bottom right corner is the screen's: the popup.
  bool FindPopup() {
    for (const auto& [window, rect] : windows_) {
      if (rect.mapped && rect.x + rect.width == screen_->width_in_pixels &&
          rect.y + rect.height == screen_->height_in_pixels) {
        popup_ = rect;
        return true;
      }
    }
    return false;
  }

  void Click(int x, int y) {
    xcb_warp_pointer(connection_, XCB_NONE, screen_->root, 0, 0, 0, 0, static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y));
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

  void Track(xcb_window_t window, int x, int y, int width, int height) {
    if (window == window_ || window == focusWindow_) return;
    Rect& rect = windows_[window];
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
  }

  void Handle(xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (map->event != screen_->root) return;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, map->window), nullptr);
        if (geometry) Track(map->window, geometry->x, geometry->y, geometry->width, geometry->height);
        std::free(geometry);
        if (windows_.count(map->window)) windows_[map->window].mapped = true;
        return;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        if (unmap->event == screen_->root && windows_.count(unmap->window)) windows_[unmap->window].mapped = false;
        return;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (configure->event != screen_->root) return;
        Track(configure->window, configure->x, configure->y, configure->width, configure->height);
        return;
      }
      case XCB_DESTROY_NOTIFY: windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window); return;
      case XCB_CLIENT_MESSAGE: break;
      default: return;
    }
    auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
    if (message->type != opcode_ || message->data.data32[1] != 0) return;  // SYSTEM_TRAY_REQUEST_DOCK
    if (!docked_) {
      dockTime_ = Clock::now();
      docked_ = true;
    }
    const xcb_window_t icon = message->data.data32[2];
    xcb_reparent_window(connection_, icon, window_, 0, 0);
    xcb_map_window(connection_, icon);
    xcb_client_message_event_t embedded{};
    embedded.response_type = XCB_CLIENT_MESSAGE;
    embedded.format = 32;
    embedded.window = icon;
    embedded.type = xembed_;
    embedded.data.data32[0] = XCB_CURRENT_TIME;
    embedded.data.data32[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
    embedded.data.data32[3] = window_;
    xcb_send_event(connection_, 0, icon, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&embedded));
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_window_t focusWindow_ = 0;
  std::map<xcb_window_t, Rect> windows_;
  Rect popup_;
  xcb_atom_t opcode_ = 0;
  xcb_atom_t xembed_ = 0;
  bool docked_ = false;
  Clock::time_point dockTime_;
};

void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int programArgument = 3;
  const bool acknowledge = argc > 2 && std::strcmp(argv[2], "--acknowledge") == 0;
  if (acknowledge) ++programArgument;
  if (argc <= programArgument || std::strcmp(argv[programArgument - 1], "--") != 0) {
    std::fprintf(stderr, "usage: %s IDLE_SECONDS [--acknowledge] -- PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const std::chrono::seconds idle(std::atoi(argv[1]));
  TrayHost host;
  if (!host.Start()) {
    std::fprintf(stderr, "tray-host: cannot own the system tray selection\n");
    return 1;
  }

  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  if (::posix_spawnp(&pid, argv[programArgument], nullptr, nullptr, argv + programArgument, environ) != 0) {
    std::fprintf(stderr, "tray-host: cannot start %s\n", argv[programArgument]);
    return 1;
  }
  if (!host.ServeUntil(start + kDockTimeout, true)) {
    std::fprintf(stderr, "tray-host: no tray icon within %lld s\n", static_cast<long long>(kDockTimeout.count()));
    Stop(pid);
    return 1;
  }
  const double startupMs = std::chrono::duration<double, std::milli>(host.DockTime() - start).count();
  if (idle.count() == 0) {
    std::printf("startup_ms=%.1f\n", startupMs);
    Stop(pid);
    return 0;
  }

  if (acknowledge && !host.AcknowledgePopup(Clock::now() + kPopupTimeout)) {
    std::fprintf(stderr, "tray-host: no alert popup to acknowledge within %lld s\n",
                 static_cast<long long>(kPopupTimeout.count()));
    Stop(pid);
    return 1;
  }
  host.ServeUntil(Clock::now() + kSettle, false);
  host.FocusAway();
  const Clock::time_point settleEnd = Clock::now() + kLongestSettle;
  Usage quietStart = Sample(pid);
  for (;;) {
    host.ServeUntil(Clock::now() + kQuietWindow, false);
    const Usage now = Sample(pid);
    if (Between(quietStart, now).switches <= kQuietSwitches || Clock::now() >= settleEnd) break;
    quietStart = now;
  }
  const Clock::time_point idleStart = Clock::now();
  const double settleS = std::chrono::duration<double>(idleStart - host.DockTime()).count();
  const Usage before = Sample(pid);
  host.ServeUntil(idleStart + idle, false);
  const Usage after = Sample(pid);
  const ThreadUsage idleUsage = Between(before, after);
  const long rss = ResidentKb(pid);
  // Where the memory sits, for a look at what costs it: JUBO_BENCH_SMAPS names a folder for a
  // copy of the program's memory map at the end of the idle time (named after its process id).
  if (const char* folder = std::getenv("JUBO_BENCH_SMAPS")) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::ofstream(std::string(folder) + "/" + std::to_string(pid) + ".smaps") << smaps.rdbuf();
  }
  std::printf("startup_ms=%.1f settle_s=%.0f rss_kb=%ld cpu_ms=%.2f wakeups=%lld threads=%d\n", startupMs, settleS,
              rss, idleUsage.cpuMs, idleUsage.switches, static_cast<int>(after.threads.size()));
  Stop(pid);
  return 0;
}
