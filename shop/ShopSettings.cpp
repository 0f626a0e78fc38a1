/*
 * Serves the shop hosts, keys and labels, merging the stored host setting with the environment's
 * service host on every read.
 */
#include "shop/ShopSettings.h"

#include "common/NeverDestroyed.h"
#include "common/SharedSetting.h"
#include "shop/ShopEnvironment.h"

namespace {

// Never destroyed: a shop thread left running at exit may still make a request.
struct HostsSetting : SharedSetting<ShopHosts> {};

std::string HostText(const jubo::ServiceHost& host) {
  // Port 80 is left out: name "h" with port 80 gives "h", and with port 8080 gives "h:8080". This
  // text is both the session's host and the host that is signed.
  return host.port == 80 ? host.name : host.name + ":" + std::to_string(host.port);
}

}  // namespace

ShopHosts GetShopHosts() {
  ShopHosts hosts = NeverDestroyed<HostsSetting>().Get();
  // An environment host replaces the stored one on each read, so SetShopHosts cannot change the
  // service host while the variable is set.
  if (const ShopEnvironment environment = GetShopEnvironment(); environment.host) hosts.service = *environment.host;
  return hosts;
}

void SetShopHosts(const ShopHosts& hosts) { NeverDestroyed<HostsSetting>().Set(hosts); }

std::string ShopServiceHost() { return HostText(GetShopHosts().service); }

std::string ShopLinkHost() { return GetShopHosts().link; }

std::string ShopTrackingHost() { return GetShopHosts().tracking; }

std::string ShopAccessKeyId() { return GetShopEnvironment().accessKeyId; }

std::string ShopSecretKey() { return GetShopEnvironment().secretKey; }

bool HasShopKeys() { return !ShopAccessKeyId().empty() && !ShopSecretKey().empty(); }

std::string AssociateLabel() { return std::string(ShopBrandName) + " アソシエイト"; }
