#pragma once
// A real proxy for the tests: tinyproxy (a Debian package that scripts/setup installs) on a
// free loopback port of its own, demanding credentials (Basic), so that a request without them
// gets its 407 answer. Stopped when the object goes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace testsupport {

class TinyProxy {
 public:
  // Its configuration and log go into folder.
  explicit TinyProxy(const std::filesystem::path& folder);
  TinyProxy(const TinyProxy&) = delete;
  TinyProxy& operator=(const TinyProxy&) = delete;
  ~TinyProxy();

  // Whether it listens; Port is then its port.
  bool Ready() const { return pid_ > 0; }
  std::uint16_t Port() const { return port_; }
  // What it wrote, for a failure's message.
  std::string Log() const;

 private:
  bool Start(std::uint16_t port);
  void Stop();

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace testsupport
