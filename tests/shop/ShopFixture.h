#pragma once
// A stand-in shop service on 127.0.0.1 with the shop client pointed at it: a test key made
// for the run as what the client took from the environment, every shop host on the stand-in,
// short time-outs and a sleeper that records pauses instead of waiting.
#include "platform/Sleeper.h"
#include "service/http/SessionTimeouts.h"
#include "shop/ShopEnvironment.h"
#include "shop/ShopSettings.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/Site.h"
#include "tools/standin/shop/ShopCatalogue.h"
#include "tools/standin/shop/ShopPages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace shoptest {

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
    savedEnvironment_ = GetShopEnvironment();
    SetShopEnvironment({jubo::ServiceHost{"127.0.0.1", port}, accessKey, secretKey});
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
    SetShopEnvironment(savedEnvironment_);
  }

  // What the client takes from the environment changes, as when the main thread reads it again.
  void ChangeEnvironment(const std::function<void(ShopEnvironment&)>& change) {
    ShopEnvironment environment = GetShopEnvironment();
    change(environment);
    SetShopEnvironment(environment);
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
  testsupport::RecordingSleeper sleeper;

 private:
  platform::ISleeper* previousSleeper_ = nullptr;
  ShopEnvironment savedEnvironment_;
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
