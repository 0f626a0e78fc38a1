// The service's session cookies belong to the account whose login made them: a read for
// another account never goes out with them but logs in itself, while a session brought in
// from the browser serves every account.
#include "service/commands/Exceptions.h"
#include "service/http/CookieStore.h"
#include "service/http/Session.h"
#include "tests/service/SiteFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

using jubo::CAccount;
using testsupport::SiteTest;

namespace {

const CAccount kTaro(testsupport::kEmail, testsupport::kPassword);
const CAccount kHanako("hanako@example.com", "hanako-pw");

using Logins = std::vector<std::pair<std::string, std::string>>;

// What the site received for one read of the home page.
struct Read {
  bool page = false;          // served (not refused as a failed login)
  Logins logins;              // e-mail and password of each login posted
  std::string firstSession;   // the BF_SESSION that its first request carried
};

class AccountSession : public SiteTest {
 protected:
  // The site takes this account's login from now on; the sessions it opened stay valid, as
  // two accounts' sessions both are on the service.
  void SiteAccount(const CAccount& account) {
    site.WithModel([&account](standin::Model& model) {
      model.email = account.Email();
      model.password = account.Password();
    });
  }

  std::string OpenSiteSession() {
    return site.WithModel([](standin::Model& model) { return model.OpenSession(); });
  }

  Read ReadAs(const CAccount& account) {
    const std::size_t mark = site.Requests().size();
    Read read;
    try {
      read.page = jubo::CSession::ReadPage(account, "/home.pl") != nullptr;
    } catch (const jubo::CLoginException&) {
    }
    const std::vector<standin::Request> requests = site.Requests();
    for (std::size_t i = mark; i < requests.size(); ++i) {
      if (requests[i].method == "POST" && requests[i].path == "/login.pl") {
        read.logins.emplace_back(requests[i].FormValue("email"), requests[i].FormValue("password"));
      }
    }
    if (mark < requests.size()) read.firstSession = requests[mark].Cookie("BF_SESSION");
    return read;
  }
};

Logins LoginOf(const CAccount& account) { return {{account.Email(), account.Password()}}; }

struct OtherAccount {
  const char* name;
  CAccount account;
  bool siteTakesIt;  // a valid login of another user; otherwise a refused one
};

class ReadForAnotherAccount : public AccountSession, public testing::WithParamInterface<OtherAccount> {};

TEST_P(ReadForAnotherAccount, LogsInItselfAndTheFirstAccountThenLogsInAgain) {
  const OtherAccount& other = GetParam();
  const Read first = ReadAs(kTaro);
  ASSERT_TRUE(first.page);
  ASSERT_EQ(first.logins, LoginOf(kTaro));

  if (other.siteTakesIt) SiteAccount(other.account);
  const Read second = ReadAs(other.account);
  EXPECT_EQ(second.page, other.siteTakesIt);
  EXPECT_EQ(second.logins, LoginOf(other.account));
  EXPECT_EQ(second.firstSession, "");

  SiteAccount(kTaro);
  const Read third = ReadAs(kTaro);
  EXPECT_TRUE(third.page);
  EXPECT_EQ(third.logins, LoginOf(kTaro));
  EXPECT_EQ(third.firstSession, "");

  // The account's own session goes on serving it.
  const Read fourth = ReadAs(kTaro);
  EXPECT_TRUE(fourth.page);
  EXPECT_EQ(fourth.logins, Logins{});
  EXPECT_NE(fourth.firstSession, "");
}

INSTANTIATE_TEST_SUITE_P(AccountSession, ReadForAnotherAccount,
                         testing::Values(OtherAccount{"AnotherUser", kHanako, true},
                                         OtherAccount{"AWrongPassword", CAccount(testsupport::kEmail, "wrong"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read of the old account, queued before the account changed, meets the login page once
// the cookies were dropped and logs in as the old account again: the next read, for the new
// account, still logs in itself.
TEST_F(AccountSession, AnOldAccountsLoginAfterTheDropDoesNotServeTheNewAccount) {
  ASSERT_EQ(ReadAs(kTaro).logins, LoginOf(kTaro));
  jubo::ClearCookies();
  ASSERT_EQ(ReadAs(kTaro).logins, LoginOf(kTaro));

  SiteAccount(kHanako);
  const Read read = ReadAs(kHanako);
  EXPECT_TRUE(read.page);
  EXPECT_EQ(read.logins, LoginOf(kHanako));
  EXPECT_EQ(read.firstSession, "");
}

struct BrowserImport {
  const char* name;
  bool accountLoggedInFirst;
  bool session;  // BF_SESSION found in the browser's cookie file (BF_STAMP always is)
  bool servesAnyAccount;
};

class BrowserSession : public AccountSession, public testing::WithParamInterface<BrowserImport> {};

TEST_P(BrowserSession, ServesEveryAccountUnlessAnAccountsLoginIsLeftInTheStore) {
  const BrowserImport& c = GetParam();
  if (c.accountLoggedInFirst) {
    ASSERT_EQ(ReadAs(kTaro).logins, LoginOf(kTaro));
  }
  const std::string browserSession = OpenSiteSession();
  ASSERT_TRUE(jubo::SetServiceCookie("BF_STAMP", "browser-stamp"));
  if (c.session) {
    ASSERT_TRUE(jubo::SetServiceCookie("BF_SESSION", browserSession));
  }

  SiteAccount(kHanako);
  for (const CAccount& account : {kHanako, kTaro}) {
    SCOPED_TRACE(account.Email());
    const Read read = ReadAs(account);
    if (!c.servesAnyAccount) {
      EXPECT_EQ(read.logins, LoginOf(account));
      EXPECT_EQ(read.firstSession, "");
      break;  // the store now holds that account's login
    }
    EXPECT_TRUE(read.page);
    EXPECT_EQ(read.logins, Logins{});
    EXPECT_EQ(read.firstSession, browserSession);
  }
}

INSTANTIATE_TEST_SUITE_P(AccountSession, BrowserSession,
                         testing::Values(BrowserImport{"IntoAnEmptyStore", false, true, true},
                                         BrowserImport{"OverAnAccountsLogin", true, true, true},
                                         // The login's BF_SESSION stays beside the browser's stamp.
                                         BrowserImport{"OnlyTheStampOverAnAccountsLogin", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads on one thread while the browser's session is imported and the store cleared on
// another (the worker and the main thread): the sanitizers watch the store and its owner.
TEST_F(AccountSession, ImportsAndDropsOnAnotherThreadMeetReadsSafely) {
  const std::string browserSession = OpenSiteSession();
  std::thread reader([] {
    for (int i = 0; i < 10; ++i) {
      for (const CAccount& account : {kTaro, kHanako}) {
        try {
          jubo::CSession::ReadPage(account, "/home.pl");
        } catch (...) {
          // Whichever login the store holds at that moment decides; only safety counts here.
        }
      }
    }
  });
  for (int i = 0; i < 20; ++i) {
    jubo::SetServiceCookie("BF_STAMP", "browser-stamp");
    jubo::SetServiceCookie("BF_SESSION", browserSession);
    if (i % 3 == 0) jubo::ClearCookies();
  }
  reader.join();
  ASSERT_TRUE(ReadAs(kTaro).page);
}

}  // namespace
