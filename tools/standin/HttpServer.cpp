/*
 * Runs a small HTTP server on 127.0.0.1. Start binds the listener, opens a wake pipe and starts an
 * acceptor thread, which polls both the listener and the pipe's read end. Each accepted socket
 * becomes a Peer in peers_, with its own thread that wraps the socket in a Connection and runs the
 * handler. Stop sets stopping_ and writes a byte to the pipe so poll returns. It then joins the
 * acceptor, shuts down the remaining peer sockets and joins their threads. peersMutex_ guards each
 * Peer's socket and finished flag, and ReapFinished joins and drops finished peers whenever a new
 * connection arrives.
 */
#include "tools/standin/HttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {
namespace {

// The message reads errno when Fail runs, so every caller must leave errno as the failing call set
// it.
[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string("stand-in: ") + what + ": " + std::strerror(errno)); }

}  // namespace

HttpServer::HttpServer(Handler handler) : handler_(std::move(handler)) {}

HttpServer::~HttpServer() { Stop(); }

std::uint16_t HttpServer::Start(std::uint16_t port) {
  // A running server is not bound again; the call just returns the port it already uses.
  if (listener_ >= 0) return port_;
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) Fail("socket");
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // With port 0 the kernel picks a free port, and getsockname below reads it back into address.
  socklen_t size = sizeof address;
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // close may overwrite errno, so the value from the failing bind, listen or getsockname is
    // saved and restored for Fail.
    const int error = errno;
    ::close(listener);
    errno = error;
    Fail("cannot listen on 127.0.0.1");
  }
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    ::close(listener);
    Fail("pipe");
  }
  // Resetting the event lets Pause wait again on a server that was stopped and then restarted.
  stopping_.Reset();
  listener_ = listener;
  port_ = ntohs(address.sin_port);
  // The acceptor starts last because Accept reads listener_ and wake_, which must already be set.
  acceptor_ = std::thread([this] { Accept(); });
  return port_;
}

void HttpServer::Stop() {
  if (listener_ < 0) return;
  stopping_.Set();
  const char wake = 1;
  // The write is retried on EINTR because without the byte the acceptor stays blocked in poll and
  // the join below never returns.
  while (::write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
  }
  acceptor_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  listener_ = wake_[0] = wake_[1] = -1;

  // The list is moved out under the lock and joined outside it, because each Serve takes
  // peersMutex_ before it ends; joining while holding the lock would deadlock.
  std::list<std::unique_ptr<Peer>> peers;
  {
    std::lock_guard lock(peersMutex_);
    for (const auto& peer : peers_) {
      // shutdown wakes a handler blocked on the socket, and Serve closes the descriptor itself;
      // peers that already finished are marked with -1 and skipped.
      if (peer->socket >= 0) ::shutdown(peer->socket, SHUT_RDWR);
    }
    peers.swap(peers_);
  }
  for (const auto& peer : peers) peer->thread.join();
}

bool HttpServer::Pause(std::chrono::milliseconds duration) {
  return stopping_.WaitFor(duration);
}

void HttpServer::Accept() {
  for (;;) {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake pipe takes precedence, so a connection that arrives while stopping is not accepted.
    if (watched[1].revents != 0) return;
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    ReapFinished();
    std::lock_guard lock(peersMutex_);
    auto peer = std::make_unique<Peer>();
    peer->socket = socket;
    // The thread starts while the lock is held, and Serve's first step waits for that lock, so the
    // Peer is in the list before Serve reads it. The reference stays valid because Peer is freed
    // only after its thread is joined.
    Peer& running = *peer;
    peers_.push_back(std::move(peer));
    running.thread = std::thread([this, &running] { Serve(running); });
  }
}

void HttpServer::Serve(Peer& peer) {
  int socket;
  {
    std::lock_guard lock(peersMutex_);
    socket = peer.socket;
  }
  try {
    Connection connection(socket);
    handler_(connection);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "stand-in: %s\n", error.what());
  }
  // The socket is closed and marked -1 under the lock, so Stop never calls shutdown on a
  // descriptor that is already closed.
  std::lock_guard lock(peersMutex_);
  ::close(peer.socket);
  peer.socket = -1;
  peer.finished = true;
}

void HttpServer::ReapFinished() {
  std::list<std::unique_ptr<Peer>> finished;
  {
    std::lock_guard lock(peersMutex_);
    for (auto it = peers_.begin(); it != peers_.end();) {
      if ((*it)->finished) {
        finished.push_back(std::move(*it));
        it = peers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Each finished thread has already left its locked section, so joining it outside the lock
  // returns promptly.
  for (const auto& peer : finished) peer->thread.join();
}

}  // namespace standin
