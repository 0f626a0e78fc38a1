// Sharing the browser's login: the cookie lines taken, the profile found, and the program's
// next check that needs no login of its own, with a cookie file or a real Firefox profile.
#include "app/BrowserSession.h"

#include "app/AlertUnit.h"
#include "app/FirefoxProfile.h"
#include "service/commands/CommandMessages.h"
#include "service/http/CookieStore.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/app/FirefoxFixture.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using jubo::BrowserSessionCookies;

constexpr const char* kHost = "jubo.example";

using testsupport::CopyFirefoxFixture;
using testsupport::FirefoxDatabaseLock;
using testsupport::kFixtureSession;
using testsupport::kFixtureStamp;
using testsupport::kRunningSessionStore;

struct CookieCase {
  const char* name;
  std::string file;
  std::optional<std::string> session;
  std::optional<std::string> stamp;
};

std::string Line(const std::string& domain, const std::string& name, const std::string& value,
                 const std::string& subdomains = "FALSE", const std::string& secure = "FALSE",
                 const std::string& expiry = "1900000000", const std::string& path = "/") {
  return domain + "\t" + subdomains + "\t" + path + "\t" + secure + "\t" + expiry + "\t" + name + "\t" + value + "\n";
}

std::vector<CookieCase> CookieCases() {
  return {
      {"BothOfTheHost", Line(kHost, "BF_SESSION", "s1") + Line(kHost, "BF_STAMP", "t1"), "s1", "t1"},
      {"TheCarriageReturnIsNoPartOfTheValue", "# Netscape HTTP Cookie File\r\n" + Line(kHost, "BF_SESSION", "s1\r"),
       "s1", std::nullopt},
      {"ALookAlikeHostIsNotTheService",
       Line("jubo.example.evil.test", "BF_SESSION", "x") + Line("xjubo.example", "BF_SESSION", "y") +
           Line("jubo-example", "BF_SESSION", "z") + Line(".jubo.example", "BF_SESSION", "w", "TRUE") +
           Line("evil.test\tFALSE\t/\tFALSE\t1\tA\tjubo.example", "BF_STAMP", "v"),
       std::nullopt, std::nullopt},
      {"SubDomainsSecureOrAnotherPathAreNotTaken",
       Line(kHost, "BF_SESSION", "a", "TRUE") + Line(kHost, "BF_SESSION", "b", "FALSE", "TRUE") +
           Line(kHost, "BF_SESSION", "c", "FALSE", "FALSE", "1900000000", "/x") +
           Line(kHost, "BF_SESSION", "d", "FALSE", "FALSE", "soon"),
       std::nullopt, std::nullopt},
      {"TheValueRunsToTheLineEndBlanksAndTabsIncluded", Line(kHost, "BF_SESSION", "a b\tc "), "a b\tc ",
       std::nullopt},
      {"OnlyTheStamp", Line(kHost, "BF_STAMP", "t1"), std::nullopt, "t1"},
      {"ALaterLineReplacesAnEarlierOne",
       Line(kHost, "BF_SESSION", "s1") + Line(kHost, "BF_SESSION", "s2") + Line(kHost, "BF_STAMP", "t1") +
           Line(kHost, "BF_SESSION", "s3"),
       "s2", "t1"},
      {"AScriptProofCookieCounts", "#HttpOnly_" + Line(kHost, "BF_SESSION", "s1"), "s1", std::nullopt},
      {"AnEmptyValueIsNone", Line(kHost, "BF_SESSION", "") + Line(kHost, "BF_STAMP", "t\r"), std::nullopt, "t"},
      {"OtherCookiesAndNoLineEndAtTheEnd", Line(kHost, "OTHER", "o") + "\n" + Line(kHost, "BF_STAMP", "t\n").substr(0, 49),
       std::nullopt, "t"},
  };
}

class SessionCookieLines : public testing::TestWithParam<CookieCase> {};

TEST_P(SessionCookieLines, AreTakenOnlyForTheServiceHostItself) {
  const BrowserSessionCookies found = jubo::FindSessionCookies(GetParam().file, kHost);
  EXPECT_EQ(found.session, GetParam().session);
  EXPECT_EQ(found.stamp, GetParam().stamp);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionCookieLines, testing::ValuesIn(CookieCases()),
                         [](const testing::TestParamInfo<CookieCase>& info) { return info.param.name; });

TEST(BrowserSession, FirefoxByNameInAnyCase) {
  EXPECT_TRUE(jubo::IsFirefox("C:\\Program Files\\Mozilla Firefox\\FIREFOX.EXE"));
  EXPECT_TRUE(jubo::IsFirefox("/usr/bin/firefox-esr"));
  EXPECT_TRUE(jubo::IsFirefox("firefox.desktop"));
  EXPECT_FALSE(jubo::IsFirefox("chromium.desktop"));
  EXPECT_FALSE(jubo::IsFirefox(""));
}

TEST(BrowserSession, TheFirstProfileWithACookieFileIsUsed) {
  testing_support::TemporaryFolder folder;
  const std::filesystem::path profiles = folder / "profiles";
  EXPECT_EQ(jubo::FindFirefoxCookieFile(profiles), std::nullopt);
  std::filesystem::create_directories(profiles / "a.default");
  std::filesystem::create_directories(profiles / "b.work");
  EXPECT_EQ(jubo::FindFirefoxCookieFile(profiles), std::nullopt);
  testing_support::WriteText(profiles / "b.work" / "cookies.txt", "");
  EXPECT_EQ(jubo::FindFirefoxCookieFile(profiles), profiles / "b.work" / "cookies.txt");
}

class BrowserSessionImport : public testsupport::AlertProgramTest {
 protected:
  // The expiry field of each cookie in the program's store, by name (0: none of its own).
  static std::map<std::string, std::string> StoredExpiries() {
    std::map<std::string, std::string> expiries;
    CURL* easy = curl_easy_init();
    curl_slist* cookies = nullptr;
    if (easy && curl_easy_setopt(easy, CURLOPT_SHARE, jubo::CookieShare()) == CURLE_OK) {
      curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &cookies);
    }
    for (const curl_slist* cookie = cookies; cookie; cookie = cookie->next) {
      std::vector<std::string> fields;
      std::string field;
      for (std::istringstream line(cookie->data); std::getline(line, field, '\t');) fields.push_back(field);
      if (fields.size() == 7) expiries[fields[5]] = fields[4];
    }
    curl_slist_free_all(cookies);
    curl_easy_cleanup(easy);
    return expiries;
  }

  void WriteCookieFile(const std::string& host, const std::string& session) {
    const std::filesystem::path profile = userHome / ".mozilla/firefox/x1y2.default-release";
    std::filesystem::create_directories(profile);
    testing_support::WriteText(profile / "cookies.txt",
                               "# Netscape HTTP Cookie File\r\n" + Line(host, "BF_STAMP", "stamp\r") +
                                   Line(host, "BF_SESSION", session + "\r"));
  }

  std::size_t Logins() const {
    std::size_t count = 0;
    for (const standin::Request& request : site.Requests()) count += request.path == "/login.pl" ? 1 : 0;
    return count;
  }

  // The program started with Firefox as its browser, and its first check.
  void StartWithFirefoxAndCheck() {
    site.WithModel([](standin::Model& model) { model.sessions.insert(kFixtureSession); });
    WriteAccountSettings("EnableLoggingFootprint=0\nUseDefaultBrowser=0\nCustomBrowserPath=/usr/bin/firefox-esr\n");
    StartProgram();
    EXPECT_TRUE(Form_Alert->CheckTimer().Enabled());
    EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
    ASSERT_TRUE(RunCheck());
    EXPECT_EQ(handled.back().resultCode, 0);
  }

  void ExpectTheFixturesSessionServedTheFirstRead() {
    EXPECT_EQ(Logins(), 0u);
    EXPECT_EQ(site.Requests().front().Cookie("BF_SESSION"), kFixtureSession);
    EXPECT_EQ(site.Requests().front().Cookie("BF_STAMP"), kFixtureStamp);
  }

  std::string session = site.WithModel([](standin::Model& model) { return model.OpenSession(); });
};

TEST_F(BrowserSessionImport, TheBrowsersLoginServesTheNextCheck) {
  WriteCookieFile("127.0.0.1", session);
  WriteAccountSettings("EnableLoggingFootprint=0\nUseDefaultBrowser=0\nCustomBrowserPath=/usr/lib/firefox/firefox\n");
  StartQuietly();  // the start-up armed the timers and imported the cookies
  // Cookies of this run: no fixed date after which the store would drop them.
  EXPECT_EQ(StoredExpiries(), (std::map<std::string, std::string>{{"BF_SESSION", "0"}, {"BF_STAMP", "0"}}));
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(handled.back().resultCode, 0);
  EXPECT_EQ(Logins(), 0u);
  EXPECT_EQ(site.Requests().front().Cookie("BF_SESSION"), session);
}

TEST_F(BrowserSessionImport, ALookAlikeHostsCookieIsNotTheUsersSession) {
  WriteCookieFile("127.0.0.1.evil.test", session);
  WriteAccountSettings("EnableLoggingFootprint=0\nUseDefaultBrowser=0\nCustomBrowserPath=/usr/bin/FireFox\n");
  StartQuietly();
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(Logins(), 1u);  // the program logged in by itself
  EXPECT_EQ(site.Requests().front().Cookie("BF_SESSION"), "");
}

TEST_F(BrowserSessionImport, TheDesktopsDefaultBrowserDecidesWhenNoneIsChosen) {
  WriteCookieFile("127.0.0.1", session);
  std::filesystem::create_directories(userHome / ".config");
  testing_support::WriteText(userHome / ".config/mimeapps.list",
                             "[Default Applications]\nx-scheme-handler/http=chromium.desktop;\n");
  EXPECT_EQ(jubo::DefaultBrowserName(), "chromium.desktop");
  WriteAccountSettings("EnableLoggingFootprint=0\nUseDefaultBrowser=0\n");  // no path: the desktop's
  StartQuietly();
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(Logins(), 1u);

  testing_support::WriteText(userHome / ".config/mimeapps.list",
                             "[Default Applications]\nx-scheme-handler/http=firefox-esr.desktop\n");
  jubo::ClearCookies();
  Form_Alert->ImportCookiesAndStartTimers();
  EXPECT_TRUE(Form_Alert->CheckTimer().Enabled());
  EXPECT_TRUE(Form_Alert->FootprintLogTimer().Enabled());
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(Logins(), 1u);  // none more
}

}  // namespace

namespace {

TEST_F(BrowserSessionImport, TheRunningFirefoxsSessionStoreServesTheFirstRead) {
  CopyFirefoxFixture(userHome / ".mozilla/firefox");
  StartWithFirefoxAndCheck();
  ExpectTheFixturesSessionServedTheFirstRead();
}

TEST_F(BrowserSessionImport, TheSessionStoreOfTheLastQuitUnderTheConfigFolderServesTheFirstRead) {
  const std::filesystem::path profile = CopyFirefoxFixture(userHome / ".config/mozilla/firefox");
  std::filesystem::rename(profile / kRunningSessionStore, profile / "sessionstore.jsonlz4");
  std::filesystem::remove_all(profile / "sessionstore-backups");
  StartWithFirefoxAndCheck();
  ExpectTheFixturesSessionServedTheFirstRead();
}

TEST_F(BrowserSessionImport, TheRunningFirefoxsLockedCookieDatabaseServesTheFirstRead) {
  const std::filesystem::path profile = CopyFirefoxFixture(userHome / ".mozilla/firefox");
  std::filesystem::remove_all(profile / "sessionstore-backups");
  FirefoxDatabaseLock firefox(profile / "cookies.sqlite");
  firefox.AddCookie("127.0.0.1", "BF_SESSION", kFixtureSession);
  firefox.AddCookie("127.0.0.1", "BF_STAMP", kFixtureStamp);
  const std::string database = testing_support::FileText(profile / "cookies.sqlite");
  const std::string log = testing_support::FileText(profile / "cookies.sqlite-wal");
  StartWithFirefoxAndCheck();
  ExpectTheFixturesSessionServedTheFirstRead();
  // Read from a copy: the live files are as Firefox left them, with nothing beside them.
  EXPECT_EQ(testing_support::FileText(profile / "cookies.sqlite"), database);
  EXPECT_EQ(testing_support::FileText(profile / "cookies.sqlite-wal"), log);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(profile)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"cookies.sqlite", "cookies.sqlite-wal"}));
}

// Firefox keeps its session cookies after the service ended the session (here: the stand-in
// restarted, every session it gave gone). The import gives that pair at the end of every check;
// once the service refused it, it is not set again over the program's own login, and a new pair
// from Firefox (the user logged in there again) serves the next check at once.
TEST_F(BrowserSessionImport, APairTheServiceRefusedIsNotSetAgainANewOneAtOnce) {
  const std::filesystem::path profile = CopyFirefoxFixture(userHome / ".mozilla/firefox");
  StartWithFirefoxAndCheck();
  ExpectTheFixturesSessionServedTheFirstRead();

  const std::uint16_t port = site.Port();
  site.Stop();
  site.WithModel([](standin::Model& model) { model.sessions.clear(); });
  ASSERT_EQ(site.Start(port), port);
  for (int check = 0; check < 3; ++check) {
    ASSERT_TRUE(RunCheck());
    EXPECT_EQ(handled.back().resultCode, 0);
  }
  EXPECT_EQ(Logins(), 1u);  // the program's own login served the later checks

  const std::string session = site.WithModel([](standin::Model& model) { return model.OpenSession(); });
  testsupport::WriteSessionStore(userHome / "recovery.jsonlz4",
                                 R"({"cookies":[{"host":"127.0.0.1","value":")" + session +
                                     R"(","path":"/","name":"BF_SESSION"}]})");
  std::filesystem::rename(userHome / "recovery.jsonlz4", profile / kRunningSessionStore);  // as Firefox writes it
  ASSERT_TRUE(RunCheck());  // its end took the new pair
  site.ClearRequests();
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(Logins(), 0u);
  EXPECT_EQ(site.Requests().front().Cookie("BF_SESSION"), session);
}

struct DamagedProfileCase {
  const char* name;
  std::function<void(const std::filesystem::path& profile, std::unique_ptr<FirefoxDatabaseLock>& lock)> damage;
};

void Overwrite(const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
  std::string text = testing_support::FileText(file);
  text.replace(offset, bytes.size(), bytes);
  testing_support::WriteText(file, text);
}

class DamagedFirefoxProfile : public BrowserSessionImport, public testing::WithParamInterface<DamagedProfileCase> {};

TEST_P(DamagedFirefoxProfile, LeavesTheProgramLoggingInByItself) {
  const std::filesystem::path profile = CopyFirefoxFixture(userHome / ".mozilla/firefox");
  std::unique_ptr<FirefoxDatabaseLock> lock;
  GetParam().damage(profile, lock);
  StartWithFirefoxAndCheck();
  EXPECT_EQ(Logins(), 1u);
  EXPECT_EQ(site.Requests().front().Cookie("BF_SESSION"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFirefoxProfile,
    testing::Values(
        DamagedProfileCase{"TruncatedSessionStore",
                           [](const std::filesystem::path& profile, auto&) {
                             std::filesystem::resize_file(profile / kRunningSessionStore, 1500);
                           }},
        DamagedProfileCase{"CorruptSessionStore",
                           [](const std::filesystem::path& profile, auto&) {
                             Overwrite(profile / kRunningSessionStore, 1000, std::string(64, '\xff'));
                           }},
        DamagedProfileCase{"SessionStoreOfAnotherLength",
                           [](const std::filesystem::path& profile, auto&) {
                             Overwrite(profile / kRunningSessionStore, 8, std::string("\xff\xff\xff\x7f", 4));
                           }},
        DamagedProfileCase{"ValuesNoCookieCanCarry",
                           [](const std::filesystem::path& profile, auto&) {
                             testsupport::WriteSessionStore(
                                 profile / kRunningSessionStore,
                                 R"({"cookies":[{"host":"127.0.0.1","value":"s100001x4;x","path":"/","name":"BF_SESSION"},)"
                                 R"({"host":"127.0.0.1","value":"t4\r\nBF_SESSION=s100001x4","path":"/","name":"BF_STAMP"}]})");
                           }},
        DamagedProfileCase{"LockedCookieDatabase",
                           [](const std::filesystem::path& profile, auto& lock) {
                             std::filesystem::remove_all(profile / "sessionstore-backups");
                             lock = std::make_unique<FirefoxDatabaseLock>(profile / "cookies.sqlite");
                           }},
        DamagedProfileCase{"CorruptCookieDatabase",
                           [](const std::filesystem::path& profile, auto&) {
                             std::filesystem::remove_all(profile / "sessionstore-backups");
                             Overwrite(profile / "cookies.sqlite", 0, std::string(100, 'x'));
                           }},
        DamagedProfileCase{"MissingProfile",
                           [](const std::filesystem::path& profile, auto&) { std::filesystem::remove_all(profile); }}),
    [](const testing::TestParamInfo<DamagedProfileCase>& info) { return info.param.name; });

}  // namespace
