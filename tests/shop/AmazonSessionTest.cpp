// The shop client's HTTP session against the stand-in: body cut, send loops and their
// pauses, the thumbnail rules (success status, http or https, address limits, redirects).
#include "shop/AmazonSession.h"
#include "tests/shop/ShopFixture.h"
#include "tools/standin/Fault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using shoptest::ShopTest;
using standin::Fault;

// Adds two helpers on the shop fixture: AddBytes serves fixed bytes on a public path, and Url
// builds an http address on the fixture's host.
class AmazonSessionTest : public ShopTest {
 protected:
  void AddBytes(const std::string& path, std::string bytes, int status = 200,
                std::vector<std::pair<std::string, std::string>> headers = {}) {
    // The lambda holds copies of the bytes, status and headers, so each request to the path gets
    // the same reply.
    shop.AddPage(
        path,
        [bytes, status, headers](standin::Model&, const standin::Request&) {
          standin::Reply reply = standin::Reply::Bytes(bytes, status);
          reply.headers = headers;
          return reply;
        },
        standin::Access::Public);
  }

  std::string Url(const std::string& path) const { return "http://" + host + path; }
};

// Without Content-Length, Get reads into a fixed area of 524288 bytes (512 × 1024) and cuts 600000
// bytes there.
TEST_F(AmazonSessionTest, AnAnswerWithoutLengthIsCutAtTheDefaultArea) {
  AddBytes("/big", std::string(600000, 'x'));
  shop.SetFault("/big", Fault::Drop(Fault::Transport::NoContentLength));
  std::vector<char> body;
  ASSERT_TRUE(CAmazonSession().Get("/big", body));
  EXPECT_EQ(body.size(), 524288u);
}

// With the length announced, all 700000 bytes are kept, though they exceed that area.
TEST_F(AmazonSessionTest, AnAnswerOfItsAnnouncedLengthIsKeptWhole) {
  AddBytes("/exact", std::string(700000, 'y'));
  std::vector<char> body;
  ASSERT_TRUE(CAmazonSession().Get("/exact", body));
  EXPECT_EQ(body.size(), 700000u);
}

// Two drops before the body cost two sends, each followed by a 1000 ms pause, and the third send
// succeeds.
TEST_F(AmazonSessionTest, GetSendsFiveTimesWithASecondAfterEachFailure) {
  AddBytes("/flaky", "<ok/>");
  Fault drop = Fault::Drop(Fault::Transport::DropBeforeBody);
  drop.times = 2;
  shop.SetFault("/flaky", drop);
  std::vector<char> body;
  ASSERT_TRUE(CAmazonSession().Get("/flaky", body));
  EXPECT_EQ(std::string(body.begin(), body.end()), "<ok/>");
  EXPECT_EQ(sleeper.Pauses(), (std::vector<std::chrono::milliseconds>{1000ms, 1000ms}));

  // With times = -1 every send is dropped: Get gives up after five and pauses after each, so the
  // pauses still held from the first part reach 2 + 5.
  drop.times = -1;
  shop.SetFault("/flaky", drop);
  shop.ClearRequests();
  EXPECT_FALSE(CAmazonSession().Get("/flaky", body));
  EXPECT_EQ(CountPath("/flaky"), 5u);
  EXPECT_EQ(sleeper.Pauses().size(), 2u + 5u);
}

// An empty body with status 200 fails at once: one send and no pause.
TEST_F(AmazonSessionTest, AnEmptyAnswerFailsWithoutAnotherSend) {
  AddBytes("/empty", "");
  std::vector<char> body{'a'};
  EXPECT_FALSE(CAmazonSession().Get("/empty", body));
  EXPECT_EQ(CountPath("/empty"), 1u);
  EXPECT_TRUE(sleeper.Pauses().empty());
}

// Get and Download on one session differ in Accept; both carry the same User-Agent.
TEST_F(AmazonSessionTest, RequestsNameTheProgramAndWhatTheyAccept) {
  AddBytes("/page", "<ok/>");
  AddBytes("/picture", "GIF89a");
  std::vector<char> body;
  std::vector<unsigned char> bytes;
  int count = 0;
  CAmazonSession session;
  ASSERT_TRUE(session.Get("/page", body));
  ASSERT_TRUE(session.Download(Url("/picture"), bytes, count));
  const auto requests = shop.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("User-Agent"), "Jubo Alert");
  EXPECT_EQ(requests[0].Header("Accept"), "text/*");
  EXPECT_EQ(requests[0].Header("Accept-Language"), "ja");
  EXPECT_EQ(requests[1].Header("User-Agent"), "Jubo Alert");
  EXPECT_EQ(requests[1].Header("Accept"), "image/jpeg, image/gif, image/png");
}

// Bytes with a zero among them come back whole, and count is their number.
TEST_F(AmazonSessionTest, ADownloadGivesTheBytesAndTheirCount) {
  AddBytes("/picture", std::string("\x01\x02\x00\x03", 4));
  std::vector<unsigned char> bytes;
  int count = 0;
  ASSERT_TRUE(CAmazonSession().Download(Url("/picture"), bytes, count));
  EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 0, 3}));
  EXPECT_EQ(count, 4);
}

// A 404 fails after one send and leaves count as it was.
TEST_F(AmazonSessionTest, AThumbnailNeedsASuccessStatusAndIsNotAskedForAgainWithoutOne) {
  AddBytes("/missing", "<html>Not Found</html>", 404);
  std::vector<unsigned char> bytes{9};
  int count = 7;
  EXPECT_FALSE(CAmazonSession().Download(Url("/missing"), bytes, count));
  EXPECT_EQ(count, 7);
  EXPECT_EQ(CountPath("/missing"), 1u);
}

// Download keeps the same 524288 cap when no length is given. A body of 600000 bytes announced as
// 700000 is refused on every send, five in all, and count stays 7.
TEST_F(AmazonSessionTest, AThumbnailIsCappedAndOneCutShortInTransitIsNotKept) {
  struct Case {
    const char* name;
    Fault fault;
    bool kept;
    int count;  // after the download (7 when it was left alone)
    std::size_t sends;
  };
  const Case cases[] = {
      {"WithoutLength", Fault::Drop(Fault::Transport::NoContentLength), true, 524288, 1},
      {"ShorterThanAnnounced", [] {
         Fault fault = Fault::WrongLength(700000);
         fault.times = -1;
         return fault;
       }(), false, 7, 5},
  };
  AddBytes("/large", std::string(600000, 'z'));
  for (const Case& c : cases) {
    shop.SetFault("/large", c.fault);
    shop.ClearRequests();
    std::vector<unsigned char> bytes;
    int count = 7;
    EXPECT_EQ(CAmazonSession().Download(Url("/large"), bytes, count), c.kept) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    if (c.kept) {
      EXPECT_EQ(bytes.size(), static_cast<std::size_t>(c.count)) << c.name;
    }
    EXPECT_EQ(CountPath("/large"), c.sends) << c.name;
  }
}

// Download pauses 500 ms after each of its five failed sends, half of Get's pause, and leaves
// count alone.
TEST_F(AmazonSessionTest, ADownloadIsSentFiveTimesWithHalfASecondAfterEachFailure) {
  AddBytes("/picture", "GIF89a");
  shop.SetFault("/picture", [] {
    Fault fault = Fault::Drop(Fault::Transport::DropBeforeBody);
    fault.times = -1;
    return fault;
  }());
  std::vector<unsigned char> bytes;
  int count = 3;
  EXPECT_FALSE(CAmazonSession().Download(Url("/picture"), bytes, count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(CountPath("/picture"), 5u);
  EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>(5, 500ms));
}

TEST_F(AmazonSessionTest, OnlyHttpAddressesWithinTheLengthLimitsAreDownloaded) {
  AddBytes("/picture", "GIF89a");
  // Other schemes, text that is no address, an empty string, a host name over 255 characters, and
  // a path with query of 9 + 247 = 256 characters are all refused before any request is sent.
  const std::string cases[] = {
      "ftp://" + host + "/picture",
      "file:///etc/passwd",
      "not an address",
      "",
      "http://" + std::string(256, 'a') + ".example/picture",
      Url("/picture?" + std::string(256 - 9, 'q')),  // path and query of 256 characters
  };
  for (const std::string& url : cases) {
    std::vector<unsigned char> bytes;
    int count = 0;
    EXPECT_FALSE(CAmazonSession().Download(url, bytes, count)) << url;
  }
  EXPECT_TRUE(shop.Requests().empty());

  std::vector<unsigned char> bytes;
  int count = 0;
  // One character shorter, 255 in all, is downloaded.
  EXPECT_TRUE(CAmazonSession().Download(Url("/picture?" + std::string(255 - 9, 'q')), bytes, count));
}

// A redirect to the same host, port and scheme is followed. One to the same port under the name
// localhost, to another port, or to https fails after the first request only.
TEST_F(AmazonSessionTest, RedirectsAreFollowedOnlyOnTheSameSite) {
  // Another server on the same address, which serves the picture too.
  standin::Site other;
  other.AddPage(
      "/picture", [](standin::Model&, const standin::Request&) { return standin::Reply::Bytes("GIF89a", 200); },
      standin::Access::Public);
  // Start gives the port the second site listens on.
  const std::string otherPort = std::to_string(other.Start());

  AddBytes("/picture", "GIF89a");
  AddBytes("/moved", "", 302, {{"Location", Url("/picture")}});
  AddBytes("/away", "", 302, {{"Location", "http://localhost:" + std::to_string(port) + "/picture"}});
  AddBytes("/port", "", 302, {{"Location", "http://127.0.0.1:" + otherPort + "/picture"}});
  AddBytes("/scheme", "", 302, {{"Location", "https://" + host + "/picture"}});
  std::vector<unsigned char> bytes;
  int count = 0;
  ASSERT_TRUE(CAmazonSession().Download(Url("/moved"), bytes, count));
  // 6 is the length of the GIF89a bytes served at /picture.
  EXPECT_EQ(count, 6);
  for (const std::string path : {"/away", "/port", "/scheme"}) {
    shop.ClearRequests();
    EXPECT_FALSE(CAmazonSession().Download(Url(path), bytes, count)) << path;
    EXPECT_EQ(Paths(), std::vector<std::string>{path});
  }
  // The second site is never contacted, though it would serve the picture.
  EXPECT_TRUE(other.Requests().empty());
}

}  // namespace
