#include "service/http/HttpTransfer.h"

#include "platform/SteadyClock.h"
#include "platform/StopSignal.h"
#include "service/http/AnswerBody.h"
#include "service/http/CookieStore.h"
#include "service/http/ServiceEnvironment.h"
#include "service/http/SessionTexts.h"
#include "service/http/SessionTimeouts.h"

#include <chrono>
#include <optional>

namespace jubo {
namespace {

// How often a running transfer looks at its time limits (a stop request wakes it at once).
constexpr int kPollSliceMs = 50;
constexpr const char* kUserAgent = "Jubo Alert";
constexpr long kReceiveBufferBytes = 64 * 1024;
// Loopback never goes through a proxy, whatever the environment says.
constexpr const char* kLoopback = "localhost,127.0.0.0/8,::1";

struct BodyTarget {
  CURL* easy;
  CAnswerBody body;
};

// The proxy exceptions that the environment named at start-up, with loopback added.
std::string NoProxyList(const std::string& fromEnvironment) {
  if (fromEnvironment.empty()) return kLoopback;
  return fromEnvironment == "*" ? fromEnvironment : fromEnvironment + "," + kLoopback;
}

// The options that differ from one request to the next; the fixed ones are set once per
// handle by PrepareHandle.
bool Configure(CURL* easy, const TransferRequest& request, BodyTarget& target, const SessionTimeouts& timeouts,
               const std::string& proxy, const std::string& noProxy) {
  bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headers) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count())) == CURLE_OK;
  // The proxy is always set, an empty one meaning none: libcurl would otherwise read the
  // environment itself, on this thread, at every transfer.
  ok = ok && curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &target) == CURLE_OK;
  if (request.body) {
    ok = ok && curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                static_cast<curl_off_t>(request.body->size())) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data()) == CURLE_OK;
  } else {
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  }
  // A POST always goes out on a new connection: libcurl silently sends a request again
  // when a reused connection turns out dead, and a POST must never go out twice.
  ok = ok && curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, request.body ? 1L : 0L) == CURLE_OK;
  return ok;
}

// Bytes moved so far in either direction, headers included.
curl_off_t BytesMoved(CURL* easy) {
  curl_off_t down = 0;
  curl_off_t up = 0;
  long headers = 0;
  curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
  curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &up);
  curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headers);
  return down + up + headers;
}

}  // namespace

std::size_t WriteAnswerBytes(char* data, std::size_t size, std::size_t count, void* target) noexcept {
  // libcurl is C: nothing may be thrown through it. A failure here (the body's memory) ends
  // the transfer as a transport failure, as any count short of the full one does.
  try {
    auto* state = static_cast<BodyTarget*>(target);
    const std::size_t bytes = size * count;
    if (!state->body.Begun()) {
      curl_off_t length = -1;
      if (curl_easy_getinfo(state->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) length = -1;
      state->body.Begin(length);
    }
    // Anything short of the full count ends the transfer: the rest lies beyond the cut.
    return state->body.Append(data, bytes) ? bytes : 0;
  } catch (...) {
    return 0;
  }
}

std::unique_ptr<TransferHandles> OpenTransferHandles(Cookies cookies) {
  if (!CurlReady()) throw kClientOpenFailedText;
  auto handles = std::make_unique<TransferHandles>();
  handles->easy.reset(curl_easy_init());
  if (!handles->easy || !PrepareHandle(handles->easy.get(), cookies)) throw kClientOpenFailedText;
  handles->multi.reset(curl_multi_init());
  if (!handles->multi) throw kConnectFailedText;
  return handles;
}

CurlSlist HeaderList(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (!longer) {
      curl_slist_free_all(list);
      throw kRequestFailedText;
    }
    list = longer;
  }
  return CurlSlist(list);
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool PrepareHandle(CURL* easy, Cookies cookies) {
  bool ok = curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
  if (cookies == Cookies::ServiceStore) {
    ok = ok && curl_easy_setopt(easy, CURLOPT_SHARE, CookieShare()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "") == CURLE_OK;  // the cookie engine, on the shared store
  }
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // A name look-up that outlives a time-out or a stop is left to end by itself: without this,
  // libcurl waits for the resolver thread inside curl_multi_perform, for as long as
  // getaddrinfo takes.
  ok = ok && curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteAnswerBytes) == CURLE_OK;
  // A page of the service (a home page is about 60 KiB) in one or two reads from the socket
  // instead of four or more: each read is a poll and a receive.
  ok = ok && curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes) == CURLE_OK;
  return ok;
}

TransferResult Transfer(CURLM* multi, CURL* easy, const TransferRequest& request) {
  BodyTarget target{easy, {}};
  const SessionTimeouts timeouts = GetSessionTimeouts();
  const ServiceEnvironment environment = GetServiceEnvironment();
  const std::string noProxy = NoProxyList(environment.noProxy);
  if (!Configure(easy, request, target, timeouts, environment.proxy, noProxy)) throw kRequestFailedText;
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) throw kRequestFailedText;

  // A stop request ends the poll at once instead of at the end of its slice.
  std::optional<platform::StopSignal::Waker> waker;
  if (platform::StopSignal* stop = platform::CurrentStopSignal()) {
    waker.emplace(*stop, [multi] { curl_multi_wakeup(multi); });
  }

  TransferResult result;
  const platform::SteadyTime begin = platform::SteadyNow();
  platform::SteadyTime lastMove = begin;
  platform::SteadyTime windowStart = begin;
  curl_off_t moved = 0;
  curl_off_t movedAtWindowStart = 0;
  bool gaveUp = false;
  int running = 1;
  while (curl_multi_perform(multi, &running) == CURLM_OK && running > 0) {
    if (platform::StopRequested()) {
      result.stopped = true;
      break;
    }
    const platform::SteadyTime now = platform::SteadyNow();
    if (const curl_off_t total = BytesMoved(easy); total != moved) {
      moved = total;
      lastMove = now;
    }
    // Each limit is a transport failure: nothing moved for the idle time; less than the low
    // speed on average over a whole window (a server that trickles bytes would otherwise hold
    // the worker for days); the whole transfer longer than its deadline.
    if (now - lastMove >= timeouts.idle || now - begin >= timeouts.deadline) {
      gaveUp = true;
      break;
    }
    if (timeouts.lowSpeedBytesPerSecond > 0 && now - windowStart >= timeouts.lowSpeedWindow) {
      const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(now - windowStart).count();
      if (static_cast<double>(moved - movedAtWindowStart) < timeouts.lowSpeedBytesPerSecond * seconds) {
        gaveUp = true;
        break;
      }
      windowStart = now;
      movedAtWindowStart = moved;
    }
    curl_multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr);
  }
  waker.reset();

  CURLcode code = CURLE_RECV_ERROR;
  bool done = false;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
      code = message->data.result;
      done = true;
    }
  }
  long requestBytes = 0;
  curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
  result.requestSent = requestBytes > 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  char* location = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) result.redirectUrl = location;
  curl_multi_remove_handle(multi, easy);

  result.answered = done && !gaveUp && !result.stopped &&
                    (code == CURLE_OK || (code == CURLE_WRITE_ERROR && target.body.Cut()));
  if (result.answered) result.body = target.body.TakeStream();
  return result;
}

}  // namespace jubo
