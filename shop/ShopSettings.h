#pragma once
// The settings of the shop client that the settings file does not hold. The access key and
// the secret come from the environment only (JUBO_SHOP_ACCESS_KEY, JUBO_SHOP_SECRET_KEY);
// no key is built into the program. The web service host is JUBO_SHOP_HOST ("host[:port]")
// when that is set and valid, else the setting below; the other values are built in. The
// environment is the one read on the main thread (ShopEnvironment.h), never read here.
#include "service/http/ServiceHost.h"

#include <string>

struct ShopHosts {
  // The web service host is set here, not by a member initialiser: GCC 12 warns falsely
  // (-Wmaybe-uninitialized) where a ShopHosts made that way is a temporary.
  ShopHosts() : service{"ecs.amazonaws.jp", 80} {}

  jubo::ServiceHost service;                     // the product advertising web service
  std::string link = "www.amazon.co.jp";         // product and associate links
  std::string tracking = "www.assoc-amazon.jp";  // the associate tracking image
};

// The setting, with the host that the environment names in its place.
ShopHosts GetShopHosts();
// Tests and the demo point the hosts at the stand-in.
void SetShopHosts(const ShopHosts& hosts);

// "host" or "host:port": the web service host as the requests and their signature name it.
std::string ShopServiceHost();
std::string ShopLinkHost();
std::string ShopTrackingHost();
// Empty when not set.
std::string ShopAccessKeyId();
std::string ShopSecretKey();
// Without both no request goes to the web service.
bool HasShopKeys();

inline constexpr const char* AssociateTag = "tamro-2-22";
inline constexpr const char* ShopBrandName = "Amazon.co.jp";

// The associate programme label: the brand followed by " アソシエイト".
std::string AssociateLabel();
