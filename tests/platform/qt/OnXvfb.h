#pragma once
// A test fixture's first base: an X server of the test's own (Xvfb) that the application,
// made by a later base, runs on, at a screen size and, when given, a QT_SCALE_FACTOR. The
// environment is restored when the fixture goes.
#include "tests/platform/qt/XvfbServer.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class OnXvfb {
 protected:
  explicit OnXvfb(const std::string& screen = "320x240x24", const char* scaleFactor = nullptr) : server(screen) {
    if (!server.Available()) return;
    Set("QT_QPA_PLATFORM", "xcb");
    Set("DISPLAY", server.Display().c_str());
    Set("QT_SCALE_FACTOR", scaleFactor);
  }
  ~OnXvfb() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

  XvfbServer server;

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testing_support
