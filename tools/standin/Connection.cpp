/*
 * Reads HTTP requests from one socket into the pending_ buffer: ReadHead parses the request line,
 * headers and Content-Length, then ReadBody takes exactly that many bytes. Bytes past one request
 * stay in pending_ for the next ReadHead. Write sends a whole reply, and Drop arranges a reset on
 * close.
 */
#include "tools/standin/Connection.h"

#include <cerrno>
#include <cstdlib>
#include <strings.h>
#include <sys/socket.h>

namespace standin {
namespace {

// 65536 bytes of head and 64 MiB (67108864 bytes) of body at most.
constexpr std::size_t kMaxHead = 65536;
constexpr std::size_t kMaxBody = 64u << 20;

}  // namespace

// Appends one chunk of up to 16 KiB. It returns false on end of stream or any error other than
// EINTR.
bool Connection::Receive() {
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    if (got > 0) {
      pending_.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

bool Connection::ReadHead(Request& request) {
  std::size_t end;
  while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
    // The limit is checked before each receive, so a head may exceed it by up to one chunk before
    // it is refused.
    if (pending_.size() > kMaxHead || !Receive()) return false;
  }
  const std::string head = pending_.substr(0, end);
  // Removes the head and its blank line (4 bytes), leaving pending_ at the first body byte.
  pending_.erase(0, end + 4);

  request = Request{};
  std::size_t lineEnd = head.find("\r\n");
  const std::string line = head.substr(0, lineEnd);
  const auto firstSpace = line.find(' ');
  const auto secondSpace = line.find(' ', firstSpace + 1);
  // The request line needs two spaces. Whatever follows the second one is ignored.
  if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
  request.method = line.substr(0, firstSpace);
  request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const auto question = request.target.find('?');
  request.path = request.target.substr(0, question);
  if (question != std::string::npos) request.query = request.target.substr(question + 1);

  // Every later line must contain a colon. Spaces after the colon are skipped, while trailing ones
  // stay in the value.
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string header = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const auto colon = header.find(':');
    if (colon == std::string::npos) return false;
    std::size_t valueStart = colon + 1;
    while (valueStart < header.size() && header[valueStart] == ' ') ++valueStart;
    request.headers.emplace_back(header.substr(0, colon), header.substr(valueStart));
  }
  if (request.HasHeader("Transfer-Encoding")) return false;  // no client of the service sends one
  const std::string length = request.Header("Content-Length");
  if (!length.empty()) {
    char* rest = nullptr;
    const unsigned long long value = std::strtoull(length.c_str(), &rest, 10);
    // The whole value must be digits: "12abc" is refused, and so is any value above 64 MiB.
    if (*rest != '\0' || value > kMaxBody) return false;
    request.contentLength = static_cast<std::size_t>(value);
  }
  return true;
}

bool Connection::ReadBody(Request& request) {
  // Waits until the full declared body is buffered. Extra bytes are kept for the next request.
  while (pending_.size() < request.contentLength) {
    if (!Receive()) return false;
  }
  request.body = pending_.substr(0, request.contentLength);
  pending_.erase(0, request.contentLength);
  request.bodyRead = true;
  return true;
}

bool Connection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. Partial sends loop until every byte
    // has gone.
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void Connection::Drop() {
  // SO_LINGER on with a zero timeout makes the later close discard unsent data and send a reset.
  // Drop does not close the socket itself.
  const linger reset{1, 0};
  ::setsockopt(socket_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

}  // namespace standin
