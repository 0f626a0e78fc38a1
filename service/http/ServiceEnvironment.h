#pragma once
// What the service client takes from the process environment, read once on the main thread
// (at start-up, and again when the settings change) and handed to every later session. The
// worker never calls getenv: that would race a setenv or qputenv on the main thread.
#include "service/http/ServiceHost.h"

#include <optional>
#include <string>

namespace jubo {

struct ServiceEnvironment {
  // JUBO_SERVICE_HOST as "host[:port]" when it is set and valid; it overrides the setting.
  std::optional<ServiceHost> host;
  // The proxy for http as libcurl would take it: http_proxy (lower case only), else
  // all_proxy or ALL_PROXY; empty for none.
  std::string proxy;
  // no_proxy, else NO_PROXY. Loopback is always reached directly besides.
  std::string noProxy;
};

// The variables as they are now. Main thread only.
ServiceEnvironment ReadServiceEnvironment();

// One variable as it is now, empty when it is not set. Main thread only.
std::string EnvironmentVariable(const char* name);

// A variable that names a host as "host[:port]": the host when it is set and valid, else
// none. Main thread only.
std::optional<ServiceHost> EnvironmentHost(const char* name);

// The values every session made afterwards uses; thread-safe.
void SetServiceEnvironment(const ServiceEnvironment& environment);
ServiceEnvironment GetServiceEnvironment();

// The program's start-up call, made once from main on the main thread before any other
// thread runs (tests make it from a global test environment): sets libcurl up
// (curl_global_init) and the shared cookie store, and takes the environment
// (SetServiceEnvironment(ReadServiceEnvironment())). False when libcurl could not be set up;
// every session then fails to open with the client text. A later call only reads the
// environment again.
bool StartServiceClient();

}  // namespace jubo
