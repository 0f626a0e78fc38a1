#pragma once
// A scripted misbehaviour of one path: what the stand-in does in place of a plain answer.
// A fault lets `skip` requests of its path through and then applies to the next `times`
// of them (times < 0: to every one).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

struct Fault {
  enum class Transport {
    Normal,
    DropBeforeBody,   // reset the connection once the request head is read
    DropAfterBody,    // read the whole request, then reset the connection without answering
    NoContentLength,  // answer without Content-Length, ended by closing the connection
    Stall,            // send the head and half the body, then nothing until `delay` ends or the site stops
    Trickle,          // send the head, then the body two bytes at a time, `delay` apart (10 ms when zero)
  };

  Transport transport = Transport::Normal;
  // Wait before answering (for Stall, how long to hold, zero: until the site stops; for
  // Trickle, the pause between two pieces).
  std::chrono::milliseconds delay{0};
  // UTF-8 page text served in place of the page (the login check is skipped).
  std::optional<std::string> page;
  int pageStatus = 200;
  // Content-Length announced in place of the body's size; the whole body goes out, then
  // the connection closes.
  std::optional<std::uint64_t> contentLength;
  int skip = 0;
  int times = 1;

  static Fault Drop(Transport transport) {
    Fault fault;
    fault.transport = transport;
    return fault;
  }
  static Fault Trickle(std::chrono::milliseconds interval) {
    Fault fault;
    fault.transport = Transport::Trickle;
    fault.delay = interval;
    return fault;
  }
  static Fault Delay(std::chrono::milliseconds delay) {
    Fault fault;
    fault.delay = delay;
    return fault;
  }
  static Fault Serve(std::string text, int status = 200) {
    Fault fault;
    fault.page = std::move(text);
    fault.pageStatus = status;
    return fault;
  }
  static Fault WrongLength(std::uint64_t announced) {
    Fault fault;
    fault.contentLength = announced;
    return fault;
  }
  static Fault EmptyBody() { return Serve(std::string()); }
  static Fault ErrorPage();
  static Fault LoginPage();
};

}  // namespace standin
