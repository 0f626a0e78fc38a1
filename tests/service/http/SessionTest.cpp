#include "platform/SteadyClock.h"
#include "platform/StopSignal.h"
#include "service/commands/Exceptions.h"
#include "service/http/AnswerBody.h"
#include "service/http/CookieStore.h"
#include "service/http/HttpTransfer.h"
#include "service/http/ServiceEnvironment.h"
#include "service/http/Session.h"
#include "service/http/SessionTexts.h"
#include "tests/ScopedVariable.h"
#include "tests/service/SiteFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using jubo::CSession;
using standin::Fault;
using testsupport::Bytes;
using testsupport::SiteTest;

namespace {

// Letters a to z cycle, with a newline at every 64th byte, so any prefix is known. For example,
// index 26 is 'a' again and index 63 is '\n'.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = (i % 64 == 63) ? '\n' : static_cast<char>('a' + i % 26);
  return bytes;
}

// ---- Answer body sizing ----

struct BodyCase {
  const char* name;
  std::size_t bodySize;
  Fault fault;
  // requests and pauses are the counts the site and the sleeper must show after the one Get.
  std::optional<std::size_t> expected;  // null answer when absent
  std::size_t requests;
  std::size_t pauses;
};

class BodySizing : public SiteTest, public testing::WithParamInterface<BodyCase> {};

TEST_P(BodySizing, CutsTheBodyAsTheRulesSay) {
  const BodyCase& c = GetParam();
  const std::string body = Pattern(c.bodySize);
  site.AddPage("/body.pl", [body](standin::Model&, const standin::Request&) { return standin::Reply::Bytes(body); },
               standin::Access::Public);
  Fault fault = c.fault;
  // times = -1 makes the fault hit every request. AbsurdContentLength needs this so that each of
  // its five attempts fails the same way.
  fault.times = -1;
  site.SetFault("/body.pl", fault);

  // A session made with no account, reading a public page, so no login is involved.
  CSession session;
  const auto answer = session.Get("/body.pl");

  if (c.expected) {
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(Bytes(*answer), body.substr(0, *c.expected));
  } else {
    EXPECT_EQ(answer, nullptr);
  }
  EXPECT_EQ(site.Requests().size(), c.requests);
  EXPECT_EQ(sleeper.Pauses().size(), c.pauses);
}

// A body without Content-Length is cut at kDefaultSize. When the length is announced, it decides
// the size, even beyond that default: 600000 bytes are kept whole. An announced 40 keeps 40 of 100
// bytes. An empty body gives a null answer with no second attempt.
INSTANTIATE_TEST_SUITE_P(
    Session, BodySizing,
    testing::Values(BodyCase{"WithContentLength", 1000, Fault{}, 1000, 1, 0},
                    BodyCase{"NoContentLengthCutAtDefaultArea", 600000, Fault::Drop(Fault::Transport::NoContentLength),
                             jubo::CAnswerBody::kDefaultSize, 1, 0},
                    BodyCase{"NoContentLengthShortBody", 300, Fault::Drop(Fault::Transport::NoContentLength), 300, 1, 0},
                    BodyCase{"BodyLongerThanContentLength", 100, Fault::WrongLength(40), 40, 1, 0},
                    BodyCase{"ContentLengthBeyondDefaultArea", 600000, Fault{}, 600000, 1, 0},
                    BodyCase{"EmptyBodyIsNoAnswer", 0, Fault{}, std::nullopt, 1, 0},
                    // A terabyte announced: nothing of that size is allocated, and the
                    // connection closing short of it is a failed transfer, tried again.
                    BodyCase{"AbsurdContentLength", 100, Fault::WrongLength(1ull << 40), std::nullopt, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The send loop ----

enum class Verb { Get, Post };

struct SendCase {
  const char* name;
  Verb verb;
  // Refusals are sends that find the site stopped. A count of 99 never restarts it, so every
  // attempt is refused.
  int refusals;  // sends that find no one listening (99: never anyone)
  std::optional<Fault> fault;
  bool warm;  // the session has read a page before, so a live connection is at hand
  bool answered;
  std::size_t requests;
  std::size_t pauses;
};

class SendLoop : public SiteTest, public testing::WithParamInterface<SendCase> {};

TEST_P(SendLoop, RepeatsOnlyWhatCannotHaveReachedTheService) {
  const SendCase& c = GetParam();
  AddPublicPage("/send.pl", "done\n");
  if (c.fault) site.SetFault("/send.pl", *c.fault);
  // The site is stopped, and the pause hook restarts it at pause number refusals. With 2, the
  // third send finds it listening: 1 request and 2 pauses.
  if (c.refusals > 0) {
    site.Stop();
    sleeper.onPause = [this, &c](int pause) {
      if (pause == c.refusals) site.Start(port);
    };
  }

  CSession session;
  // The warm read is wiped from the record, so the counts cover only /send.pl.
  if (c.warm) {
    AddPublicPage("/warm.pl", "warm\n");
    ASSERT_NE(session.Get("/warm.pl"), nullptr);
    site.ClearRequests();
  }
  std::unique_ptr<jubo::CLineStream> answer;
  bool unconfirmed = false;
  // An unanswered POST throws CUnconfirmedPostException rather than returning null. The flag
  // records that so it can be checked against the verb.
  try {
    answer = c.verb == Verb::Get ? session.Get("/send.pl") : session.Post("/send.pl", "text=1");
  } catch (const jubo::CUnconfirmedPostException&) {
    unconfirmed = true;
  }

  EXPECT_EQ(answer != nullptr, c.answered);
  // Every unanswered POST here went out, so none may be taken for a failure worth repeating.
  EXPECT_EQ(unconfirmed, c.verb == Verb::Post && !c.answered);
  EXPECT_EQ(site.Requests().size(), c.requests);
  // Every pause between attempts is 500 ms.
  EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>(c.pauses, 500ms));
}

// times says how many requests the fault hits, and -1 means every one.
Fault Repeated(Fault fault, int times) {
  fault.times = times;
  return fault;
}

// GetDroppedTwiceThenAnswered works out as two dropped answers and then a served one: 3 requests
// and 2 pauses. Every dropped POST shows 1 request and no pause, because it is never sent again.
INSTANTIATE_TEST_SUITE_P(
    Session, SendLoop,
    testing::Values(
        SendCase{"GetRefusedTwiceThenAnswered", Verb::Get, 2, std::nullopt, false, true, 1, 2},
        SendCase{"GetNeverAnswered", Verb::Get, 99, std::nullopt, false, false, 0, 5},
        SendCase{"GetDroppedTwiceThenAnswered", Verb::Get, 0,
                 Repeated(Fault::Drop(Fault::Transport::DropAfterBody), 2), false, true, 3, 2},
        SendCase{"PostRefusedTwiceThenAnswered", Verb::Post, 2, std::nullopt, false, true, 1, 2},
        SendCase{"PostDroppedAfterBodyIsNotRepeated", Verb::Post, 0, Fault::Drop(Fault::Transport::DropAfterBody),
                 false, false, 1, 0},
        SendCase{"PostDroppedBeforeBodyIsNotRepeated", Verb::Post, 0, Fault::Drop(Fault::Transport::DropBeforeBody),
                 false, false, 1, 0},
        // libcurl sends a request again by itself when a reused connection dies unanswered.
        SendCase{"PostDroppedOnAWarmSessionIsNotRepeated", Verb::Post, 0,
                 Fault::Drop(Fault::Transport::DropAfterBody), true, false, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// libcurl is C: a failure while the body grows must come back as a short count, never as an
// exception through libcurl's frames.
TEST(Transfer, TheWriteCallbackThrowsNothingIntoLibcurl) {
  // noexcept is an unevaluated check, so the null arguments are never passed. Only the declaration
  // is tested, at compile time.
  static_assert(noexcept(jubo::WriteAnswerBytes(nullptr, 0, 0, nullptr)));
}

// ---- What goes out ----

TEST_F(SiteTest, RequestsCarryTheServiceHeadersAndTheBodyAsGiven) {
  // The three calls cover one each of GET, url-encoded POST and multipart POST, and every one must
  // carry the common headers.
  AddPublicPage("/echo.pl", "ok\n");
  jubo::MultipartBody multipart;
  jubo::BeginMultipart(multipart);
  jubo::AddFormField("a", "1", multipart);
  jubo::EndMultipart(multipart);

  CSession session;
  ASSERT_NE(session.Get("/echo.pl?x=1&y=%41"), nullptr);
  ASSERT_NE(session.Post("/echo.pl", "a=1&b=%26"), nullptr);
  ASSERT_NE(session.PostMultipart("/echo.pl", multipart), nullptr);

  const auto requests = site.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const standin::Request& request : requests) {
    EXPECT_EQ(request.Header("User-Agent"), "Jubo Alert");
    EXPECT_EQ(request.Header("Accept-Language"), "ja");
    EXPECT_EQ(request.Header("Pragma"), "no-cache");
    // No Expect header goes out, so a POST body is not held back waiting for a 100 Continue
    // answer.
    EXPECT_FALSE(request.HasHeader("Expect"));
  }
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/echo.pl?x=1&y=%41");
  EXPECT_EQ(requests[0].Header("Accept"), "text/*");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].Header("Accept"), "text/*");
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[1].body, "a=1&b=%26");
  EXPECT_EQ(requests[2].method, "POST");
  EXPECT_EQ(requests[2].Header("Accept"), "text/xml, application/xml, application/xhtml+xml, text/html, text/plain");
  EXPECT_EQ(requests[2].Header("Content-Type"), "multipart/form-data; boundary=---------------------------7d61f433603b0");
  EXPECT_EQ(requests[2].body, std::string(multipart.begin(), multipart.end()));
}

// The expected layout has each part open with "--" and the boundary. The file part has an empty
// filename, the octet-stream type and no content. The closing boundary ends in "--".
TEST(Multipart, BuildsTheServiceLayoutByteForByte) {
  jubo::MultipartBody body;
  jubo::BeginMultipart(body);
  jubo::AddFormField("a", "1", body);
  jubo::AddEmptyFilePart("f", body);
  jubo::EndMultipart(body);

  const std::string boundary = "---------------------------7d61f433603b0";
  const std::string expected = "--" + boundary + "\r\n" +
                               "Content-Disposition: form-data; name=\"a\"\r\n"
                               "\r\n"
                               "1\r\n"
                               "--" + boundary + "\r\n" +
                               "Content-Disposition: form-data; name=\"f\"; filename=\"\"\r\n"
                               "Content-Type: application/octet-stream\r\n"
                               "\r\n"
                               "\r\n"
                               "--" + boundary + "--\r\n";
  EXPECT_EQ(std::string(body.begin(), body.end()), expected);
}

TEST_F(SiteTest, RejectsPathsThatAreNotPathsOfTheService) {
  CSession session;
  // The three paths have no leading slash, contain a space, and are empty. Each must throw the
  // request-failed text before anything reaches the site.
  for (const char* path : {"home.pl", "/a b.pl", ""}) {
    try {
      session.Get(path);
      // This is reached only if Get returned without throwing.
      ADD_FAILURE() << path;
    } catch (const char* text) {
      EXPECT_STREQ(text, jubo::kRequestFailedText) << path;
    }
  }
  EXPECT_TRUE(site.Requests().empty());
}

// ---- Redirects ----

struct RedirectCase {
  const char* name;
  int status;
  std::string location;  // "{port}" stands for the site's port
  bool post;
  std::vector<std::string> received;
  std::string answer;
};

class Redirects : public SiteTest, public testing::WithParamInterface<RedirectCase> {};

TEST_P(Redirects, FollowsOnlyToTheServiceHost) {
  const RedirectCase& c = GetParam();
  std::string location = c.location;
  // Six is the length of "{port}", which is replaced by the fixture's real port.
  if (const auto at = location.find("{port}"); at != std::string::npos) location.replace(at, 6, std::to_string(port));
  site.AddPage(
      "/jump.pl",
      [&c, location](standin::Model&, const standin::Request&) {
        standin::Reply reply = standin::Reply::Page("moved\n", c.status);
        reply.headers.emplace_back("Location", location);
        return reply;
      },
      standin::Access::Public);
  AddPublicPage("/target.pl", "target\n");

  CSession session;
  const auto answer = c.post ? session.Post("/jump.pl", "a=1") : session.Get("/jump.pl");

  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(Bytes(*answer), c.answer);
  EXPECT_EQ(Received(), c.received);
}

// A redirect is followed only over http to the same host and port, and a 303 turns the POST into a
// GET. A redirect that is not followed hands over its own body, "moved".
INSTANTIATE_TEST_SUITE_P(
    Session, Redirects,
    testing::Values(
        RedirectCase{"SameHostRelative", 302, "/target.pl", false, {"GET /jump.pl", "GET /target.pl"}, "target\r\n"},
        RedirectCase{"SameHostAbsolute", 301, "http://127.0.0.1:{port}/target.pl", false,
                     {"GET /jump.pl", "GET /target.pl"}, "target\r\n"},
        RedirectCase{"PostSeeOtherBecomesGet", 303, "/target.pl", true, {"POST /jump.pl", "GET /target.pl"}, "target\r\n"},
        RedirectCase{"OtherHostNotFollowed", 302, "http://jubo.invalid/target.pl", false, {"GET /jump.pl"}, "moved\r\n"},
        RedirectCase{"OtherSchemeNotFollowed", 302, "ftp://127.0.0.1:{port}/target.pl", false, {"GET /jump.pl"},
                     "moved\r\n"},
        // Another port of the same host is another server.
        RedirectCase{"OtherPortNotFollowed", 302, "http://127.0.0.1:1/target.pl", false, {"GET /jump.pl"},
                     "moved\r\n"},
        RedirectCase{"HttpsNotFollowed", 302, "https://127.0.0.1:{port}/target.pl", false, {"GET /jump.pl"},
                     "moved\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Cookies ----

TEST_F(SiteTest, CookiesOfOneSessionServeTheNextSessionsOnAnyThread) {
  {
    // The login runs in its own session, which is destroyed at the closing brace. The reads below
    // can therefore only use cookies kept outside that session.
    CSession login;
    ASSERT_NE(login.Post("/login.pl", std::string("email=taro%40example.com&password=") + testsupport::kPassword), nullptr);
  }
  // The login opened the model's only session, so its first element is the id the reads must send.
  const std::string session = site.WithModel([](standin::Model& model) { return *model.sessions.begin(); });

  auto read = [] {
    CSession next;
    auto page = next.Get("/home.pl");
    return page ? testsupport::Lines(*page) : std::vector<std::wstring>();
  };
  const auto here = read();
  const auto there = std::async(std::launch::async, read).get();

  const auto requests = site.Requests();
  // requests[0] is the login POST, so the loop checks only the two reads, one of them made on
  // another thread.
  ASSERT_EQ(requests.size(), 3u);
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].Cookie("BF_SESSION"), session);
    EXPECT_FALSE(requests[i].Cookie("BF_STAMP").empty());
  }
  EXPECT_EQ(here, there);
  EXPECT_NE(std::find(here.begin(), here.end(), L"<!--[myProfile]-->\r"), here.end());  // the member page
}

// Each read makes a new CSession. Connection ids in the request record show when one was reused.
TEST_F(SiteTest, TheNextSessionOfAThreadReadsOnTheSameConnectionAndAPostGoesOutOnAFreshOne) {
  const auto read = [] {
    CSession session;
    return session.Get("/home.pl") != nullptr;
  };
  ASSERT_TRUE(read());
  ASSERT_TRUE(read());
  ASSERT_TRUE(std::async(std::launch::async, read).get());  // another thread: a connection of its own
  {
    CSession login;
    ASSERT_NE(login.Post("/login.pl", std::string("email=taro%40example.com&password=") + testsupport::kPassword), nullptr);
  }
  ASSERT_TRUE(read());

  const auto requests = site.Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[1].connection, requests[0].connection);
  EXPECT_NE(requests[2].connection, requests[0].connection);
  // The login POST went out on a connection other than either reading connection.
  EXPECT_NE(requests[3].connection, requests[0].connection);  // the POST
  EXPECT_NE(requests[3].connection, requests[2].connection);
  // and the read after it takes one of the thread's open connections again
  EXPECT_TRUE(requests[4].connection == requests[0].connection || requests[4].connection == requests[3].connection);

  // A connection the site has ended is not a dead end: the next read opens another.
  site.Stop();
  site.Start(port);
  ASSERT_TRUE(read());
}

TEST_F(SiteTest, ACookieSetForTheServiceHostIsSent) {
  EXPECT_TRUE(jubo::SetServiceCookie("BF_SESSION", "from-browser"));
  // A value with a tab and a name with '=' are refused. Only BF_SESSION reaches the Cookie header.
  EXPECT_FALSE(jubo::SetServiceCookie("BF_STAMP", "two\tfields"));
  EXPECT_FALSE(jubo::SetServiceCookie("A=B", "x"));

  CSession session;
  ASSERT_NE(session.Get("/home.pl"), nullptr);
  ASSERT_EQ(site.Requests().size(), 1u);
  EXPECT_EQ(site.Requests()[0].Header("Cookie"), "BF_SESSION=from-browser");
}

// ---- Ending a transfer ----

struct StopCase {
  const char* name;
  Fault fault;
};

class StopRequest : public SiteTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopRequest, EndsASlowAnswerPromptlyAndSendsNothingMore) {
  AddPublicPage("/slow.pl", "slow\n");
  site.SetFault("/slow.pl", GetParam().fault);  // holds the answer until the site stops

  // The binding is made on the thread that runs the transfer, and the main thread requests the
  // stop.
  platform::StopSignal stop;
  auto answer = std::async(std::launch::async, [&stop] {
    platform::StopSignalBinding binding(stop);
    CSession session;
    return session.Get("/slow.pl") == nullptr;
  });
  // Waiting until the site holds the request makes the stop land during the transfer, not before
  // it starts.
  ASSERT_TRUE(site.WaitForRequests(1, 10s));
  stop.Request();

  // The site still holds the answer; only the stop can end the transfer.
  ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(answer.get());
  EXPECT_EQ(site.Requests().size(), 1u);
  // No pause follows, so a stopped transfer is not tried again.
  EXPECT_TRUE(sleeper.Pauses().empty());
}

INSTANTIATE_TEST_SUITE_P(Session, StopRequest,
                         testing::Values(StopCase{"BeforeTheAnswer", Fault::Delay(std::chrono::hours(1))},
                                         StopCase{"InTheMiddleOfTheBody", Fault::Drop(Fault::Transport::Stall)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteTest, ATransferThatMovesNothingForTheIdleTimeFails) {
  // Short limits let the stall end the transfer quickly instead of hanging the test.
  jubo::SetSessionTimeouts({2000ms, 100ms});
  AddPublicPage("/slow.pl", "slow\n");
  site.SetFault("/slow.pl", Fault::Drop(Fault::Transport::Stall));

  // The transfer may give up before the site has even read the request: each count waits for
  // the requests sent to arrive.
  CSession session;
  // The stalled POST went out once and is not repeated, so the session throws
  // CUnconfirmedPostException.
  EXPECT_THROW(session.Post("/slow.pl", "a=1"), jubo::CUnconfirmedPostException);
  EXPECT_TRUE(site.WaitForRequests(1, 10s));
  EXPECT_EQ(site.Requests().size(), 1u);

  // A GET that stalls is asked again, as any failed send.
  site.ClearRequests();
  // With the stall set on every request, the GET fails all five attempts and returns null.
  site.SetFault("/slow.pl", Repeated(Fault::Drop(Fault::Transport::Stall), -1));
  EXPECT_EQ(session.Get("/slow.pl"), nullptr);
  EXPECT_TRUE(site.WaitForRequests(5, 10s));
  EXPECT_EQ(site.Requests().size(), 5u);
}

// Every reading of the clock moves it on by a step, so a transfer's time limits run out after
// a few turns of its loop instead of in real minutes.
class RacingClock : public platform::ISteadyClock {
 public:
  // The constructor installs this clock and keeps the previous one, and the destructor puts it
  // back. Copying is deleted so the clock is restored only once.
  explicit RacingClock(std::chrono::milliseconds step) : step_(step), previous_(platform::SetSteadyClock(this)) {}
  RacingClock(const RacingClock&) = delete;
  RacingClock& operator=(const RacingClock&) = delete;
  ~RacingClock() override { platform::SetSteadyClock(previous_); }

  // Every reading advances the time by step under the lock, so no two readers get the same time.
  // With a 5 s step, a 2 min deadline passes after 24 readings.
  platform::SteadyTime Now() const override {
    std::lock_guard lock(mutex_);
    now_ += step_;
    return now_;
  }

 private:
  mutable std::mutex mutex_;
  mutable platform::SteadyTime now_;
  std::chrono::milliseconds step_;
  platform::ISteadyClock* previous_;
};

struct LimitCase {
  const char* name;
  jubo::SessionTimeouts timeouts;
};

class TransferLimits : public SiteTest, public testing::WithParamInterface<LimitCase> {};

// A server that sends a byte now and then never lets the idle time run out; the low-speed
// limit and the deadline end such a transfer all the same, as a transport failure.
TEST_P(TransferLimits, EndATrickleAsATransportFailure) {
  jubo::SetSessionTimeouts(GetParam().timeouts);
  AddPublicPage("/trickle.pl", std::string(1000, 'x') + "\n");
  site.SetFault("/trickle.pl", Fault::Trickle(10ms));  // five real seconds for the page
  // Made after the fault is set and before the session, so the transfer reads this clock from its
  // start.
  const RacingClock clock(5s);

  CSession session;
  const auto answer = session.Get("/trickle.pl");

  // The first send gave up; the second, served without the fault, was answered.
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(Bytes(*answer), std::string(1000, 'x') + "\r\n");
  // Two requests and one pause show that the limit ended only the first send, as a transport
  // failure that is retried.
  EXPECT_EQ(site.Requests().size(), 2u);
  EXPECT_EQ(sleeper.Pauses().size(), 1u);
}

// The idle limit is an hour, so only the low-speed limit or the deadline can end a trickle. Each
// case sets one of those two short and leaves the other at 0 or an hour.
jubo::SessionTimeouts Limits(double bytesPerSecond, std::chrono::milliseconds deadline) {
  jubo::SessionTimeouts timeouts;
  timeouts.connect = 2000ms;
  timeouts.idle = std::chrono::hours(1);
  timeouts.lowSpeedBytesPerSecond = bytesPerSecond;
  timeouts.lowSpeedWindow = 60s;
  timeouts.deadline = deadline;
  return timeouts;
}

INSTANTIATE_TEST_SUITE_P(Session, TransferLimits,
                         testing::Values(LimitCase{"LowSpeed", Limits(64, std::chrono::hours(1))},
                                         LimitCase{"Deadline", Limits(0, 2min)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Where requests go ----

using testing_support::ScopedVariable;

TEST_F(SiteTest, LoopbackIsReachedDirectlyWhateverProxyTheEnvironmentNames) {
  AddPublicPage("/direct.pl", "direct\n");
  jubo::ServiceEnvironment environment;
  // A proxy is named where nothing listens, yet the loopback page is still reached.
  environment.proxy = "http://127.0.0.1:9";  // nothing listens there
  jubo::SetServiceEnvironment(environment);

  CSession session;
  const auto answer = session.Get("/direct.pl");

  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(Bytes(*answer), "direct\r\n");
}

TEST_F(SiteTest, TheEnvironmentOverridesTheServiceHostSetting) {
  AddPublicPage("/where.pl", "here\n");
  // The host setting points at port 1, and the variable gives the real port. The environment is
  // read while the variable exists, and its result stays in effect after the variable is restored.
  jubo::SetServiceHost({"127.0.0.1", 1});  // nothing listens there
  {
    const ScopedVariable variable("JUBO_SERVICE_HOST", ("127.0.0.1:" + std::to_string(port)).c_str());
    jubo::SetServiceEnvironment(jubo::ReadServiceEnvironment());
  }

  CSession session;
  const auto answer = session.Get("/where.pl");

  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(Bytes(*answer), "here\r\n");
  EXPECT_EQ(jubo::ServiceSite(), "http://127.0.0.1:" + std::to_string(port));
}

// The worker never reads the environment: a change on the main thread after start-up counts
// only once the environment is read again there.
TEST_F(SiteTest, TheEnvironmentIsReadWhenAskedNotAtEveryTransfer) {
  AddPublicPage("/where.pl", "here\n");
  // The variable is set but never read, so the session still reaches the fixture's port.
  // ServiceSite changes only after ReadServiceEnvironment.
  const ScopedVariable variable("JUBO_SERVICE_HOST", "127.0.0.1:1");  // nothing listens there

  CSession session;
  EXPECT_NE(session.Get("/where.pl"), nullptr);
  EXPECT_EQ(jubo::ServiceSite(), "http://127.0.0.1:" + std::to_string(port));

  jubo::SetServiceEnvironment(jubo::ReadServiceEnvironment());
  EXPECT_EQ(jubo::ServiceSite(), "http://127.0.0.1:1");
}

// "bad host" leaves host empty. A null value unsets a variable. ALL_PROXY is used while http_proxy
// is unset, and the lower-case http_proxy wins once it is set.
TEST(ServiceEnvironment, TakesTheProxyAsLibcurlWould) {
  const ScopedVariable host("JUBO_SERVICE_HOST", "bad host");
  const ScopedVariable upper("HTTP_PROXY", "http://ignored:1");  // libcurl ignores the upper-case name for http
  const ScopedVariable all("ALL_PROXY", "http://all:2");
  const ScopedVariable none("no_proxy", "a.example");
  const ScopedVariable lowerAll("all_proxy", nullptr);
  const ScopedVariable noLower("http_proxy", nullptr);
  jubo::ServiceEnvironment environment = jubo::ReadServiceEnvironment();
  EXPECT_FALSE(environment.host);
  EXPECT_EQ(environment.proxy, "http://all:2");
  EXPECT_EQ(environment.noProxy, "a.example");
  {
    const ScopedVariable lower("http_proxy", "http://lower:3");
    EXPECT_EQ(jubo::ReadServiceEnvironment().proxy, "http://lower:3");
  }
}

struct HostCase {
  const char* text;
  bool valid;
  std::string name;
  unsigned port;
};

class ServiceHostText : public testing::TestWithParam<HostCase> {};

TEST_P(ServiceHostText, ParsesHostAndPort) {
  const HostCase& c = GetParam();
  // A rejected text must leave both fields as preset, "kept" and 1.
  jubo::ServiceHost host{"kept", 1};
  EXPECT_EQ(jubo::ParseServiceHost(c.text, host), c.valid);
  EXPECT_EQ(host.name, c.valid ? c.name : "kept");
  EXPECT_EQ(host.port, c.valid ? c.port : 1u);
}

// Text without a port gets 80. Port 0 and port 65536 are out of range. Texts with '/' or '@' are
// rejected. Cases are named by index, since the texts hold characters a test name cannot have.
INSTANTIATE_TEST_SUITE_P(Session, ServiceHostText,
                         testing::Values(HostCase{"jubo.example", true, "jubo.example", 80},
                                         HostCase{"127.0.0.1:8080", true, "127.0.0.1", 8080},
                                         HostCase{"host:65535", true, "host", 65535},
                                         HostCase{"", false, "", 0}, HostCase{":80", false, "", 0},
                                         HostCase{"host:", false, "", 0}, HostCase{"host:0", false, "", 0},
                                         HostCase{"host:65536", false, "", 0}, HostCase{"host:8x", false, "", 0},
                                         HostCase{"evil.example/@host", false, "", 0},
                                         HostCase{"user@host", false, "", 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
