#include "service/commands/Exceptions.h"
#include "service/http/LoginBody.h"
#include "service/http/PageChecks.h"
#include "service/http/Session.h"
#include "service/http/SessionTexts.h"
#include "tests/service/pages/PageStream.h"
#include "tests/service/SiteFixture.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <functional>

using jubo::CAccount;
using jubo::CSession;
using standin::Fault;
using testsupport::SiteTest;

namespace {

// ReadFailure has two sources: a null stream returned by the access and a thrown C string. Any
// other exception type is not caught here, so it reaches gtest and fails the test.
enum class Outcome { Page, LoginFailure, ServerError, ReadFailure };

// Lines end in a bare \n here, but a line read back ends in \r. This is because the site's answers
// arrive with \r\n, as "target\n" coming back as "target\r\n" elsewhere shows.
const std::string kPageText = "<html>\n<p>diary</p>\n</html>\n";

// Runs an access and names its outcome; the page's lines go to lines.
Outcome Access(const std::function<std::unique_ptr<jubo::CLineStream>()>& access, std::vector<std::wstring>& lines) {
  try {
    auto page = access();
    if (!page) return Outcome::ReadFailure;
    lines = testsupport::Lines(*page);
    return Outcome::Page;
  } catch (const char* text) {
    EXPECT_STREQ(text, jubo::kReadFailedText);
    return Outcome::ReadFailure;
  } catch (const jubo::CLoginException& error) {
    // The message is compared in full, so a change to the login-failure text fails every scenario
    // that ends in LoginFailure.
    EXPECT_STREQ(error.what(), "ログインに失敗しました。アカウントを確認してください。");
    return Outcome::LoginFailure;
  } catch (const jubo::CInternalServerErrorException&) {
    return Outcome::ServerError;
  }
}

// setUp may be null and otherwise prepares the site before the read. The password goes with
// testsupport::kEmail. received lists each expected request as "METHOD path", in order.
struct Scenario {
  const char* name;
  std::function<void(standin::Site&)> setUp;
  const char* password;
  Outcome outcome;
  std::vector<std::string> received;
};

class LoginScenario : public SiteTest, public testing::WithParamInterface<Scenario> {};

TEST_P(LoginScenario, AsksLogsInAndAsksAgainAsTheServiceAnswers) {
  const Scenario& c = GetParam();
  // The page is added without Access::Public, so an anonymous read first meets the login page, as
  // the LoginThenPage flow shows.
  site.AddPage("/diary.pl", [](standin::Model&, const standin::Request&) { return standin::Reply::Page(kPageText); });
  if (c.setUp) c.setUp(site);
  const CAccount account(testsupport::kEmail, c.password);

  std::vector<std::wstring> lines;
  EXPECT_EQ(Access([&] { return CSession::ReadPage(account, "/diary.pl"); }, lines), c.outcome);

  // The whole request list is compared, so an extra login or repeated GET fails the scenario, not
  // only a wrong outcome.
  EXPECT_EQ(Received(), c.received);
  if (c.outcome == Outcome::Page) {
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), L"<html>\r");  // handed over from the start of the page
  }
}

// Opens a session on the site's model and stores its id as the BF_SESSION cookie. The first GET
// then goes out already logged in, and kPageOnly is all the site receives.
void LoggedIn(standin::Site& site) {
  jubo::SetServiceCookie("BF_SESSION", site.WithModel([](standin::Model& model) { return model.OpenSession(); }));
}

// After(1, fault) lets the first request pass untouched. In ErrorPageAsRepeatedAnswer that first
// GET meets the normal login page, the login is posted, and only the second GET gets the error
// page.
Fault After(int skip, Fault fault) {
  fault.skip = skip;
  return fault;
}

// kLoginFlow is the full path of a read that met the login page: the page, the login form, then
// the page again. kPageAndLogin stops after the login post.
const std::vector<std::string> kPageOnly{"GET /diary.pl"};
const std::vector<std::string> kPageAndLogin{"GET /diary.pl", "POST /login.pl"};
const std::vector<std::string> kLoginFlow{"GET /diary.pl", "POST /login.pl", "GET /diary.pl"};

INSTANTIATE_TEST_SUITE_P(
    PageAccess, LoginScenario,
    testing::Values(
        Scenario{"ServedDirectly", LoggedIn, testsupport::kPassword, Outcome::Page, kPageOnly},
        // The refresh names /home.pl; the page asked for is asked again all the same.
        Scenario{"LoginThenPage", nullptr, testsupport::kPassword, Outcome::Page, kLoginFlow},
        Scenario{"LoginRefused", nullptr, "wrong", Outcome::LoginFailure, kPageAndLogin},
        Scenario{"ErrorPageAsLoginAnswer", [](standin::Site& s) { s.SetFault("/login.pl", Fault::ErrorPage()); },
                 testsupport::kPassword, Outcome::ServerError, kPageAndLogin},
        Scenario{"ErrorPageAsRepeatedAnswer",
                 [](standin::Site& s) { s.SetFault("/diary.pl", After(1, Fault::ErrorPage())); },
                 testsupport::kPassword, Outcome::ServerError, kLoginFlow},
        Scenario{"StillTheLoginPageAfterLogin",
                 [](standin::Site& s) { s.SetFault("/diary.pl", After(1, Fault::LoginPage())); },
                 testsupport::kPassword, Outcome::LoginFailure, kLoginFlow},
        Scenario{"ErrorTitleAndLoginMarkerTogether",
                 [](standin::Site& s) {
                   // Both the error title and the login marker are present. The error wins: the
                   // outcome is ServerError and no login is posted.
                   s.SetFault("/diary.pl", Fault::Serve("<!--//////////ログイン///////////-->\n"
                                                        "<title>500 Internal Server Error</title>\n"));
                 },
                 testsupport::kPassword, Outcome::ServerError, kPageOnly},
        Scenario{"MarkerWithOtherSlashCountIsAPage",
                 [](standin::Site& s) {
                   // Here nine slashes come before the word, not ten. The line is not the login
                   // marker, so the page is handed over as served.
                   s.SetFault("/diary.pl", Fault::Serve("<html>\n<!--/////////ログイン///////////-->\n"));
                 },
                 testsupport::kPassword, Outcome::Page, kPageOnly},
        Scenario{"EmptyAnswer", [](standin::Site& s) { s.SetFault("/diary.pl", Fault::EmptyBody()); },
                 testsupport::kPassword, Outcome::ReadFailure, kPageOnly},
        Scenario{"EmptyLoginAnswer", [](standin::Site& s) { s.SetFault("/login.pl", Fault::EmptyBody()); },
                 testsupport::kPassword, Outcome::ReadFailure, kPageAndLogin}),
    [](const auto& info) { return std::string(info.param.name); });

// Both post calls log in when their first send meets the login page, then send the same body
// again. That gives three requests per call, six in all.
TEST_F(SiteTest, PostsAreSentAgainWithTheirBodyAfterTheLogin) {
  site.AddPage("/send.pl", [](standin::Model&, const standin::Request&) { return standin::Reply::Page(kPageText); });
  const CAccount account(testsupport::kEmail, testsupport::kPassword);
  jubo::MultipartBody multipart;
  jubo::BeginMultipart(multipart);
  jubo::AddFormField("body", "text", multipart);
  jubo::EndMultipart(multipart);

  std::vector<std::wstring> lines;
  EXPECT_EQ(Access([&] { return CSession::PostPageWithLogin(account, "/send.pl", "a=1"); }, lines), Outcome::Page);
  // Dropping the cookies makes the multipart post meet the login page too. Without this, it would
  // go out with the session just opened and only one request would follow.
  jubo::ClearCookies();
  EXPECT_EQ(Access([&] { return CSession::PostMultipartWithLogin(account, "/send.pl", multipart); }, lines),
            Outcome::Page);

  const auto requests = site.Requests();
  ASSERT_EQ(Received(), (std::vector<std::string>{"POST /send.pl", "POST /login.pl", "POST /send.pl", "POST /send.pl",
                                                  "POST /login.pl", "POST /send.pl"}));
  // Index 0 and index 2 are the first and the repeated url-encoded post. Index 3 and index 5 are
  // the two multipart sends. Index 4 is the second login.
  EXPECT_EQ(requests[0].body, "a=1");
  EXPECT_EQ(requests[2].body, "a=1");
  EXPECT_FALSE(requests[2].Cookie("BF_SESSION").empty());
  const std::string multipartBytes(multipart.begin(), multipart.end());
  EXPECT_EQ(requests[3].body, multipartBytes);
  EXPECT_EQ(requests[5].body, multipartBytes);
  // The login post keeps the form encoding even when the post it serves is multipart.
  EXPECT_EQ(requests[4].Header("Content-Type"), "application/x-www-form-urlencoded");
}

// ---- The login form ----

TEST(LoginBody, EncodesBothValuesAndKeepsTheFixedPieces) {
  // The preset text shows that BuildLoginBody replaces the string rather than appending to it.
  std::string body = "replaced";
  jubo::BuildLoginBody(CAccount("a&b@example.com", "p=1+2 %"), body);
  // Worked through: '&' becomes %26, '@' %40, '=' %3D, '+' %2B, '%' %25, and a space becomes '+'.
  // next_url and sticky follow unencoded.
  EXPECT_EQ(body, "email=a%26b%40example.com&password=p%3D1%2B2+%25&next_url=/home.pl&sticky=on");
}

struct Credentials {
  const char* name;
  std::string email;
  std::string password;
};

class LoginCredentials : public SiteTest, public testing::WithParamInterface<Credentials> {};

TEST_P(LoginCredentials, ArriveByteForByte) {
  const Credentials& c = GetParam();
  site.WithModel([&c](standin::Model& model) {
    model.email = c.email;
    model.password = c.password;
  });

  // Three requests follow: GET /home.pl meets the login page, then the login POST (requests[1]),
  // then the GET again.
  const auto page = CSession::ReadPage(CAccount(c.email, c.password), "/home.pl");  // accepted: logged in

  const auto requests = site.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].FormValue("email"), c.email);
  EXPECT_EQ(requests[1].FormValue("password"), c.password);
}

// FormSyntax packs every character the form encoding must escape. The other two cases pass
// non-ASCII bytes that must reach the site unchanged.
INSTANTIATE_TEST_SUITE_P(
    PageAccess, LoginCredentials,
    testing::Values(Credentials{"FormSyntax", "a&b=c+d%e f@example.com", "&=+% pass&word=%41"},
                    Credentials{"EucJp", "taro@example.com", "\xA5\xD1\xA5\xB9 \xA5\xEF\xA1\xBC\xA5\xC9"},
                    Credentials{"Utf8", "\xE5\xA4\xAA\xE9\x83\x8E@example.com", "\xE3\x83\x91\xE3\x82\xB9"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Page checks ----

using testing_pages::StreamOfBytes;

// The target runs from "url=" to the last `">` on that line, so the anchor on the same line
// becomes part of it. Only the first refresh line is taken, and the second is never reached.
TEST(PageChecks, RefreshTargetRunsToTheLastQuoteBracketOfItsLine) {
  auto stream = StreamOfBytes("<head>\r\n<meta http-equiv=\"refresh\" content=\"0;url=/a.pl\"><a href=\"/b\">x\r\n"
                       "<meta http-equiv=\"refresh\" content=\"0;url=/c.pl\">\r\n");
  std::wstring address = L"kept";
  ASSERT_TRUE(jubo::GetRefreshUrl(*stream, address));
  EXPECT_EQ(address, L"/a.pl\"><a href=\"/b");

  // A refresh with a delay of 1 rather than 0 is not taken. The call returns false and leaves the
  // output string as it was.
  auto none = StreamOfBytes("<meta http-equiv=\"refresh\" content=\"1;url=/a.pl\">\r\n");
  address = L"kept";
  EXPECT_FALSE(jubo::GetRefreshUrl(*none, address));
  EXPECT_EQ(address, L"kept");
}

TEST(PageChecks, TheMarkersAreFoundInThePagesBytesWhereACharacterBegins) {
  std::string marker;
  // The marker is encoded into the page's code page first, because the check matches bytes, not
  // decoded text.
  ASSERT_TRUE(platform::EncodeCodePage(51932, L"<!--//////////ログイン///////////-->", marker));
  EXPECT_TRUE(jubo::IsLoginPage(*StreamOfBytes("<p>\xA5\xC6</p>\r\n  " + marker + "\r\n")));
  // An undecodable line before it does not hide it.
  EXPECT_TRUE(jubo::IsLoginPage(*StreamOfBytes("\xA5\r\n" + marker + "\r\n")));
  // A marker short by its last byte does not match.
  EXPECT_FALSE(jubo::IsLoginPage(*StreamOfBytes(marker.substr(0, marker.size() - 1) + "\r\n")));
  // The title split over two lines is not found, which shows that the checks match within single
  // lines.
  EXPECT_FALSE(jubo::IsInternalServerError(*StreamOfBytes("<title>500 Internal Server\r\n Error</title>\r\n")));
}

// IsInternalServerError stops just after the matching line. The next GetLine returns "next\r", and
// IsLoginPage then sees only what is left.
TEST(PageChecks, ContainsLineLeavesTheStreamAfterTheLineFound) {
  auto stream = StreamOfBytes("a\r\n<title>500 Internal Server Error</title>\r\nnext\r\n");
  EXPECT_TRUE(jubo::IsInternalServerError(*stream));
  std::wstring line;
  ASSERT_TRUE(stream->GetLine(line));
  EXPECT_EQ(line, L"next\r");
  EXPECT_FALSE(jubo::IsLoginPage(*stream));
}

}  // namespace
