/*
 * Reads the service host and proxy variables from the process environment into a process-wide
 * setting that sessions read back through GetServiceEnvironment. StartServiceClient sets up
 * libcurl, then the cookie share only when that worked, and takes the environment in either case.
 */
#include "service/http/ServiceEnvironment.h"

#include "common/NeverDestroyed.h"
#include "common/SharedSetting.h"
#include "service/http/CookieStore.h"
#include "service/http/CurlHandles.h"

#include <cstdlib>

namespace jubo {
namespace {

// Never destroyed: a worker left running at exit may still open a session.
struct Store : SharedSetting<ServiceEnvironment> {};

}  // namespace

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and one set to the empty string both give "", so callers cannot tell them
  // apart.
  return value ? value : "";
}

std::optional<ServiceHost> EnvironmentHost(const char* name) {
  const std::string text = EnvironmentVariable(name);
  ServiceHost host;
  // An empty or malformed value gives no host instead of failing, so the stored setting applies.
  if (text.empty() || !ParseServiceHost(text, host)) return std::nullopt;
  return host;
}

ServiceEnvironment ReadServiceEnvironment() {
  ServiceEnvironment environment;
  environment.host = EnvironmentHost("JUBO_SERVICE_HOST");
  environment.proxy = EnvironmentVariable("http_proxy");
  // Each fallback is read only while the proxy is still empty; an upper-case HTTP_PROXY is never
  // read.
  if (environment.proxy.empty()) environment.proxy = EnvironmentVariable("all_proxy");
  if (environment.proxy.empty()) environment.proxy = EnvironmentVariable("ALL_PROXY");
  environment.noProxy = EnvironmentVariable("no_proxy");
  if (environment.noProxy.empty()) environment.noProxy = EnvironmentVariable("NO_PROXY");
  return environment;
}

void SetServiceEnvironment(const ServiceEnvironment& environment) { NeverDestroyed<Store>().Set(environment); }

ServiceEnvironment GetServiceEnvironment() { return NeverDestroyed<Store>().Get(); }

bool StartServiceClient() {
  const bool ready = StartCurl();
  if (ready) CookieShare();
  // Taken even when libcurl failed, so GetServiceEnvironment reflects the environment either way.
  SetServiceEnvironment(ReadServiceEnvironment());
  return ready;
}

}  // namespace jubo
