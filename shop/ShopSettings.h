#pragma once
// The settings of the shop client that the settings file does not hold. The access key and
// the secret come from the environment only (JUBO_SHOP_ACCESS_KEY, JUBO_SHOP_SECRET_KEY);
// no key is built into the program. The web service host is JUBO_SHOP_HOST ("host[:port]")
// when that is set and valid, else the setting below; the other values are built in.
#include "service/http/ServiceHost.h"

#include <string>

struct ShopHosts {
  jubo::ServiceHost service{"ecs.amazonaws.jp", 80};  // the product advertising web service
  std::string link = "www.amazon.co.jp";              // product and associate links
  std::string tracking = "www.assoc-amazon.jp";       // the associate tracking image
};

// Read on every call, so the environment overrides the setting as it stands.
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
