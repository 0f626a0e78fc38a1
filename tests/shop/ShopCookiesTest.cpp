// The shop client keeps no cookies of the service's: an address from the shop's answer may
// name the service's host (any port of it), and a download there must not go out with the
// account's login, nor may its answer set cookies that the service's reads then send.
#include "service/http/Session.h"
#include "shop/AmazonSession.h"
#include "tests/service/SiteFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShopCookiesTest : public testsupport::SiteTest {};

TEST_F(ShopCookiesTest, ADownloadFromTheServicesHostSendsNoLoginAndItsCookiesStayOut) {
  site.AddPage(
      "/delete_diary.pl",
      [](standin::Model&, const standin::Request&) {
        standin::Reply reply = standin::Reply::Bytes("GIF89a");
        reply.headers = {{"Set-Cookie", "BF_SESSION=planted; path=/"}, {"Set-Cookie", "shop_only=1; path=/"}};
        return reply;
      },
      standin::Access::Public);
  const jubo::CAccount taro(testsupport::kEmail, testsupport::kPassword);
  ASSERT_NE(jubo::CSession::ReadPage(taro, "/home.pl"), nullptr);  // logs in
  const std::string session = site.Requests().back().Cookie("BF_SESSION");
  ASSERT_FALSE(session.empty());

  std::vector<unsigned char> bytes;
  int count = 0;
  ASSERT_TRUE(CAmazonSession().Download("http://127.0.0.1:" + std::to_string(port) + "/delete_diary.pl?id=1", bytes,
                                        count));
  const standin::Request download = site.Requests().back();
  EXPECT_EQ(download.path, "/delete_diary.pl");
  EXPECT_FALSE(download.HasHeader("Cookie")) << download.Header("Cookie");

  site.ClearRequests();
  ASSERT_NE(jubo::CSession::ReadPage(taro, "/home.pl"), nullptr);
  const std::vector<standin::Request> reads = site.Requests();
  ASSERT_EQ(reads.size(), 1u) << "the login was lost";
  EXPECT_EQ(reads[0].Cookie("BF_SESSION"), session);
  EXPECT_EQ(reads[0].Cookie("shop_only"), "");
}

}  // namespace
