#include "service/http/ProxyRefusal.h"

#include "common/NeverDestroyed.h"
#include "service/http/CurlHandles.h"

#include <mutex>
#include <set>

namespace jubo {
namespace {

// The texts made so far, one per proxy: there are as many as proxies were set.
struct RefusalTexts {
  std::mutex mutex;
  std::set<std::string> texts;
};

// "host:port" of a proxy as libcurl takes it ("host", "host:port", with or without a scheme
// and credentials); empty when it cannot be read.
std::string ProxyHost(const std::string& proxy) {
  const CurlUrl url(curl_url());
  // libcurl takes a proxy without a scheme as an http one.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, proxy.c_str(), CURLU_DEFAULT_SCHEME) != CURLUE_OK) return {};
  std::string host = CurlUrlPart(url.get(), CURLUPART_HOST);
  const std::string port = CurlUrlPart(url.get(), CURLUPART_PORT);
  if (!host.empty() && !port.empty()) host += ":" + port;
  return host;
}

}  // namespace

bool IsProxyRefusal(long status, const std::string& proxy) {
  return status == kProxyAuthenticationRequired || (status == kUnauthorized && !proxy.empty());
}

const char* ProxyRefusedText(const std::string& proxy, const ServiceHost& service, long status) {
  std::string host = proxy.empty() ? service.name + ":" + std::to_string(service.port) : ProxyHost(proxy);
  if (host.empty()) host = "(?)";
  const char* const reason =
      status == kUnauthorized ? "401 Unauthorized" : "407 Proxy Authentication Required";
  const std::string text = "プロキシ " + host + " が要求を拒否しました (" + reason + ")";
  RefusalTexts& made = NeverDestroyed<RefusalTexts>();
  const std::lock_guard lock(made.mutex);
  return made.texts.insert(text).first->c_str();
}

}  // namespace jubo
