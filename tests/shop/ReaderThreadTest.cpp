// The ranking reader thread against the stand-in shop service: one hand-over after the
// sixth ready ranking or at the end, the pacing, rankings that fail or match nothing, no
// request without keys, and a stop that ends it promptly.
#include "platform/MessageSink.h"
#include "platform/RecordingMessageSink.h"
#include "shop/AmazonRankingForNode.h"
#include "shop/AmazonRankingList.h"
#include "shop/AmazonReaderThread.h"
#include "tests/shop/ShopFixture.h"
#include "tools/standin/Fault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using shoptest::Item;
using shoptest::ShopTest;
using standin::ShopCatalogue;
using standin::ShopItem;

constexpr platform::WindowHandle kWindow = 7;
constexpr auto kBound = 60s;  // only reached when the behaviour is broken

int CountReady(const CAmazonRankingList& list) {
  int ready = 0;
  for (const auto& ranking : list.Rankings()) ready += ranking->imagesReady.load() ? 1 : 0;
  return ready;
}

std::string KeyOfRow(int row) {
  const AmazonItemSearchParam& param = AmazonItemSearchParams[static_cast<std::size_t>(row)];
  return ShopCatalogue::NodeKey(std::string(param.searchIndex), std::to_string(param.browseNode));
}

// Records each hand-over with what stood at that moment.
class HandOverSink : public platform::IMessageSink {
 public:
  struct HandOver {
    platform::WindowHandle window;
    std::uint32_t message;
    int ready;     // rankings ready when it was posted
    std::size_t searches;  // requests to the web service until then
  };

  HandOverSink(const CAmazonRankingList& list, const standin::Site& shop) : list_(list), shop_(shop) {}

  void Post(platform::WindowHandle window, std::uint32_t message, platform::WParam, platform::LParam) override {
    std::size_t searches = 0;
    for (const standin::Request& request : shop_.Requests()) searches += request.path == "/onca/xml" ? 1 : 0;
    std::lock_guard lock(mutex_);
    posts_.push_back({window, message, CountReady(list_), searches});
  }

  std::vector<HandOver> Posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
  }

 private:
  const CAmazonRankingList& list_;
  const standin::Site& shop_;
  mutable std::mutex mutex_;
  std::vector<HandOver> posts_;
};

class ReaderThreadTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    WithCatalogue([](ShopCatalogue& catalogue) { catalogue.generatedItems = 2; });
  }

  // Rankings of the rows 0 to count - 1.
  void BuildRows(int count) {
    for (int row = 0; row < count; ++row) list.EnableCategory(row);
    list.Build();
  }

  void RunToEnd() {
    AmazonReaderThread thread(list, kWindow);
    ASSERT_TRUE(thread.Join(kBound));
    EXPECT_EQ(thread.FatalException(), nullptr);
  }

  std::size_t SearchesFor(int row) const {
    const std::string node = "BrowseNode=" + std::to_string(AmazonItemSearchParams[static_cast<std::size_t>(row)].browseNode) + "&";
    std::size_t count = 0;
    for (const standin::Request& request : shop.Requests()) {
      count += request.path == "/onca/xml" && request.query.find(node) != std::string::npos ? 1 : 0;
    }
    return count;
  }

  CAmazonRankingList list;
  HandOverSink sink{list, shop};
  platform::ScopedMessageSink installed{sink};
};

TEST_F(ReaderThreadTest, HandsOverOnceRightAfterTheSixthReadyRankingAndReadsOn) {
  BuildRows(20);
  RunToEnd();
  const auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, kWindow);
  EXPECT_EQ(posts[0].message, kWmAmazonRankingsReady);
  EXPECT_EQ(posts[0].ready, 6);
  EXPECT_EQ(posts[0].searches, 6u);
  EXPECT_EQ(CountReady(list), 20);
  EXPECT_EQ(CountPath("/e/ir"), 1u);  // the tracking image, once, first
  EXPECT_EQ(Paths().front(), "/e/ir");
  // A new ranking at most once a second, measured from the end of the previous reading.
  const auto pauses = sleeper.Pauses();
  EXPECT_LE(pauses.size(), 19u);
  EXPECT_GE(pauses.size(), 10u);
  for (const auto pause : pauses) {
    EXPECT_GT(pause, 0ms);
    EXPECT_LE(pause, 1000ms);
  }
}

TEST_F(ReaderThreadTest, WithFewerThanSixReadyItHandsOverAtTheEnd) {
  BuildRows(10);
  WithCatalogue([](ShopCatalogue& catalogue) {
    for (int row = 0; row < 6; ++row) catalogue.listings[KeyOfRow(row)] = {};  // no match
  });
  RunToEnd();
  const auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].ready, 4);
  EXPECT_EQ(posts[0].searches, 10u);
}

TEST_F(ReaderThreadTest, WithNothingReadyItStillHandsOverOnce) {
  BuildRows(3);
  WithCatalogue([](ShopCatalogue& catalogue) { catalogue.generatedItems = 0; });
  RunToEnd();
  const auto posts = sink.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].ready, 0);
  EXPECT_EQ(CountPath("/shop/thumbnail"), 0u);
}

TEST_F(ReaderThreadTest, ARankingWithoutMatchIsReadOnceAndGetsNoThumbnails) {
  BuildRows(2);
  WithCatalogue([](ShopCatalogue& catalogue) {
    catalogue.listings[KeyOfRow(0)] = {};
    catalogue.listings[KeyOfRow(1)] = {Item("4774142298", "一冊目")};
  });
  RunToEnd();
  EXPECT_EQ(SearchesFor(0), 1u);
  EXPECT_EQ(SearchesFor(1), 1u);
  EXPECT_EQ(CountPath("/shop/thumbnail"), 1u);
  EXPECT_EQ(CountReady(list), 1);
}

TEST_F(ReaderThreadTest, ARankingWhoseReadsFailGetsNoThumbnailsAndIsNeverShown) {
  BuildRows(2);
  WithCatalogue([](ShopCatalogue& catalogue) {
    // An item without a title: every answer is read, none is valid.
    catalogue.listings[KeyOfRow(0)] = {Item("B000000001", "ok"), Item("B000000002", "")};
    catalogue.listings[KeyOfRow(1)] = {Item("4774142298", "一冊目")};
  });
  RunToEnd();
  EXPECT_EQ(SearchesFor(0), 6u);  // three reads of two attempts each
  EXPECT_EQ(CountPath("/shop/thumbnail"), 1u);
  for (const auto& ranking : list.Rankings()) {
    const auto* node = dynamic_cast<const CAmazonRankingForNode*>(ranking.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ranking->imagesReady.load(), node->browseNode != "465610") << node->categoryName;
  }
}

TEST_F(ReaderThreadTest, WithoutTheShopKeysNothingIsRequestedAndThePanelIsToldAtOnce) {
  ChangeEnvironment([](ShopEnvironment& environment) { environment.secretKey.clear(); });
  BuildRows(8);
  RunToEnd();
  EXPECT_EQ(sink.Posts().size(), 1u);
  EXPECT_TRUE(shop.Requests().empty());
}

TEST_F(ReaderThreadTest, AStopDuringASlowAnswerEndsTheThreadPromptlyWithoutHandOver) {
  platform::SetSleeper(nullptr);  // real pauses, which the stop must end
  BuildRows(8);
  standin::Fault slow = standin::Fault::Delay(std::chrono::hours(1));  // only the stop ends the wait
  slow.times = -1;
  shop.SetFault("/onca/xml", slow);
  AmazonReaderThread thread(list, kWindow);
  ASSERT_TRUE(shop.WaitForRequests(2, kBound));  // the tracking image and the first search
  thread.Terminate();
  ASSERT_TRUE(thread.Join(kBound));
  EXPECT_TRUE(sink.Posts().empty());
  EXPECT_EQ(thread.FatalException(), nullptr);
  EXPECT_EQ(CountPath("/onca/xml"), 1u);
}

TEST_F(ReaderThreadTest, DestroyingTheThreadStopsItPromptly) {
  platform::SetSleeper(nullptr);
  BuildRows(8);
  std::chrono::steady_clock::time_point destroying;
  {
    AmazonReaderThread thread(list, kWindow);
    ASSERT_TRUE(shop.WaitForRequests(2, kBound));
    destroying = std::chrono::steady_clock::now();
  }
  // Ended by the stop, not left running when the join gave up: the destructor alone took far
  // less than the join's time limit.
  EXPECT_LT(std::chrono::steady_clock::now() - destroying, AmazonReaderThread::kStopTimeout);
  EXPECT_LE(CountPath("/onca/xml"), 2u);
}

class RecordingOwner : public IAmazonReaderOwner {
 public:
  void EnableUpdateCMTimer() override { ++calls; }
  int calls = 0;
};

TEST(AmazonReaderMessage, OnlyTheHandOverReachesTheOwner) {
  RecordingOwner owner;
  EXPECT_FALSE(DispatchAmazonReaderMessage(kWmAmazonRankingsReady + 1, owner));
  EXPECT_EQ(owner.calls, 0);
  EXPECT_TRUE(DispatchAmazonReaderMessage(kWmAmazonRankingsReady, owner));
  EXPECT_EQ(owner.calls, 1);
}

}  // namespace
