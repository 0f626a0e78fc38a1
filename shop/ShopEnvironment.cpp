#include "shop/ShopEnvironment.h"

#include "common/NeverDestroyed.h"
#include "service/http/CurlHandles.h"
#include "service/http/ServiceEnvironment.h"

#include <mutex>

namespace {

// Never destroyed: a shop thread left running at exit may still sign a request.
struct Store {
  std::mutex mutex;
  ShopEnvironment environment;
};

}  // namespace

ShopEnvironment ReadShopEnvironment() {
  ShopEnvironment environment;
  jubo::ServiceHost host;
  const std::string text = jubo::EnvironmentVariable("JUBO_SHOP_HOST");
  if (!text.empty() && jubo::ParseServiceHost(text, host)) environment.host = host;
  environment.accessKeyId = jubo::EnvironmentVariable("JUBO_SHOP_ACCESS_KEY");
  environment.secretKey = jubo::EnvironmentVariable("JUBO_SHOP_SECRET_KEY");
  return environment;
}

void SetShopEnvironment(const ShopEnvironment& environment) {
  Store& store = NeverDestroyed<Store>();
  std::lock_guard lock(store.mutex);
  store.environment = environment;
}

ShopEnvironment GetShopEnvironment() {
  Store& store = NeverDestroyed<Store>();
  std::lock_guard lock(store.mutex);
  return store.environment;
}

bool StartShopClient() {
  SetShopEnvironment(ReadShopEnvironment());
  return jubo::CurlReady();
}
