#include "platform/qt/BrowserLauncher.h"

#include "platform/qt/RecordingBrowser.h"

#include "tests/FileText.h"
#include "tests/QtApplication.h"
#include "tests/TemporaryFolder.h"

#include <QDesktopServices>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

struct AddressCase {
  const char* url;
  bool web;
};

class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyHttpAndHttpsWithAHost) {
  testing_support::QtApplication app;
  EXPECT_EQ(platform::IsWebAddress(GetParam().url), GetParam().web) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    testing::Values(AddressCase{"http://jubo.example/home.pl", true}, AddressCase{"HTTPS://jubo.example/", true},
                    AddressCase{"http://jubo.example/search?q=日本 語&x=1", true}, AddressCase{"http://", false},
                    AddressCase{"ftp://jubo.example/", false}, AddressCase{"file:///etc/passwd", false},
                    AddressCase{"javascript:alert(1)", false}, AddressCase{" http://jubo.example/", false},
                    AddressCase{"--new-window=http://x/", false}, AddressCase{"", false}));

class BrowserLauncherTest : public testing::Test {
 protected:
  // A browser that writes its argument count and its arguments, one a line.
  std::string FakeBrowser() {
    const auto script = folder / "browser";
    testing_support::WriteText(script, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                           (folder / "arguments.tmp").string() + "\"\nmv \"" +
                                           (folder / "arguments.tmp").string() + "\" \"" + (folder / "arguments").string() +
                                           "\"\n");
    ::chmod(script.c_str(), 0700);
    return script.string();
  }

  std::string WaitForArguments() {
    for (int i = 0; i < 500 && !std::filesystem::exists(folder / "arguments"); ++i) std::this_thread::sleep_for(10ms);
    return testing_support::FileText(folder / "arguments");
  }

  testing_support::QtApplication app;
  testing_support::TemporaryFolder folder;
};

TEST_F(BrowserLauncherTest, TheChosenBrowserGetsTheAddressAsItsOneArgument) {
  const std::string url = "http://jubo.example/a b;touch " + (folder / "pwned").string() + "&x=$(id)'\"";
  ASSERT_TRUE(platform::OpenInBrowser(url, FakeBrowser()));
  EXPECT_EQ(WaitForArguments(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST_F(BrowserLauncherTest, WithoutABrowserTheDesktopOpensIt) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  EXPECT_TRUE(platform::OpenInBrowser("https://jubo.example/home.pl", ""));
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0], QUrl("https://jubo.example/home.pl"));
}

TEST_F(BrowserLauncherTest, OtherAddressesAreNotOpened) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  EXPECT_FALSE(platform::OpenInBrowser("file:///etc/passwd", ""));
  EXPECT_FALSE(platform::OpenInBrowser("--help", FakeBrowser()));
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(catcher.opened.empty());
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(std::filesystem::exists(folder / "arguments"));
}

TEST_F(BrowserLauncherTest, AnInstalledLauncherGetsTheCheckedAddressesInPlaceOfTheBrowser) {
  platform::RecordingBrowser browser;
  {
    platform::ScopedBrowserLauncher installed(browser);
    EXPECT_TRUE(platform::OpenInBrowser("http://jubo.example/home.pl", "/usr/bin/firefox"));
    EXPECT_FALSE(platform::OpenInBrowser("file:///etc/passwd", ""));
  }
  ASSERT_EQ(browser.Opened().size(), 1u);
  EXPECT_EQ(browser.Opened()[0], (platform::OpenedPage{"http://jubo.example/home.pl", "/usr/bin/firefox"}));
  EXPECT_EQ(platform::SetBrowserLauncher(nullptr), nullptr);  // the real launch is back
}

}  // namespace

#include "BrowserLauncherTest.moc"
