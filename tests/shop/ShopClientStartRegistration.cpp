// The shop test program starts the service client and then the shop client, as main does.
#include "shop/ShopEnvironment.h"
#include "tests/service/ServiceClientStart.h"

namespace {

class ShopClientStart : public testsupport::ServiceClientStart {
 public:
  void SetUp() override {
    ServiceClientStart::SetUp();
    ASSERT_TRUE(StartShopClient());
  }
};

[[maybe_unused]] testing::Environment* const kStart = testing::AddGlobalTestEnvironment(new ShopClientStart);

}  // namespace
