#pragma once
// A session bus of the test's own: dbus-daemon on a socket in a folder of its own, starting no
// service by itself, and, where asked, the xfconf settings daemon on it (Xfce's panel and window
// manager read their settings from it as they start). Ended with the object.
#include "tests/FileText.h"
#include "tests/HelperProcess.h"
#include "tests/TemporaryFolder.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class SessionBus {
 public:
  // folder: where the bus's socket lies (the folder of the desktop that uses it).
  explicit SessionBus(const std::filesystem::path& folder) {
    WriteText(folder / "bus.conf", Configuration(folder));
    bus_.emplace(std::vector<std::string>{"dbus-daemon", "--config-file=" + (folder / "bus.conf").string(),
                                          "--nofork", "--print-address=1"},
                 HelperOptions{.output = folder / "bus.out"});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (address_.empty() && bus_->Running() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::istringstream lines(FileText(folder / "bus.out"));
      for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("unix:")) address_ = line;
      }
    }
  }

  // The bus's address; empty where it did not start.
  const std::string& Address() const { return address_; }

  // Starts the xfconf settings daemon with these variables (which name this bus); true once it
  // answers on the bus.
  bool StartSettingsDaemon(const HelperOptions& variables) {
    const std::string program = SettingsDaemon();
    if (program.empty()) return false;
    settings_.emplace(std::vector<std::string>{program}, variables);
    HelperProcess waitForSettings({"gdbus", "wait", "--session", "--timeout", "60", "org.xfce.Xfconf"}, variables);
    return waitForSettings.Wait(std::chrono::seconds(70)) == 0;
  }

  // The settings daemon's program, as its bus service file names it; empty where not installed.
  static std::string SettingsDaemon() {
    std::istringstream lines(FileText("/usr/share/dbus-1/services/org.xfce.Xfconf.service"));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("Exec=")) return line.substr(5);
    }
    return {};
  }

 private:
  static std::string Configuration(const std::filesystem::path& folder) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           folder.string() +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
  }

  std::optional<HelperProcess> bus_;
  std::optional<HelperProcess> settings_;  // ended before the bus
  std::string address_;
};

}  // namespace testing_support
