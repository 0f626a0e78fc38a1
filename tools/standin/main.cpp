// jubo-standin: the stand-in Jubo site as a program, for trying the client by hand. It serves
// a demo account whose home page, visitors and community posts gain new items at every
// interval.
//   jubo-standin --email ADDRESS --password PASSWORD [--port N] [--interval SECONDS] [--lf]
//                [--shop-port N]
// Serves on 127.0.0.1 until interrupted; point the client at it with
// JUBO_SERVICE_HOST=127.0.0.1:PORT. With --shop-port it also serves the stand-in shop
// service, with the key pair of JUBO_SHOP_ACCESS_KEY and JUBO_SHOP_SECRET_KEY or, when they
// are not set, a pair made for this run, which it prints for the client's environment.
#include "tools/standin/DemoAccount.h"
#include "tools/standin/Site.h"
#include "tools/standin/Ticker.h"
#include "tools/standin/shop/ShopCatalogue.h"
#include "tools/standin/shop/ShopPages.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: jubo-standin --email ADDRESS --password PASSWORD [--port N] [--interval SECONDS] [--lf]\n"
               "                    [--shop-port N]\n"
               "  --interval   seconds between new items of the demo account (default 180)\n"
               "  --shop-port  also serve the stand-in shop service on this port (0: a free one)\n");
  return 2;
}

// A whole number from first to last, or false.
bool ReadNumber(const char* text, long first, long last, long& number) {
  char* rest = nullptr;
  errno = 0;
  number = std::strtol(text, &rest, 10);
  return errno == 0 && rest != text && *rest == '\0' && number >= first && number <= last;
}

}  // namespace

int main(int argc, char** argv) {
  std::string email;
  std::string password;
  long port = 0;
  long interval = 180;
  long shopPort = -1;  // no shop service
  bool lf = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--email" && hasValue) {
      email = argv[++i];
    } else if (option == "--password" && hasValue) {
      password = argv[++i];
    } else if (option == "--port" && hasValue) {
      if (!ReadNumber(argv[++i], 0, 65535, port)) return Usage();
    } else if (option == "--interval" && hasValue) {
      if (!ReadNumber(argv[++i], 1, 24L * 60 * 60, interval)) return Usage();
    } else if (option == "--shop-port" && hasValue) {
      if (!ReadNumber(argv[++i], 0, 65535, shopPort)) return Usage();
    } else if (option == "--lf") {
      lf = true;
    } else {
      return Usage();
    }
  }
  if (email.empty() || password.empty()) return Usage();

  // Wait for the end signal on this thread; the site's threads and the ticker must not take it.
  // A signal ignored by the starting shell (a background job's SIGINT) would never arrive.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  try {
    standin::Site site;
    site.WithModel([&](standin::Model& model) {
      model.email = email;
      model.password = password;
      standin::SeedDemoAccount(model);
    });
    if (lf) site.SetLineEnd(standin::LineEnd::Lf);
    const auto used = site.Start(static_cast<std::uint16_t>(port));
    standin::Ticker ticker(std::chrono::seconds(interval),
                           [&site] { site.WithModel([](standin::Model& model) { standin::AdvanceDemoAccount(model); }); });
    // The password is the one given on the command line; it is not echoed.
    std::printf("jubo-standin: serving on 127.0.0.1:%u\n", static_cast<unsigned>(used));
    std::printf("jubo-standin: login %s with the given password; new items every %ld s\n", email.c_str(), interval);
    std::fflush(stdout);

    standin::Site shop;
    if (shopPort >= 0) {
      std::string accessKey;
      std::string secretKey;
      const char* keyFromEnvironment = std::getenv("JUBO_SHOP_ACCESS_KEY");
      const char* secretFromEnvironment = std::getenv("JUBO_SHOP_SECRET_KEY");
      const bool made = !keyFromEnvironment || !*keyFromEnvironment || !secretFromEnvironment || !*secretFromEnvironment;
      if (made) {
        standin::MakeShopTestKey(accessKey, secretKey);
      } else {
        accessKey = keyFromEnvironment;
        secretKey = secretFromEnvironment;
      }
      standin::InstallShopPages(shop);
      shop.WithModel([&](standin::Model& model) {
        auto& catalogue = model.Part<standin::ShopCatalogue>();
        catalogue.accessKeyId = accessKey;
        catalogue.secretKey = secretKey;
      });
      const auto shopUsed = shop.Start(static_cast<std::uint16_t>(shopPort));
      std::printf("jubo-standin: shop service on 127.0.0.1:%u\n", static_cast<unsigned>(shopUsed));
      if (made) {
        // A pair made for this run only: the client needs it to sign its requests.
        std::printf("export JUBO_SHOP_HOST=127.0.0.1:%u JUBO_SHOP_ACCESS_KEY=%s JUBO_SHOP_SECRET_KEY=%s\n",
                    static_cast<unsigned>(shopUsed), accessKey.c_str(), secretKey.c_str());
      } else {
        std::printf("jubo-standin: shop requests are checked with the key pair of the environment\n");
      }
      std::fflush(stdout);
    }
    int signal = 0;
    sigwait(&ending, &signal);
    ticker.Stop();
    shop.Stop();
    site.Stop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "jubo-standin: %s\n", error.what());
    return 1;
  }
  return 0;
}
