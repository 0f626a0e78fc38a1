#pragma once
// An X server of the test's own (Xvfb on a display it picks), for what only a real X
// server shows, on a screen (or several alike) of the given size (width x height x depth).
// Available() is false where Xvfb is not installed.
#include "tests/HelperProcess.h"

#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

class XvfbServer {
 public:
  explicit XvfbServer(const std::string& screen = "320x240x24", int screens = 1) {
    // Xvfb writes the display's number into the pipe's end it inherits once it listens.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-nolisten", "tcp"};
    for (int number = 0; number < screens; ++number) {
      arguments.insert(arguments.end(), {"-screen", std::to_string(number), screen});
    }
    server_.emplace(arguments);
    ::close(pipeFds[1]);
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    char c;
    while (::poll(&wait, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (!number.empty()) display_ = ":" + number;
  }

  bool Available() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }

  // Ends the server: every client's connection breaks.
  void Stop() { server_.reset(); }

 private:
  std::optional<HelperProcess> server_;
  std::string display_;
};

}  // namespace testing_support
