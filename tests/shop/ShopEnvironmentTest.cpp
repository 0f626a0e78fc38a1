// What the shop client takes from the environment: read on the main thread when asked, never
// by the shop thread at a request.
#include "shop/ShopEnvironment.h"
#include "shop/ShopSettings.h"
#include "tests/ScopedVariable.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScopedVariable;

class ShopEnvironmentTest : public testing::Test {
 protected:
  ~ShopEnvironmentTest() override { SetShopEnvironment(saved_); }

 private:
  const ShopEnvironment saved_ = GetShopEnvironment();
};

TEST_F(ShopEnvironmentTest, TakesTheHostAndTheKeyPairAsTheyAreWhenRead) {
  const ScopedVariable host("JUBO_SHOP_HOST", "Shop.Example:8080");
  const ScopedVariable key("JUBO_SHOP_ACCESS_KEY", "AKID");
  const ScopedVariable secret("JUBO_SHOP_SECRET_KEY", "secret");
  const ShopEnvironment environment = ReadShopEnvironment();
  ASSERT_TRUE(environment.host);
  EXPECT_EQ(environment.host->name, "Shop.Example");
  EXPECT_EQ(environment.host->port, 8080u);
  EXPECT_EQ(environment.accessKeyId, "AKID");
  EXPECT_EQ(environment.secretKey, "secret");

  const ScopedVariable bad("JUBO_SHOP_HOST", "evil.example/@host");
  EXPECT_FALSE(ReadShopEnvironment().host);
}

// A change on the main thread after start-up counts only once the environment is read again
// there: the shop thread, signing a request, reads only what start-up took.
TEST_F(ShopEnvironmentTest, IsReadAtStartUpNotAtEveryRequest) {
  const ScopedVariable host("JUBO_SHOP_HOST", "start.example:8080");
  const ScopedVariable key("JUBO_SHOP_ACCESS_KEY", "AKID");
  const ScopedVariable secret("JUBO_SHOP_SECRET_KEY", "secret");
  ASSERT_TRUE(StartShopClient());

  const ScopedVariable laterHost("JUBO_SHOP_HOST", "later.example");
  const ScopedVariable noSecret("JUBO_SHOP_SECRET_KEY", nullptr);
  EXPECT_EQ(ShopServiceHost(), "start.example:8080");
  EXPECT_EQ(ShopSecretKey(), "secret");
  EXPECT_TRUE(HasShopKeys());

  ASSERT_TRUE(StartShopClient());
  EXPECT_EQ(ShopServiceHost(), "later.example");
  EXPECT_FALSE(HasShopKeys());
}

}  // namespace
