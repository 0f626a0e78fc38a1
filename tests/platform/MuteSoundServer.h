#pragma once
// A sound server that accepts every connection and never answers, as a hung PulseAudio or
// PipeWire does; reached through PULSE_SERVER while it lives (with no client settings of the
// user's). Release() closes what it accepted and stops listening: a client held on it then
// fails at once, and so does every later connection.
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

class MuteSoundServer {
 public:
  MuteSoundServer() {
    // No user's client settings, no autospawn, and the client's cookie here: it is made where
    // missing, and a test process keeps the home of whoever runs it.
    std::ofstream(folder_ / "client.conf") << "cookie-file = " << (folder_ / "cookie").string() << "\n";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.string();
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
      return;
    }
    thread_ = std::thread([this] { Accept(); });
  }
  MuteSoundServer(const MuteSoundServer&) = delete;
  MuteSoundServer& operator=(const MuteSoundServer&) = delete;
  ~MuteSoundServer() { Release(); }

  bool Available() const { return thread_.joinable() || released_; }
  const TemporaryFolder& Folder() const { return folder_; }
  // How many connections it has taken (and holds, until Release).
  int Accepted() const { return accepted_.load(); }

  void Release() {
    if (thread_.joinable()) {
      (void)!::write(stop_[1], "x", 1);
      thread_.join();
      released_ = true;
    }
    for (int* fd : {&listener_, &stop_[0], &stop_[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    const std::lock_guard lock(mutex_);
    for (const int connection : connections_) ::close(connection);
    connections_.clear();
  }

 private:
  void Accept() {
    for (;;) {
      pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      const std::lock_guard lock(mutex_);
      connections_.push_back(connection);
      ++accepted_;
    }
  }

  TemporaryFolder folder_;
  std::filesystem::path socket_ = folder_ / "native";
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
  bool released_ = false;
  std::mutex mutex_;
  std::vector<int> connections_;  // guarded by mutex_
  std::atomic<int> accepted_{0};
  ScopedVariable server_{"PULSE_SERVER", ("unix:" + socket_.string()).c_str()};
  ScopedVariable clientConfig_{"PULSE_CLIENTCONFIG", (folder_ / "client.conf").c_str()};
};

}  // namespace testing_support
