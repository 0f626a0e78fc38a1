#include "service/http/Session.h"

#include "platform/Sleeper.h"
#include "platform/StopSignal.h"
#include "service/commands/Exceptions.h"
#include "service/http/CurlHandles.h"
#include "service/http/HttpTransfer.h"
#include "service/http/MultipartBoundary.h"
#include "service/http/ParsedUrl.h"
#include "service/http/ProxyRefusal.h"
#include "service/http/ServiceEnvironment.h"
#include "service/http/ServiceHost.h"
#include "service/http/SessionTexts.h"

#include <chrono>
#include <stdexcept>

namespace jubo {

namespace {

constexpr int kMaxSends = 5;
constexpr std::chrono::milliseconds kSendPause{500};
constexpr int kMaxRedirects = 5;

// The fixed request headers; libcurl adds the user agent, the host and the cookies.
// "Expect:" keeps libcurl from holding a large body back for a 100-continue.
CurlSlist GetHeaders() {
  return HeaderList({"Accept: text/*", "Accept-Language: ja", "Pragma: no-cache", "Cache-Control: no-cache", "Expect:"});
}

CurlSlist FormHeaders() {
  return HeaderList({"Accept: text/*", "Accept-Language: ja", "Content-Type: application/x-www-form-urlencoded",
                     "Pragma: no-cache", "Cache-Control: no-cache", "Expect:"});
}

CurlSlist MultipartHeaders() {
  return HeaderList({"Accept: text/xml, application/xml, application/xhtml+xml, text/html, text/plain",
                     "Accept-Language: ja", std::string("Content-Type: multipart/form-data; boundary=") + kMultipartBoundary,
                     "Pragma: no-cache", "Cache-Control: no-cache", "Expect:"});
}

// The address of a path on the service's host; the request-creation text when it is not one.
std::string ServiceUrl(const ServiceHost& host, const std::string& path) {
  if (path.empty() || path.front() != '/') throw kRequestFailedText;
  const std::string url = ServiceSite(host) + path;
  const CurlUrl parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) throw kRequestFailedText;
  return url;
}

// Redirects are followed only to the service's own site: its scheme (http), host and port.
bool IsFollowable(const std::string& target, const ServiceHost& host) {
  ParsedUrl parsed;
  return ParseUrl(target, parsed) && SameSite(parsed.site, {"http", host.name, host.port});
}

// The handles of the last session that ended on this thread. The thread's next session takes
// them over with the connection they keep open, so the check after a check reads its page on
// the same connection (POSTs still go out on a fresh one). No thread's handles reach another.
thread_local std::unique_ptr<TransferHandles> idleHandles;

}  // namespace

CSession::CSession() { Open(); }

CSession::~CSession() { Close(); }

void CSession::Open() {
  Close();
  handles_ = idleHandles ? std::move(idleHandles) : OpenTransferHandles(Cookies::ServiceStore);
}

void CSession::Close() {
  if (handles_) idleHandles = std::move(handles_);
}

void CSession::EnsureOpen() {
  if (!handles_) Open();
}

std::unique_ptr<CLineStream> CSession::Get(const std::string& path) { return Send(Kind::Get, path, nullptr); }

std::unique_ptr<CLineStream> CSession::Post(const std::string& path, const std::string& formBody) {
  const std::vector<char> body(formBody.begin(), formBody.end());
  return Send(Kind::Form, path, &body);
}

std::unique_ptr<CLineStream> CSession::PostMultipart(const std::string& path, const MultipartBody& body) {
  return Send(Kind::Multipart, path, &body);
}

std::unique_ptr<CLineStream> CSession::Send(Kind kind, const std::string& path, const std::vector<char>* body) {
  EnsureOpen();
  const ServiceHost host = GetServiceHost();
  const std::string url = ServiceUrl(host, path);
  if (kind != Kind::Get && body->empty()) throw std::invalid_argument("CSession: empty request body");
  const CurlSlist getHeaders = GetHeaders();
  const CurlSlist postHeaders = kind == Kind::Form ? FormHeaders() : kind == Kind::Multipart ? MultipartHeaders() : nullptr;

  for (int send = 1; send <= kMaxSends; ++send) {
    if (platform::StopRequested()) return nullptr;
    TransferRequest request{url, kind == Kind::Get ? getHeaders.get() : postHeaders.get(), body};
    TransferResult result = Transfer(handles_->multi.get(), handles_->easy.get(), request);
    bool requestSent = result.requestSent;
    for (int hop = 0; hop < kMaxRedirects && result.answered && IsRedirect(result.status) &&
                      IsFollowable(result.redirectUrl, host);
         ++hop) {
      // 307 and 308 ask for the same request at the new address; the others for a GET.
      if (result.status != 307 && result.status != 308) request = {result.redirectUrl, getHeaders.get(), nullptr};
      else request.url = result.redirectUrl;
      result = Transfer(handles_->multi.get(), handles_->easy.get(), request);
      requestSent = true;
    }
    // The proxy's own page, not the service's: the request never reached the service.
    if (result.answered) {
      if (const std::string proxy = GetServiceEnvironment().proxy; IsProxyRefusal(result.status, proxy)) {
        throw ProxyRefusedText(proxy, host, result.status);
      }
    }
    if (result.answered) return std::move(result.body);
    if (result.stopped) return nullptr;
    // A POST that may have reached the service is not sent again: a repeat could post a
    // message or a diary entry twice. Only one that never went out is tried again.
    if (kind != Kind::Get && requestSent) throw CUnconfirmedPostException();
    platform::Sleep(kSendPause);
  }
  return nullptr;
}

}  // namespace jubo
