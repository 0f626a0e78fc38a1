#include "service/http/ServiceEnvironment.h"

#include "service/http/CookieStore.h"
#include "service/http/CurlHandles.h"

#include <cstdlib>
#include <mutex>

namespace jubo {
namespace {

// Never destroyed: a worker left running at exit may still open a session.
struct Store {
  std::mutex mutex;
  ServiceEnvironment environment;
};

Store& GetStore() {
  static Store& store = *new Store;
  return store;
}

}  // namespace

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

ServiceEnvironment ReadServiceEnvironment() {
  ServiceEnvironment environment;
  ServiceHost host;
  const std::string text = EnvironmentVariable("JUBO_SERVICE_HOST");
  if (!text.empty() && ParseServiceHost(text, host)) environment.host = host;
  environment.proxy = EnvironmentVariable("http_proxy");
  if (environment.proxy.empty()) environment.proxy = EnvironmentVariable("all_proxy");
  if (environment.proxy.empty()) environment.proxy = EnvironmentVariable("ALL_PROXY");
  environment.noProxy = EnvironmentVariable("no_proxy");
  if (environment.noProxy.empty()) environment.noProxy = EnvironmentVariable("NO_PROXY");
  return environment;
}

void SetServiceEnvironment(const ServiceEnvironment& environment) {
  Store& store = GetStore();
  std::lock_guard lock(store.mutex);
  store.environment = environment;
}

ServiceEnvironment GetServiceEnvironment() {
  Store& store = GetStore();
  std::lock_guard lock(store.mutex);
  return store.environment;
}

bool StartServiceClient() {
  const bool ready = StartCurl();
  if (ready) CookieShare();
  SetServiceEnvironment(ReadServiceEnvironment());
  return ready;
}

}  // namespace jubo
