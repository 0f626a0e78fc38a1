#pragma once
// The service's web host, which every session connects to.
#include <string>

namespace jubo {

struct ServiceHost {
  std::string name;
  unsigned port = 80;
};

// The host that JUBO_SERVICE_HOST named when the environment was last read
// (ServiceEnvironment.h), which overrides the setting; otherwise the setting made with
// SetServiceHost, or the built-in host when there is none.
ServiceHost GetServiceHost();
void SetServiceHost(const ServiceHost& host);

// "host[:port]" with a host name of letters, digits, '.', '-' and '_' and a port from 1 to
// 65535 (80 when none is given). False, with host untouched, for anything else: the text
// becomes part of every address, so nothing that could change an address gets through.
bool ParseServiceHost(const std::string& text, ServiceHost& host);

// "http://host", with ":port" when it is not 80: the base of the service's addresses.
std::string ServiceSite(const ServiceHost& host);
std::string ServiceSite();  // of GetServiceHost()

}  // namespace jubo
