#pragma once
// A small HTTP/1.1 server on 127.0.0.1: one thread accepts, one thread per connection runs
// the handler. It speaks on raw sockets so that a handler can misbehave as a real server
// may (drop the connection, announce a wrong length, stall), which a finished HTTP
// library does not allow.
#include "platform/Event.h"
#include "tools/standin/Connection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace standin {

class HttpServer {
 public:
  using Handler = std::function<void(Connection& connection)>;

  explicit HttpServer(Handler handler);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  // Listens on 127.0.0.1 and the port (0: a free one); the port in use. Throws
  // std::runtime_error when it cannot. A stopped server may start again.
  std::uint16_t Start(std::uint16_t port);
  // Closes the listening socket and every connection, and joins their threads.
  void Stop();
  std::uint16_t Port() const noexcept { return port_; }

  // Waits for the duration; true, at once, when the server is stopping.
  bool Pause(std::chrono::milliseconds duration);

 private:
  struct Peer {
    int socket = -1;
    std::thread thread;
    bool finished = false;
  };

  void Accept();
  void Serve(Peer& peer);
  void ReapFinished();

  Handler handler_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::thread acceptor_;

  platform::TEvent stopping_;  // set by Stop, reset by Start

  std::mutex peersMutex_;
  std::list<std::unique_ptr<Peer>> peers_;
};

}  // namespace standin
