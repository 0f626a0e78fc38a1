/*
 * Runs a real tinyproxy child process on a loopback port for the tests, and kills it when the
 * object goes. The constructor makes up to kTries attempts. Each attempt takes a port from
 * FreePort, and Start writes a configuration for that port, spawns the proxy and polls the port
 * with Accepts. A failed attempt ends in Stop, so no half-started child is left behind. pid_ above
 * 0 is what Ready reports, and port_ is set only once a connection has succeeded.
 */
#include "tests/service/http/TinyProxy.h"

#include "tests/FileText.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

using namespace std::chrono_literals;

constexpr const char* kProgram = "/usr/bin/tinyproxy";
constexpr int kTries = 5;        // a free port may be taken before the proxy binds it
constexpr auto kPatience = 60s;  // for the proxy to listen, on a loaded machine too

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port that nothing listens on at this moment; 0 when none could be had.
std::uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  // Binding to port 0 makes the kernel pick a port, and getsockname reads it back. The socket
  // closes before returning, so another process may take the port before the proxy binds it.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// A successful connect is the only sign used that the proxy has begun listening.
bool Accepts(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const sockaddr_in address = Loopback(port);
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

TinyProxy::TinyProxy(const std::filesystem::path& folder) : folder_(folder) {
  // The loop stops at the first attempt that leaves pid_ set. An attempt whose FreePort gave 0
  // still uses up one of the tries.
  for (int attempt = 0; attempt < kTries && !Ready(); ++attempt) {
    if (const std::uint16_t port = FreePort(); port != 0 && !Start(port)) Stop();
  }
}

TinyProxy::~TinyProxy() { Stop(); }

std::string TinyProxy::Log() const { return testing_support::FileText(folder_ / "tinyproxy.log"); }

bool TinyProxy::Start(std::uint16_t port) {
  const std::filesystem::path configuration = folder_ / "tinyproxy.conf";
  {
    // The inner scope closes the stream, so the file is complete on disk before the proxy reads
    // it.
    std::ofstream file(configuration, std::ios::trunc);
    file << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nLogLevel Info\n"
         << "BasicAuth jubo proxy-password\n";
  }
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  const std::string log = (folder_ / "tinyproxy.log").string();
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::string program = kProgram, foreground = "-d", option = "-c", file = configuration.string();
  char* arguments[] = {program.data(), foreground.data(), option.data(), file.data(), nullptr};
  const bool spawned = ::posix_spawn(&pid_, kProgram, &actions, nullptr, arguments, environ) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  if (!spawned) {
    pid_ = -1;
    return false;
  }
  // Until it listens, or ends (its port taken meanwhile).
  for (const auto end = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < end;) {
    if (Accepts(port)) {
      port_ = port;
      return true;
    }
    // waitpid with WNOHANG returns pid_ only when the child has ended, and that call also reaps
    // it. Clearing pid_ keeps Stop from signalling a pid that may be reused.
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  // On time-out pid_ stays set, so the constructor's Stop kills the still-running child before the
  // next attempt.
  return false;
}

void TinyProxy::Stop() {
  // The guard makes Stop a no-op after a failed spawn or a second call. The blocking waitpid reaps
  // the killed child.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace testsupport
