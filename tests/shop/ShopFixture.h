#pragma once
// A stand-in shop service on 127.0.0.1 with the shop client pointed at it: a test key made
// for the run in the environment, every shop host on the stand-in, short time-outs and a
// sleeper that records pauses instead of waiting.
#include "platform/Sleeper.h"
#include "service/http/SessionTimeouts.h"
#include "shop/ShopSettings.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/Site.h"
#include "tools/standin/shop/ShopCatalogue.h"
#include "tools/standin/shop/ShopPages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shoptest {

// Sets or clears environment variables for the lifetime of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

  void Set(const std::string& name, const std::string& value) {
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void Clear(const std::string& name) {
    Save(name);
    ::unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    if (saved_.contains(name)) return;
    const char* value = std::getenv(name.c_str());
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

class ShopTest : public testing::Test {
 protected:
  void SetUp() override {
    standin::InstallShopPages(shop);
    standin::MakeShopTestKey(accessKey, secretKey);
    shop.WithModel([&](standin::Model& model) {
      auto& catalogue = model.Part<standin::ShopCatalogue>();
      catalogue.accessKeyId = accessKey;
      catalogue.secretKey = secretKey;
    });
    port = shop.Start();
    host = "127.0.0.1:" + std::to_string(port);
    environment.Set("JUBO_SHOP_HOST", host);
    environment.Set("JUBO_SHOP_ACCESS_KEY", accessKey);
    environment.Set("JUBO_SHOP_SECRET_KEY", secretKey);
    ShopHosts hosts;
    hosts.service = {"127.0.0.1", port};
    hosts.tracking = host;
    hosts.link = "shop.example";
    SetShopHosts(hosts);
    jubo::SetSessionTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(10000)});
    previousSleeper_ = platform::SetSleeper(&sleeper);
  }

  void TearDown() override {
    platform::SetSleeper(previousSleeper_);
    shop.Stop();
    jubo::SetSessionTimeouts({});
    SetShopHosts({});
  }

  template <class Function>
  decltype(auto) WithCatalogue(Function&& function) {
    return shop.WithModel([&](standin::Model& model) { return function(model.Part<standin::ShopCatalogue>()); });
  }

  // The paths (without query) of every request the stand-in received.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const standin::Request& request : shop.Requests()) paths.push_back(request.path);
    return paths;
  }

  std::size_t CountPath(const std::string& path) const {
    std::size_t count = 0;
    for (const standin::Request& request : shop.Requests()) count += request.path == path ? 1 : 0;
    return count;
  }

  standin::Site shop;
  std::uint16_t port = 0;
  std::string host;
  std::string accessKey;
  std::string secretKey;
  ScopedEnvironment environment;
  testsupport::RecordingSleeper sleeper;

 private:
  platform::ISleeper* previousSleeper_ = nullptr;
};

inline standin::ShopItem Item(const std::string& asin, const std::string& title,
                              standin::ShopItem::Image image = standin::ShopItem::Image::Jpeg, int width = 56,
                              int height = 75) {
  standin::ShopItem item;
  item.asin = asin;
  item.title = title;
  item.image = image;
  item.width = width;
  item.height = height;
  return item;
}

}  // namespace shoptest
