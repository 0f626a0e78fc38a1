#pragma once
// One accepted connection of the stand-in, used on that connection's own thread.
#include "tools/standin/Request.h"

#include <string>
#include <string_view>

namespace standin {

class Connection {
 public:
  explicit Connection(int socket) : socket_(socket) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The next request's line and headers; false when the peer closed or sent something
  // that is not an HTTP request.
  bool ReadHead(Request& request);
  // The body that the head's Content-Length announces; false when the peer closed first.
  bool ReadBody(Request& request);
  bool Write(std::string_view bytes);
  // Ends the connection with a reset once the handler returns; nothing more is sent.
  void Drop();

 private:
  bool Receive();

  int socket_;
  std::string pending_;  // bytes read beyond what has been handed out
};

}  // namespace standin
