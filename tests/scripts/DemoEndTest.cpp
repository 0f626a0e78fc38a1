// scripts/run's demo, end to end: the real script (copied byte for byte into a folder of the
// test's own, where only the setup and the build are fakes) starts the real stand-in site and
// the real program on an X server of the test's own with the README's tray and no session bus;
// the user quits from the tray menu, and afterwards no process the demo started is left.
//
// The test process adopts every orphan of the demo (a child subreaper), so a process that left
// its parent behind, or its session, is still found: among the test's own children that were
// not there before the demo, and in the session the script leads.
//
// It tests processes, not threads: the ThreadSanitizer build leaves it out (the program would
// start Qt's own D-Bus thread there, on the demo's bus).
#if defined(JUBO_DEMO_PROGRAMS)
#include "tests/FileText.h"
#include "tests/OwnUser.h"
#include "tests/WaitFor.h"
#include "tests/platform/qt/OtherXClient.h"
#include "tests/screen/Desktop.h"
#include "tests/scripts/RunScriptCopy.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::WaitFor;

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t session = 0;
  std::string name;
};

// Every process of the machine, as /proc shows it.
std::vector<ProcessEntry> Processes() {
  std::vector<ProcessEntry> processes;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // pid (name) state ppid pgrp session ...; the name may hold spaces and parentheses.
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    ProcessEntry process;
    process.pid = std::stoi(id);
    process.name = stat.substr(open + 1, close - open - 1);
    char state = 0;
    int parent = 0, group = 0, session = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d %d", &state, &parent, &group, &session) != 4) continue;
    if (state == 'Z') continue;  // ended, only not reaped yet
    process.parent = parent;
    process.session = session;
    processes.push_back(process);
  }
  return processes;
}

void Link(const fs::path& link, const fs::path& target) {
  fs::create_directories(link.parent_path());
  fs::create_symlink(target, link);
}

// The user at the X server: finds the tray's strip and the program's menu, clicks and types.
class User {
 public:
  explicit User(const std::string& display) : keys_(display), connection_(keys_.Connection()), root_(keys_.Root()) {}

  bool Connected() const { return keys_.Connected(); }

  // The tray's strip (the window that keeps its room at the screen's edge) as it stands on the
  // screen; width 0 when there is none.
  testing_support::Rect Tray() {
    std::vector<xcb_window_t> windows = Children(root_);
    for (const xcb_window_t frame : Children(root_)) {  // the window manager's frames hold their clients
      for (const xcb_window_t client : Children(frame)) windows.push_back(client);
    }
    for (const xcb_window_t window : windows) {
      if (!HasProperty(window, "_NET_WM_STRUT_PARTIAL")) continue;
      Reply<xcb_get_geometry_reply_t> geometry(
          xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
      Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
          connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
      if (geometry && place) return {place->dst_x, place->dst_y, geometry->width, geometry->height};
    }
    return {};
  }

  // Whether a popup menu is open: it holds the keyboard, so no other client can grab it.
  bool MenuShown() const { return keys_.KeyboardHeldElsewhere(); }

  void RightClick(int x, int y) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 3, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 3, XCB_CURRENT_TIME, root_, 0, 0, 0);
    testing_support::RoundTrip(connection_);
  }

  void Type(xcb_keysym_t key) { keys_.Press({key}); }

 private:
  struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
  };
  template <class T>
  using Reply = std::unique_ptr<T, FreeDeleter>;

  std::vector<xcb_window_t> Children(xcb_window_t window) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
  }

  xcb_atom_t Atom(const std::string& name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  bool HasProperty(xcb_window_t window, const std::string& name) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(name), XCB_ATOM_ANY, 0, 1), nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
  }

  testing_support::OtherXClient keys_;
  xcb_connection_t* connection_;
  xcb_window_t root_;
};

class DemoEndTest : public testing::Test, protected testing_support::RunScriptCopy {
 protected:
  void SetUp() override {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    Link(repo / "build/release/app/JuboAlert", JUBO_ALERT_EXECUTABLE);
    Link(repo / "build/release/tools/standin/jubo-standin", JUBO_STANDIN_EXECUTABLE);
    Link(repo / "build/release/tools/demo/jubo-demo-home", JUBO_DEMO_HOME_EXECUTABLE);
    fs::create_directories(folder / "home");
    fs::permissions(folder / "home", fs::perms::owner_all, fs::perm_options::replace);
  }

  void TearDown() override {
    // Whatever is left goes now, and is reaped.
    for (const ProcessEntry& process : Left()) ::kill(process.pid, SIGKILL);
    if (script_ > 0) ::kill(script_, SIGKILL);
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  // scripts/run as a user starts it from a terminal on that X server: a session of its own.
  void Start(const std::string& display) {
    for (const ProcessEntry& process : Processes()) {
      if (process.parent == ::getpid()) before_.insert(process.pid);  // the test's own (the desktop)
    }
    // A user of the test's own: no sound server answers, so none is started.
    testing_support::RunStart start{.display = display,
                                    .output = folder / "output",
                                    .unset = {"DBUS_SESSION_BUS_ADDRESS=", "QT_QPA_PLATFORM=", "BROWSER="},
                                    .ownSession = true};
    for (const auto& [name, value] : testing_support::OwnUser(folder / "home")) {
      start.unset.push_back(name + "=");
      if (value) start.set.push_back(name + "=" + *value);
    }
    script_ = StartRun(start);
  }

  // Whether the script has ended (its status then in Status()).
  bool Ended() {
    int status = 0;
    if (script_ <= 0) return true;
    if (::waitpid(script_, &status, WNOHANG) != script_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    session_ = script_;
    script_ = -1;
    return true;
  }
  int Status() const { return status_; }

  // The processes of the demo still running: in the script's session, or adopted by the test.
  std::vector<ProcessEntry> Left() const {
    std::vector<ProcessEntry> left;
    const pid_t session = script_ > 0 ? script_ : session_;
    for (const ProcessEntry& process : Processes()) {
      if (process.pid == ::getpid()) continue;
      const bool adopted = process.parent == ::getpid() && !before_.contains(process.pid) && process.pid != script_;
      if ((session > 0 && process.session == session) || adopted) left.push_back(process);
    }
    return left;
  }

  std::string Output() const { return testing_support::FileText(folder / "output"); }

 private:
  std::set<pid_t> before_;
  pid_t script_ = -1;
  pid_t session_ = -1;
  int status_ = -1;
};

TEST_F(DemoEndTest, QuittingFromTheTrayMenuLeavesNothingOfTheDemoRunning) {
  testing_support::Desktop desktop("1024x768", testing_support::Panel::Trayer);
  ASSERT_TRUE(desktop.Available()) << "no Xvfb";
  ASSERT_TRUE(desktop.Ready()) << "openbox and trayer did not come up: " << desktop.State();
  // The desktop's own programs are the test's, not the demo's.
  User user(desktop.Display());
  ASSERT_TRUE(user.Connected());
  const int emptyTrayWidth = user.Tray().width;
  Start(desktop.Display());

  // The demo runs: the program's icon docks in the tray, and its first check alerts with the
  // popup. Then a right click on the icon opens the tray menu (given again until the menu shows).
  ASSERT_TRUE(WaitFor([&] { return user.Tray().width > emptyTrayWidth; })) << Output();
  ASSERT_TRUE(WaitFor([&] {
    for (const ProcessEntry& process : Left()) {
      if (process.name != "JuboAlert") continue;
      for (const testing_support::ManagedWindow& window : desktop.WindowsOf(process.pid)) {
        if (window.title == "Jubo Alert") return true;  // the popup
      }
    }
    return false;
  })) << Output();
  ASSERT_TRUE(WaitFor([&] {
    if (Ended()) return true;
    if (!user.MenuShown()) {
      const testing_support::Rect tray = user.Tray();
      user.RightClick(tray.x + tray.width / 2, tray.y + tray.height / 2);
      if (!WaitFor([&] { return user.MenuShown(); }, 2s)) return false;
    }
    user.Type('q');  // "終了(&Q)"
    return WaitFor([&] { return Ended(); }, 10s);
  })) << Output();

  EXPECT_EQ(Status(), 0) << Output();
  std::string left;
  for (const ProcessEntry& process : Left()) left += " " + process.name + "(" + std::to_string(process.pid) + ")";
  EXPECT_EQ(left, "") << Output();
}

}  // namespace

#endif  // JUBO_DEMO_PROGRAMS
