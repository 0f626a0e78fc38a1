#include "shop/ShopSettings.h"

#include <cstdlib>
#include <mutex>

namespace {

struct HostsSetting {
  std::mutex mutex;
  ShopHosts hosts;
};

HostsSetting& Setting() {
  static HostsSetting setting;
  return setting;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HostText(const jubo::ServiceHost& host) {
  return host.port == 80 ? host.name : host.name + ":" + std::to_string(host.port);
}

}  // namespace

ShopHosts GetShopHosts() {
  ShopHosts hosts;
  {
    HostsSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    hosts = setting.hosts;
  }
  jubo::ServiceHost fromEnvironment;
  if (const char* text = std::getenv("JUBO_SHOP_HOST"); text && jubo::ParseServiceHost(text, fromEnvironment)) {
    hosts.service = fromEnvironment;
  }
  return hosts;
}

void SetShopHosts(const ShopHosts& hosts) {
  HostsSetting& setting = Setting();
  std::lock_guard lock(setting.mutex);
  setting.hosts = hosts;
}

std::string ShopServiceHost() { return HostText(GetShopHosts().service); }

std::string ShopLinkHost() { return GetShopHosts().link; }

std::string ShopTrackingHost() { return GetShopHosts().tracking; }

std::string ShopAccessKeyId() { return Environment("JUBO_SHOP_ACCESS_KEY"); }

std::string ShopSecretKey() { return Environment("JUBO_SHOP_SECRET_KEY"); }

bool HasShopKeys() { return !ShopAccessKeyId().empty() && !ShopSecretKey().empty(); }

std::string AssociateLabel() { return std::string(ShopBrandName) + " アソシエイト"; }
