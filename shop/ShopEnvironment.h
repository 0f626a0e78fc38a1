#pragma once
// What the shop client takes from the process environment, read once on the main thread (at
// start-up, and again when the settings change) and handed to every later request. The shop
// thread never calls getenv: that would race a setenv or qputenv on the main thread.
#include "service/http/ServiceHost.h"

#include <optional>
#include <string>

struct ShopEnvironment {
  // JUBO_SHOP_HOST as "host[:port]" when it is set and valid; it overrides the setting.
  std::optional<jubo::ServiceHost> host;
  // JUBO_SHOP_ACCESS_KEY and JUBO_SHOP_SECRET_KEY; empty when not set.
  std::string accessKeyId;
  std::string secretKey;
};

// The variables as they are now. Main thread only.
ShopEnvironment ReadShopEnvironment();

// The values every request made afterwards uses; thread-safe.
void SetShopEnvironment(const ShopEnvironment& environment);
ShopEnvironment GetShopEnvironment();

// The shop client's start-up call, made from main on the main thread after StartServiceClient
// (which sets up libcurl for the shop's transfers as well) and before the shop thread runs
// (tests make it from a global test environment): takes the environment
// (SetShopEnvironment(ReadShopEnvironment())). False when libcurl is not set up; every shop
// request then fails. A later call only reads the environment again.
bool StartShopClient();
