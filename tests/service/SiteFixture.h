#pragma once
// A stand-in site on 127.0.0.1 with the service host pointed at it, an empty cookie store,
// short time-outs and a sleeper that records pauses instead of waiting.
#include "platform/Sleeper.h"
#include "service/http/CookieStore.h"
#include "service/text/LineStream.h"
#include "service/http/ServiceEnvironment.h"
#include "service/http/ServiceHost.h"
#include "service/http/SessionTimeouts.h"
#include "tools/standin/Site.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr const char* kEmail = "taro@example.com";
inline constexpr const char* kPassword = "secret";

class RecordingSleeper : public platform::ISleeper {
 public:
  // Called with the number of the pause (1 for the first) before it returns.
  std::function<void(int)> onPause;

  void Sleep(std::chrono::milliseconds duration) override {
    int number;
    {
      std::lock_guard lock(mutex_);
      pauses_.push_back(duration);
      number = static_cast<int>(pauses_.size());
    }
    if (onPause) onPause(number);
  }

  std::vector<std::chrono::milliseconds> Pauses() const {
    std::lock_guard lock(mutex_);
    return pauses_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::chrono::milliseconds> pauses_;
};

class SiteTest : public testing::Test {
 protected:
  void SetUp() override {
    jubo::ClearCookies();
    site.WithModel([](standin::Model& model) {
      model.email = kEmail;
      model.password = kPassword;
    });
    port = site.Start();
    // The environment would override the setting; tests reach the stand-in and nothing else.
    savedEnvironment_ = jubo::GetServiceEnvironment();
    jubo::SetServiceEnvironment({});
    jubo::SetServiceHost({"127.0.0.1", port});
    jubo::SetSessionTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(10000)});
    previousSleeper_ = platform::SetSleeper(&sleeper);
  }

  void TearDown() override {
    platform::SetSleeper(previousSleeper_);
    site.Stop();
    jubo::SetSessionTimeouts({});
    jubo::ClearCookies();
    jubo::SetServiceEnvironment(savedEnvironment_);
  }

  // "METHOD target" of every request the site received.
  std::vector<std::string> Received() const {
    std::vector<std::string> lines;
    for (const standin::Request& request : site.Requests()) lines.push_back(request.method + " " + request.target);
    return lines;
  }

  // A page of fixed text that needs no login.
  void AddPublicPage(const std::string& path, std::string text) {
    site.AddPage(path, [text](standin::Model&, const standin::Request&) { return standin::Reply::Page(text); },
                 standin::Access::Public);
  }

  standin::Site site;
  std::uint16_t port = 0;
  RecordingSleeper sleeper;

 private:
  platform::ISleeper* previousSleeper_ = nullptr;
  jubo::ServiceEnvironment savedEnvironment_;
};

inline std::string Bytes(jubo::CLineStream& stream) {
  return stream.GetLength() == 0 ? std::string() : std::string(stream.GetBuffer(), stream.GetLength());
}

inline std::vector<std::wstring> Lines(jubo::CLineStream& stream) {
  std::vector<std::wstring> lines;
  std::wstring line;
  while (stream.GetLine(line)) lines.push_back(line);
  return lines;
}

}  // namespace testsupport
