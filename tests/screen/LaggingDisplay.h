#pragma once
// A display of the test's own in front of an X server: everything its clients send goes on at
// once, everything the server sends them (events and replies) comes a set time late. A window
// manager connected to it answers as one on a busy machine does: the program's requests reach it
// late and each of its own round trips takes that time again, so the program sees the window
// manager's answers long after it asked, one step at a time. Until Delay is called, nothing is
// held back (the window manager starts at its own pace).
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

class LaggingDisplay {
 public:
  // In front of the X server of display (":N", listening on its local socket).
  explicit LaggingDisplay(const std::string& display) : server_("/tmp/.X11-unix/X" + display.substr(1)) {
    if (::pipe2(stop_, O_CLOEXEC) != 0) return;
    // A display number that no X server holds: its lock file is claimed as an X server claims it
    // (with the holder's process id, so a server looking for a free number passes it by).
    for (int number = 500; number < 1500 && listener_ < 0; ++number) {
      const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
      const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
      if (fd < 0) continue;
      char pid[16];
      const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
      const bool written = ::write(fd, pid, length) == length;
      ::close(fd);
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (written && Listen(socket)) {
        lock_ = lock;
        socket_ = socket;
        display_ = ":" + std::to_string(number);
      } else {
        ::unlink(lock.c_str());
      }
    }
    if (listener_ >= 0) thread_ = std::thread([this] { Run(); });
  }

  LaggingDisplay(const LaggingDisplay&) = delete;
  LaggingDisplay& operator=(const LaggingDisplay&) = delete;

  ~LaggingDisplay() {
    if (thread_.joinable()) {
      const char stop = 0;
      (void)!::write(stop_[1], &stop, 1);
      thread_.join();
    }
    for (Link& link : links_) {
      if (link.open) link.Close();
    }
    for (const int fd : {listener_, stop_[0], stop_[1]}) {
      if (fd >= 0) ::close(fd);
    }
    if (!socket_.empty()) ::unlink(socket_.c_str());
    if (!lock_.empty()) ::unlink(lock_.c_str());
  }

  bool Available() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }

  // What the server sends comes this late from now on.
  void Delay(std::chrono::milliseconds delay) { delay_ = delay.count(); }

 private:
  using Clock = std::chrono::steady_clock;

  struct Chunk {
    Clock::time_point due;
    std::string bytes;
  };

  // One client's connection and its own to the server.
  struct Link {
    int client = -1;
    int server = -1;
    std::deque<Chunk> toClient;
    bool open = true;

    void Close() {
      open = false;
      ::close(client);
      ::close(server);
    }
  };

  bool Listen(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
      ::close(fd);
      return false;
    }
    listener_ = fd;
    return true;
  }

  int ConnectToServer() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    server_.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
  }

  static bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      // A peer that has gone ends its link, not the test (no SIGPIPE).
      const ssize_t written = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      done += static_cast<std::size_t>(written);
    }
    return true;
  }

  // On the display's own thread, which has links_ to itself until it has been joined.
  void Run() {
    std::vector<Link>& links = links_;
    std::vector<char> buffer(1 << 16);
    for (;;) {
      std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      int timeout = -1;
      const Clock::time_point now = Clock::now();
      for (const Link& link : links) {
        if (!link.open) continue;
        watched.push_back({link.client, POLLIN, 0});
        watched.push_back({link.server, POLLIN, 0});
        if (!link.toClient.empty()) {
          const auto wait = std::chrono::ceil<std::chrono::milliseconds>(link.toClient.front().due - now).count();
          const int due = static_cast<int>(std::max<decltype(wait)>(wait, 0));
          timeout = timeout < 0 ? due : std::min(timeout, due);
        }
      }
      if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) return;
      if (watched[0].revents != 0) return;
      // The open links, in the order watched holds them; a link accepted now is watched from the next turn.
      std::size_t index = 2;
      for (Link& link : links) {
        if (!link.open) continue;
        const short fromClient = watched[index++].revents;
        const short fromServer = watched[index++].revents;
        if (fromClient & (POLLIN | POLLHUP | POLLERR)) {
          const ssize_t read = ::read(link.client, buffer.data(), buffer.size());
          if (read <= 0 || !WriteAll(link.server, std::string(buffer.data(), static_cast<std::size_t>(read)))) {
            link.Close();
            continue;
          }
        }
        if (fromServer & (POLLIN | POLLHUP | POLLERR)) {
          const ssize_t read = ::read(link.server, buffer.data(), buffer.size());
          if (read <= 0) {
            link.Close();
            continue;
          }
          link.toClient.push_back({Clock::now() + std::chrono::milliseconds(delay_.load()),
                                   std::string(buffer.data(), static_cast<std::size_t>(read))});
        }
      }
      if (watched[1].revents & POLLIN) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = client >= 0 ? ConnectToServer() : -1;
        if (server >= 0) {
          links.push_back({client, server, {}, true});
        } else if (client >= 0) {
          ::close(client);
        }
      }
      const Clock::time_point sent = Clock::now();
      for (Link& link : links) {
        while (link.open && !link.toClient.empty() && link.toClient.front().due <= sent) {
          if (!WriteAll(link.client, link.toClient.front().bytes)) link.Close();
          if (link.open) link.toClient.pop_front();
        }
      }
    }
  }

  std::string server_;  // the server's socket
  std::string display_;
  std::string socket_;
  std::string lock_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<long> delay_{0};
  std::vector<Link> links_;
  std::thread thread_;
};

}  // namespace testing_support
