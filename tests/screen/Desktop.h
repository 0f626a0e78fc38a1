#pragma once
// A desktop of the test's own: Xvfb with a screen of the given size, a window manager (openbox,
// or Xfce's xfwm4 with its settings daemon on a session bus of the desktop's own) and a tray or
// panel (trayer with the README's command, tint2, or a tint2 taskbar without a tray), each a
// process of its own; and what the X server says about the windows on it (DesktopView). The
// window manager may answer late, as on a busy machine (LaggingDisplay.h).
#include "tests/FileText.h"
#include "tests/HelperProcess.h"
#include "tests/TemporaryFolder.h"
#include "tests/WaitFor.h"
#include "tests/platform/qt/SessionBus.h"
#include "tests/platform/qt/XvfbServer.h"
#include "tests/screen/DesktopView.h"
#include "tests/screen/LaggingDisplay.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Tint2Taskbar: a tint2 panel along the bottom with its taskbar alone: no tray, so no window of a
// tray program's comes with it.
enum class Panel { Trayer, Tint2, Tint2Taskbar };

// openbox, or xfwm4 as Xfce has it by default (without its compositor, which Xvfb lacks).
enum class WindowManager { Openbox, Xfwm4 };

inline const char* Name(WindowManager manager) { return manager == WindowManager::Openbox ? "openbox" : "xfwm4"; }

// Whether the panel is there before the window manager, or comes when the test starts it.
enum class PanelStart { First, Later };

// Whether the window manager answers at once, or, once the desktop is ready, late: what the X
// server sends it comes kLateAnswers late.
enum class Answers { AtOnce, Late };
inline constexpr std::chrono::milliseconds kLateAnswers{20};

class Desktop : public DesktopView {
 public:
  // size as "1024x768".
  Desktop(const std::string& size, Panel panel, PanelStart start = PanelStart::First,
          WindowManager manager = WindowManager::Openbox, Answers answers = Answers::AtOnce)
      : server_(size + "x24"), panel_(panel), manager_(manager) {
    if (!server_.Available()) return;
    if (answers == Answers::Late) {
      lagging_.emplace(server_.Display());
      if (!lagging_->Available()) return;
    }
    if (manager == WindowManager::Xfwm4) {
      bus_.emplace(config_.Path());
      if (bus_->Address().empty() || !bus_->StartSettingsDaemon(Variables())) return;
    }
    Connect(server_.Display());
    if (!Connected()) return;
    // The panel first, the window manager once the panel's window asks for its room: the window
    // manager then finds it as it starts (a panel that came while the window manager was still
    // starting could go unnoticed).
    if (start == PanelStart::First && !StartPanel()) return;
    HelperOptions managerVariables = Variables();
    for (auto& [name, value] : managerVariables.set) {
      if (name == "DISPLAY" && lagging_) value = lagging_->Display();
    }
    if (manager == WindowManager::Openbox) {
      windowManager_.emplace(std::vector<std::string>{"openbox"}, managerVariables);
    } else {
      windowManager_.emplace(std::vector<std::string>{"xfwm4", "--compositor=off", "--sm-client-disable"},
                             managerVariables);
    }
    const Rect screen = Screen();
    ready_ = WaitFor([&] {
      const Rect area = WorkArea();
      return area.width > 0 &&
             (start == PanelStart::Later || area.width != screen.width || area.height != screen.height);
    });
    if (ready_ && lagging_) lagging_->Delay(kLateAnswers);
  }

  // Xvfb is installed (and, for xfwm4, the settings daemon).
  bool Available() const {
    return server_.Available() && (manager_ == WindowManager::Openbox || !SessionBus::SettingsDaemon().empty());
  }
  bool Ready() const { return ready_; }
  const std::string& Display() const { return server_.Display(); }
  bool Running() { return windowManager_ && windowManager_->Running() && panelProcess_ && panelProcess_->Running(); }

  // Starts the panel; true once its window asks for its room (and, with the window manager
  // running, once the work area leaves it out).
  bool StartPanel() {
    if (panel_ == Panel::Trayer) {
      // The README's command.
      panelProcess_.emplace(
          std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                                   "24", "--SetDockType", "true", "--SetPartialStrut", "true"},
          Variables());
    } else if (panel_ == Panel::Tint2) {
      panelProcess_.emplace(std::vector<std::string>{"tint2"}, Variables());
    } else {
      const std::filesystem::path configuration = config_ / "tint2-taskbar.rc";
      WriteText(configuration,
                "panel_items = T\npanel_position = bottom center horizontal\npanel_size = 100% 30\n"
                "strut_policy = follow_size\n");
      panelProcess_.emplace(std::vector<std::string>{"tint2", "-c", configuration.string()}, Variables());
    }
    if (!windowManager_) return WaitFor([&] { return PanelShown(); });
    // The window manager takes the panel's window in and keeps its room out of the work area.
    const Rect screen = Screen();
    return WaitFor([&] {
      const Rect area = WorkArea();
      return area.width != screen.width || area.height != screen.height;
    });
  }

  // Ends the panel; true once the work area is the whole screen again.
  bool StopPanel() {
    panelProcess_.reset();
    const Rect screen = Screen();
    return WaitFor([&] {
      const Rect area = WorkArea();
      return area.width == screen.width && area.height == screen.height;
    });
  }

  // What is up, for a message: the display, the two programs and the work area.
  std::string State() {
    std::string state = "display " + Display() + ", window manager " + Name(manager_) + " " +
                        (windowManager_ && windowManager_->Running() ? "running" : "not running") + ", panel " +
                        (panelProcess_ && panelProcess_->Running() ? "running" : "not running");
    return Connected() ? state + ", work area " + WorkArea().Text() : state;
  }

 private:
  HelperOptions Variables() const {
    HelperOptions variables{.set = {{"DISPLAY", server_.Display()},
                                    {"XDG_CONFIG_HOME", config_.Path().string()},
                                    {"XDG_CACHE_HOME", (config_ / "cache").string()},
                                    {"XDG_DATA_HOME", (config_ / "data").string()},
                                    {"HOME", config_.Path().string()}}};
    if (bus_) {
      // Nothing that the bus would have to start: no accessibility bus, dconf or gvfs.
      variables.set.insert(variables.set.end(), {{"DBUS_SESSION_BUS_ADDRESS", bus_->Address()},
                                                 {"NO_AT_BRIDGE", "1"},
                                                 {"GSETTINGS_BACKEND", "memory"},
                                                 {"GIO_USE_VFS", "local"}});
      variables.unset = {"SESSION_MANAGER"};
    }
    return variables;
  }

  XvfbServer server_;
  std::optional<LaggingDisplay> lagging_;  // between the server and the window manager, when it answers late
  Panel panel_;
  WindowManager manager_;
  TemporaryFolder config_;
  std::optional<SessionBus> bus_;  // xfwm4's, with its settings daemon
  std::optional<HelperProcess> windowManager_;
  std::optional<HelperProcess> panelProcess_;
  bool ready_ = false;
};

}  // namespace testing_support
