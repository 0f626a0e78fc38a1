/*
 * Reads the shop host and keys from the environment and keeps them in a process-wide setting,
 * which later readers get back with GetShopEnvironment.
 */
#include "shop/ShopEnvironment.h"

#include "common/NeverDestroyed.h"
#include "common/SharedSetting.h"
#include "service/http/CurlHandles.h"
#include "service/http/ServiceEnvironment.h"

namespace {

// Never destroyed: a shop thread left running at exit may still sign a request.
struct Store : SharedSetting<ShopEnvironment> {};

}  // namespace

ShopEnvironment ReadShopEnvironment() {
  ShopEnvironment environment;
  environment.host = jubo::EnvironmentHost("JUBO_SHOP_HOST");
  environment.accessKeyId = jubo::EnvironmentVariable("JUBO_SHOP_ACCESS_KEY");
  environment.secretKey = jubo::EnvironmentVariable("JUBO_SHOP_SECRET_KEY");
  return environment;
}

void SetShopEnvironment(const ShopEnvironment& environment) { NeverDestroyed<Store>().Set(environment); }

ShopEnvironment GetShopEnvironment() { return NeverDestroyed<Store>().Get(); }

bool StartShopClient() {
  // The environment is stored before the libcurl check, so it is taken even when that check fails
  // and the call returns false.
  SetShopEnvironment(ReadShopEnvironment());
  return jubo::CurlReady();
}
