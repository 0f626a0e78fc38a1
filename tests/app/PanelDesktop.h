#pragma once
// A desktop of the test's own with the tray of a current desktop: Xvfb, a session bus of its
// own (dbus-daemon on a socket in a temporary folder, starting no service by itself) and a
// tray along the top of the screen, one of:
// - xfce4-panel (with the xfconf settings daemon) with one plugin, its tray, at the left. That
//   tray hosts both kinds of icon: StatusNotifierItems over the bus (it registers the
//   StatusNotifierWatcher and host) and XEmbed icons;
// - lxqt-panel with its status-notifier plugin alone: StatusNotifierItems only;
// - trayer: XEmbed icons only (nothing on the bus).
// The tray starts with the desktop, or later, when StartTray is called. Each part is a process
// of its own, ended (tray first) when the object goes; a panel's plugin process ends with it.
#include "tests/FileText.h"
#include "tests/HelperProcess.h"
#include "tests/TemporaryFolder.h"
#include "tests/platform/qt/SessionBus.h"
#include "tests/platform/qt/XvfbServer.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

enum class Tray { Xfce, LxqtStatusNotifier, Trayer };

class PanelDesktop {
 public:
  explicit PanelDesktop(const std::string& size, Tray tray = Tray::Xfce, bool trayNow = true)
      : server_(size + "x24"), tray_(tray) {
    const char* program = tray == Tray::Xfce ? "xfce4-panel" : tray == Tray::Trayer ? "trayer" : "lxqt-panel";
    if (!server_.Available() || (tray == Tray::Xfce && SessionBus::SettingsDaemon().empty()) || !Installed(program)) {
      return;
    }
    available_ = true;
    std::filesystem::create_directories(folder_ / "config/xfce4/xfconf/xfce-perchannel-xml");
    std::filesystem::create_directories(folder_ / "config/lxqt");
    std::filesystem::create_directories(folder_ / "runtime");
    WriteText(folder_ / "config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml", PanelConfiguration());
    WriteText(folder_ / "config/lxqt/panel.conf", LxqtPanelConfiguration());

    bus_.emplace(folder_.Path());
    address_ = bus_->Address();
    if (address_.empty()) return;

    variables_ = HelperOptions{.set = {{"DISPLAY", server_.Display()},
                                          {"DBUS_SESSION_BUS_ADDRESS", address_},
                                          {"HOME", folder_.Path().string()},
                                          {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                                          {"XDG_CACHE_HOME", (folder_ / "cache").string()},
                                          {"XDG_DATA_HOME", (folder_ / "data").string()},
                                          {"XDG_RUNTIME_DIR", (folder_ / "runtime").string()},
                                          // Nothing that the bus would have to start: no
                                          // accessibility bus, dconf or gvfs.
                                          {"NO_AT_BRIDGE", "1"},
                                          {"GSETTINGS_BACKEND", "memory"},
                                          {"GIO_USE_VFS", "local"},
                                          {"QT_QPA_PLATFORM", "xcb"}},
                                  .unset = {"SESSION_MANAGER", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"}};
    // The panel reads its plugins from the settings daemon as it starts.
    if (tray == Tray::Xfce && !bus_->StartSettingsDaemon(variables_)) return;
    ready_ = !trayNow || StartTray();
  }

  // Xvfb and the tray (with xfce4-panel, its settings daemon) are installed.
  bool Available() const { return available_; }
  bool Ready() const { return ready_; }

  bool StartTray() {
    std::vector<std::string> command;
    switch (tray_) {
      case Tray::Xfce:
        // No window manager and no session manager on this desktop: the panel waits for neither.
        command = {"xfce4-panel", "--disable-wm-check", "--sm-client-disable"};
        break;
      case Tray::LxqtStatusNotifier: command = {"lxqt-panel"}; break;
      case Tray::Trayer: command = {"trayer", "--edge", "top", "--align", "left", "--widthtype", "request"}; break;
    }
    panel_.emplace(command, variables_);
    return panel_->Running();
  }

  const std::string& Display() const { return server_.Display(); }
  const std::string& BusAddress() const { return address_; }

  std::string State() {
    return "display " + Display() + ", bus " + (address_.empty() ? "without an address" : address_) + ", panel " +
           (panel_ && panel_->Running() ? "running" : "not running");
  }

 private:
  static bool Installed(const std::string& program) {
    HelperProcess which({"which", program}, {.output = "/dev/null"});
    return which.Wait(std::chrono::seconds(30)) == 0;
  }

  static std::string LxqtPanelConfiguration() {
    return "panels=panel1\n\n[panel1]\nplugins=statusnotifier\nposition=Top\n\n"
           "[statusnotifier]\ntype=statusnotifier\n";
  }

  // One panel along the top of the screen with the tray alone, so its icons lie at the left.
  static std::string PanelConfiguration() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";
  }

  XvfbServer server_;
  Tray tray_;
  TemporaryFolder folder_;
  HelperOptions variables_;
  bool available_ = false;
  bool ready_ = false;
  std::string address_;
  std::optional<SessionBus> bus_;
  std::optional<HelperProcess> panel_;
};

}  // namespace testing_support
