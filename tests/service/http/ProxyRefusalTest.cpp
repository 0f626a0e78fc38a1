// A proxy that refuses the request (407, or 401 to wrong credentials) has not reached the
// service: the read fails as a transport failure does, after its attempts, with a text that
// names the proxy but never the credentials in its address, and nothing of the proxy's page is
// read as the service's.
// Loopback never goes through a proxy, so the service's host here is a name that only the
// proxy would look up; a proxy that refuses never does.
#include "platform/RecordingMessageSink.h"
#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadCommand.h"
#include "service/http/Session.h"
#include "tests/TemporaryFolder.h"
#include "tests/service/SiteFixture.h"
#include "tests/service/http/TinyProxy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr platform::WindowHandle kWindow = 0x52;
constexpr const char* kServiceName = "jubo.test";

class ProxyRefusal : public testsupport::SiteTest {
 protected:
  void ThroughProxy(const std::string& proxy) {
    jubo::ServiceEnvironment environment;
    environment.proxy = proxy;
    jubo::SetServiceEnvironment(environment);
    jubo::SetServiceHost({kServiceName, port});
  }

  static std::string RefusalText(std::uint16_t proxyPort,
                                 const std::string& status = "407 Proxy Authentication Required") {
    return "プロキシ 127.0.0.1:" + std::to_string(proxyPort) + " が要求を拒否しました (" + status + ")";
  }

  const jubo::CAccount account{testsupport::kEmail, testsupport::kPassword};
  platform::RecordingMessageSink sink;
  const platform::ScopedMessageSink installed{sink};
};

// tinyproxy demanding credentials refuses a request without them (407) and one with a wrong
// password (401 Unauthorized): the service signs in with its form, never by HTTP
// authentication, so neither answer is the service's. The check fails and keeps what it had.
struct RealRefusal {
  std::string name;
  std::string credentials;  // as the proxy's address carries them
  std::string status;       // the proxy's answer, as the failure names it
};

void PrintTo(const RealRefusal& refusal, std::ostream* out) { *out << refusal.name; }

class RealProxyRefusal : public ProxyRefusal, public testing::WithParamInterface<RealRefusal> {};

TEST_P(RealProxyRefusal, FailsTheCheck) {
  const RealRefusal& refusal = GetParam();
  testing_support::TemporaryFolder folder;
  const testsupport::TinyProxy proxy(folder.Path());
  ASSERT_TRUE(proxy.Ready()) << proxy.Log();
  ThroughProxy("http://" + refusal.credentials + "127.0.0.1:" + std::to_string(proxy.Port()));

  jubo::CHomeInfo home;
  home.friendCount = 7;  // as an earlier check left it
  std::string error = "before";
  jubo::CReadCommand(&home, kWindow, account, &error).Execute();

  EXPECT_EQ(sink.Messages(),
            (std::vector<platform::PostedMessage>{{kWindow, jubo::kWmReadCommand, jubo::kResultFailed, 0}}));
  EXPECT_EQ(error, RefusalText(proxy.Port(), refusal.status));
  EXPECT_EQ(home.friendCount, 7);
  EXPECT_TRUE(site.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tinyproxy, RealProxyRefusal,
    testing::Values(RealRefusal{"NoCredentials", "", "407 Proxy Authentication Required"},
                    RealRefusal{"WrongPassword", "jubo:wrong-password@", "401 Unauthorized"}),
    [](const testing::TestParamInfo<RealRefusal>& info) { return info.param.name; });

// The test's own proxy answers as squid does to wrong credentials; the address carries them
// in the forms libcurl takes. The attempts go on as after any transport failure.
TEST_F(ProxyRefusal, TheFailureNamesTheProxyWithoutItsCredentials) {
  standin::Site proxy;
  const std::uint16_t proxyPort = proxy.Start();
  const std::string target = "http://" + std::string(kServiceName) + ":" + std::to_string(port) + "/home.pl";
  proxy.AddPage(
      target,
      [](standin::Model&, const standin::Request&) {
        standin::Reply reply = standin::Reply::Page(
            "<html><head><title>ERROR: Cache Access Denied</title></head>\n"
            "<body><h1>ERROR</h1><p>Sorry, you are not currently allowed to request this page until you have "
            "authenticated yourself.</p></body></html>\n",
            407);
        reply.headers = {{"Proxy-Authenticate", "Basic realm=\"proxy\""}};
        return reply;
      },
      standin::Access::Public);
  const std::string address = "127.0.0.1:" + std::to_string(proxyPort);
  for (const std::string& given : {"http://jubo:pr0xy-secret@" + address, "jubo:pr0xy-secret@" + address}) {
    proxy.ClearRequests();
    ThroughProxy(given);

    std::string error = "before";
    const platform::WParam code = jubo::RunAttempts([&] { jubo::CSession::ReadPage(account, "/home.pl"); }, &error);

    EXPECT_EQ(code, jubo::kResultFailed) << given;
    EXPECT_EQ(error, RefusalText(proxyPort)) << given;
    const std::vector<standin::Request> requests = proxy.Requests();
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(jubo::kMaxAttempts)) << given;
    EXPECT_EQ(requests[0].target, target);
    EXPECT_TRUE(requests[0].HasHeader("Proxy-Authorization")) << given;
  }
  EXPECT_TRUE(site.Requests().empty());
}

}  // namespace
