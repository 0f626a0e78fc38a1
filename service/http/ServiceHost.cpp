/*
 * Keeps the service host setting, starting at a built-in host on port 80, and resolves the
 * effective host, where a host read from the environment wins over the setting. ParseServiceHost
 * validates "name[:port]" text into a host, and ServiceSite builds the http base address from one.
 */
#include "service/http/ServiceHost.h"

#include "common/NeverDestroyed.h"
#include "common/SharedSetting.h"
#include "service/http/ServiceEnvironment.h"

namespace jubo {
namespace {

constexpr const char* kBuiltInHost = "jubo.example";

// Never destroyed: a worker left running at exit may still open a session.
struct HostSetting : SharedSetting<ServiceHost> {
  HostSetting() : SharedSetting({kBuiltInHost, 80}) {}
};

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

}  // namespace

ServiceHost GetServiceHost() {
  // The environment is checked on every call, so its host overrides any SetServiceHost until the
  // environment is read again without it.
  if (const ServiceEnvironment environment = GetServiceEnvironment(); environment.host) return *environment.host;
  return NeverDestroyed<HostSetting>().Get();
}

void SetServiceHost(const ServiceHost& host) { NeverDestroyed<HostSetting>().Set(host); }

bool ParseServiceHost(const std::string& text, ServiceHost& host) {
  // Only the first colon splits: "h:1:2" gives digits "1:2", which the digit loop rejects.
  const auto colon = text.find(':');
  const std::string name = text.substr(0, colon);
  if (name.empty()) return false;
  for (const char c : name) {
    if (!IsHostCharacter(c)) return false;
  }
  unsigned port = 80;
  if (colon != std::string::npos) {
    const std::string digits = text.substr(colon + 1);
    // Five digits at most keep the sum far from overflow; the range check then rejects 0 and
    // 70000, while "00080" passes as 80.
    if (digits.empty() || digits.size() > 5) return false;
    port = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port == 0 || port > 65535) return false;
  }
  host.name = name;
  host.port = port;
  return true;
}

std::string ServiceSite(const ServiceHost& host) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + std::string.
  std::string site = "http://";
  site += host.name;
  if (host.port != 80) {
    site += ':';
    site += std::to_string(host.port);
  }
  return site;
}

std::string ServiceSite() { return ServiceSite(GetServiceHost()); }

}  // namespace jubo
