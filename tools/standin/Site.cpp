/*
 * Serves each connection as a loop of requests: it reads the head, takes any scripted fault for
 * the path, reads the body, logs the request, then renders and answers unless the fault drops or
 * stalls the connection. Pages come from the site's own table first, then from the registry,
 * behind a session check against the model. Two locks split the state: mutex_ guards the log,
 * faults, pages and line end, modelMutex_ guards the model while a page renders, and Render
 * releases the first before taking the second.
 */
#include "tools/standin/Site.h"

#include "tools/standin/CommonPages.h"
#include "tools/standin/TextCodec.h"

#include <stdexcept>

namespace standin {
namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    // A status not listed still gets a reason phrase, so the status line keeps its three parts.
    default: return "Status";
  }
}

bool HasHeader(const Reply& reply, const std::string& name) {
  for (const auto& header : reply.headers) {
    // Names compare in exact case, so a reply header written "content-type" would not stop the
    // default Content-Type line.
    if (header.first == name) return true;
  }
  return false;
}

}  // namespace

// The server calls Serve with each connection it accepts.
Site::Site() : server_([this](Connection& connection) { Serve(connection); }) {}

Site::~Site() { Stop(); }

std::uint16_t Site::Start(std::uint16_t port) { return server_.Start(port); }

void Site::Stop() { server_.Stop(); }

void Site::AddPage(const std::string& path, PageHandler handler, Access access) {
  std::lock_guard lock(mutex_);
  pages_[path] = PageEntry{std::move(handler), access};
}

void Site::SetFault(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[path] = std::move(fault);
}

void Site::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::vector<Request> Site::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void Site::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

bool Site::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate is checked under the lock before any wait, so requests already logged count at
  // once.
  return logged_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void Site::SetLineEnd(LineEnd lineEnd) {
  std::lock_guard lock(mutex_);
  lineEnd_ = lineEnd;
}

void Site::Log(const Request& request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  // Notifying after the lock is released lets woken waiters take it without blocking again.
  logged_.notify_all();
}

bool Site::TakeFault(const std::string& path, Fault& fault) {
  std::lock_guard lock(mutex_);
  const auto found = faults_.find(path);
  if (found == faults_.end()) return false;
  Fault& scripted = found->second;
  // skip lets the first requests pass and times counts the faulted ones: with skip 1 and times 2
  // the first request is normal, the next two are faulted, then the fault is removed; times of 0
  // or less keeps it in place.
  if (scripted.skip > 0) {
    --scripted.skip;
    return false;
  }
  fault = scripted;
  if (scripted.times > 0 && --scripted.times == 0) faults_.erase(found);
  return true;
}

void Site::Serve(Connection& connection) {
  // Numbers connections from 1 in order of arrival, shared across connection threads through the
  // atomic counter.
  const std::size_t number = ++connections_;
  for (;;) {
    Request request;
    if (!connection.ReadHead(request)) return;
    request.connection = number;
    Fault fault;
    // The fault is taken before the body is read so a drop-before-body fault can cut the request
    // short; when none applies, fault stays default-constructed.
    TakeFault(request.path, fault);
    if (fault.transport == Fault::Transport::DropBeforeBody) {
      // Logged with bodyRead still false, which is how the log marks a request dropped before its
      // body.
      Log(request);
      connection.Drop();
      return;
    }
    if (!connection.ReadBody(request)) return;
    Log(request);
    if (fault.transport == Fault::Transport::DropAfterBody) {
      connection.Drop();
      return;
    }
    const bool paced = fault.transport == Fault::Transport::Stall || fault.transport == Fault::Transport::Trickle;
    // Stall and Trickle use the delay as their own pacing, so only the other faults wait here; a
    // true result from Pause ends the connection.
    if (!paced && fault.delay.count() > 0 && server_.Pause(fault.delay)) return;
    const bool close = request.Header("Connection") == "close";
    // A false answer ends the loop; otherwise the connection stays open for the next request.
    if (!Answer(connection, Render(request, fault), fault, close)) return;
  }
}

Reply Site::Render(const Request& request, const Fault& fault) {
  if (fault.page) return Reply::Page(*fault.page, fault.pageStatus);
  PageEntry entry;
  {
    std::lock_guard lock(mutex_);
    // The site's own pages win over registered pages of the same path.
    if (const auto found = pages_.find(request.path); found != pages_.end()) entry = found->second;
  }
  if (!entry.handler) {
    if (const PageEntry* registered = FindRegisteredPage(request.path)) entry = *registered;
  }
  std::lock_guard lock(modelMutex_);
  // An unknown path keeps the default Member access, so a request without a session sees the login
  // page rather than the 404 page.
  if (entry.access == Access::Member && !model_.sessions.contains(request.Cookie("BF_SESSION"))) {
    return Reply::Page(LoginPageText());
  }
  if (!entry.handler) return Reply::Page(NotFoundPageText(), 404);
  return entry.handler(model_, request);
}

std::string Site::Encode(const Reply& reply) {
  if (reply.raw) return reply.text;
  LineEnd lineEnd;
  {
    std::lock_guard lock(mutex_);
    lineEnd = lineEnd_;
  }
  std::string text;
  text.reserve(reply.text.size() + reply.text.size() / 16);
  for (const char c : reply.text) {
    // With CrLf each "\n" gains a "\r" before it; the text is then converted to EUC-JP as a whole.
    if (c == '\n' && lineEnd == LineEnd::CrLf) text += '\r';
    text += c;
  }
  std::string bytes;
  if (!Utf8ToEucJp(text, bytes)) throw std::runtime_error("page text has no EUC-JP form");
  return bytes;
}

bool Site::Answer(Connection& connection, const Reply& reply, const Fault& fault, bool close) {
  const std::string body = Encode(reply);
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  if (!HasHeader(reply, "Content-Type")) head += "Content-Type: text/html; charset=EUC-JP\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  const bool noLength = fault.transport == Fault::Transport::NoContentLength;
  // A body whose length is not what it announces, or that has none, ends with the connection.
  close = close || noLength || fault.contentLength.has_value();
  if (!noLength) {
    // A scripted contentLength is announced in place of the real size.
    head += "Content-Length: " + std::to_string(fault.contentLength ? *fault.contentLength : body.size()) + "\r\n";
  }
  if (close) head += "Connection: close\r\n";
  head += "\r\n";

  if (fault.transport == Fault::Transport::Trickle) {
    if (!connection.Write(head)) return false;
    const auto interval = fault.delay.count() > 0 ? fault.delay : std::chrono::milliseconds(10);
    // Trickle sends the body two bytes per interval, 10 ms unless a delay is set: a 9-byte body
    // goes out in five writes.
    for (std::size_t at = 0; at < body.size(); at += 2) {
      if (server_.Pause(interval) || !connection.Write(std::string_view(body).substr(at, 2))) return false;
    }
    // False when the connection must close, so Serve stops reading from it.
    return !close;
  }
  if (fault.transport == Fault::Transport::Stall) {
    // Stall sends the head and half the body, waits the delay or a day, then drops; the write
    // result is not checked since the connection ends either way.
    connection.Write(head + body.substr(0, body.size() / 2));
    server_.Pause(fault.delay.count() > 0 ? fault.delay : std::chrono::hours(24));
    connection.Drop();
    return false;
  }
  return connection.Write(head + body) && !close;
}

}  // namespace standin
