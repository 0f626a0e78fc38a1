// A ranking's own operations: validity, reading with its attempts, thumbnails with theirs,
// and drawing one product (decoded here, only drawn by the window).
#include "shop/AmazonException.h"
#include "shop/AmazonRankingForNode.h"
#include "shop/AmazonRankingForWord.h"
#include "shop/JpegDecoder.h"
#include "tests/shop/ShopFixture.h"
#include "tools/standin/Fault.h"
#include "tools/standin/shop/ShopAnswers.h"
#include "tools/standin/shop/ShopJpeg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using shoptest::Item;
using shoptest::ShopTest;
using standin::ShopCatalogue;
using standin::ShopItem;

// Builds an item with an id, a title and, by default, a non-empty image address, but no image
// bytes.
AmazonItem Product(const std::string& asin, const std::wstring& title, const std::string& imageUrl = "http://x/a.jpg") {
  AmazonItem item;
  item.asin = asin;
  item.title = title;
  item.imageUrl = imageUrl;
  return item;
}

// Takes the item by value and returns it with the bytes copied in and imageSize set to their
// count.
AmazonItem WithImage(AmazonItem item, const std::string& bytes) {
  item.imageData.assign(bytes.begin(), bytes.end());
  item.imageSize = static_cast<int>(bytes.size());
  return item;
}

// What the window would be asked to draw.
class RecordingCanvas : public IThumbnailCanvas {
 public:
  // Each canvas call is recorded as text, so a test can compare the whole drawing sequence in
  // order.
  void FillWhite(int size) override { calls.push_back("white " + std::to_string(size)); }
  void DrawNoImage(int size) override { calls.push_back("No Image " + std::to_string(size)); }
  void DrawImage(const ThumbnailImage& image, int left, int top) override {
    calls.push_back("image " + std::to_string(image.width) + "x" + std::to_string(image.height) + " at " +
                    std::to_string(left) + "," + std::to_string(top));
    // A copy of the last drawn image is kept for pixel checks.
    last = image;
  }

  std::vector<std::string> calls;
  ThumbnailImage last;
};

// The category ranking whose search index and browse node form the catalogue key that SetListing
// fills.
CAmazonRankingForNode Books() { return CAmazonRankingForNode("Books", "465610", "和書"); }

TEST(RankingValidity, NeedsAnImageAddressAndEveryIdAndTitle) {
  struct Case {
    const char* name;
    std::vector<AmazonItem> items;
    bool valid;
  };
  // A valid ranking needs items, an id and a title on every item, and at least one image address.
  // The Complete case is valid even though one item has an empty address.
  const Case cases[] = {
      {"Empty", {}, false},
      {"Complete", {Product("A000000001", L"a"), Product("A000000002", L"b", "")}, true},
      {"NoImageAnywhere", {Product("A000000001", L"a", ""), Product("A000000002", L"b", "")}, false},
      {"MissingTitle", {Product("A000000001", L"a"), Product("A000000002", L"")}, false},
      {"MissingId", {Product("", L"a"), Product("A000000002", L"b")}, false},
  };
  for (const Case& c : cases) {
    CAmazonRankingForWord ranking(L"w", 1);  // items past the shown ones count all the same
    ranking.items = c.items;
    EXPECT_EQ(ranking.IsValid(), c.valid) << c.name;
  }
}

TEST(RankingImages, AWordRankingPastItsShownItemsCountsAsHavingImages) {
  CAmazonRankingForWord word(L"w", 1);
  // With item count 1, the second item lies past the shown ones, and the word ranking counts as
  // having images without any image bytes.
  word.items = {Product("A000000001", L"a"), Product("A000000002", L"b")};
  EXPECT_TRUE(word.HasAnyImage());
  CAmazonRankingForNode node = Books();
  node.items = word.items;
  // A category ranking needs actual image bytes. One byte on item 1 is enough to turn the answer
  // to true.
  EXPECT_FALSE(node.HasAnyImage());
  node.items[1] = WithImage(node.items[1], "x");
  EXPECT_TRUE(node.HasAnyImage());
}

TEST(RankingDrawing, GivesCaptionTitleAndLinkOfAShownItem) {
  CAmazonRankingForNode node = Books();
  node.items = {Product("4774142298", L"入門"), Product("bad&id", L"二冊目")};
  RecordingCanvas canvas;
  std::string link;
  std::wstring title;
  std::string caption;
  // With no image bytes the square is filled white and No Image is drawn. The title gains a
  // leading newline, and the caption shows rank 1 for index 0.
  ASSERT_TRUE(node.DrawItem(canvas, link, title, caption, 0));
  EXPECT_EQ(title, L"\n入門");
  EXPECT_EQ(caption, "Amazon.co.jp アソシエイト\n和書 1位");
  EXPECT_EQ(link, AmazonItemLink("4774142298"));
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"white 75", "No Image 75"}));

  ASSERT_TRUE(node.DrawItem(canvas, link, title, caption, 1));
  EXPECT_EQ(link, "");  // an id that is no product id makes no link
  EXPECT_FALSE(node.DrawItem(canvas, link, title, caption, 2));
  // Indexes past the items or below zero return false, unlike IsValidIndex, which accepts -1.
  EXPECT_FALSE(node.DrawItem(canvas, link, title, caption, -1));

  CAmazonRankingForWord word(L"w", 3);
  word.items = {Product("A000000001", L"a"), Product("A000000002", L"b"), Product("A000000003", L"c"),
                Product("A000000004", L"d")};
  EXPECT_TRUE(word.DrawItem(canvas, link, title, caption, 2));
  // A word ranking stops at its item count, 3, even though a fourth item exists.
  EXPECT_FALSE(word.DrawItem(canvas, link, title, caption, 3));
}

ThumbnailPicture PictureOf(const std::string& bytes) {
  // Makes the picture once from the bytes, which is the form DrawThumbnail receives.
  return MakeThumbnailPicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(RankingDrawing, CentresTheThumbnailAndShowsNoImageForBadBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string drawn;
  };
  const std::string jpeg = standin::MakeJpeg(50, 40, 0x336699);
  // Bytes after the end of the image do not change it, only its byte count.
  const auto paddedTo = [&](std::size_t size) { return jpeg + std::string(size - jpeg.size(), '\0'); };
  // The square is 75 pixels, and a smaller image is centred by halving the gaps: (75 − 50) / 2
  // gives 12 and (75 − 40) / 2 gives 17. An image larger than the square is drawn as a 75 by 75
  // crop at the corner. Every failure case draws No Image after the white fill.
  const Case cases[] = {
      {"Small", jpeg, "image 50x40 at 12,17"},
      {"Progressive", standin::MakeProgressiveJpeg(50, 40, 0x336699), "image 50x40 at 12,17"},
      {"LargerThanTheSquare", standin::MakeJpeg(100, 81, 0x336699), "image 75x75 at 0,0"},  // what the square shows
      {"NoBytes", "", "No Image 75"},
      {"Corrupt", std::string("\xFF\xD8\xFF\xE0") + " this is no JPEG", "No Image 75"},
      {"Truncated", jpeg.substr(0, 20), "No Image 75"},
      {"TooLarge", standin::MakeJpeg(kMaxThumbnailSide + 1, 8, 0x336699), "No Image 75"},
      {"AtTheByteLimit", paddedTo(kMaxThumbnailBytes), "image 50x40 at 12,17"},
      {"OverTheByteLimit", paddedTo(kMaxThumbnailBytes + 1), "No Image 75"},
      // A few hundred scans, each a pass over a megapixel: stopped past a real image's count.
      {"RepeatedScans", standin::MakeRepeatedScanJpeg(1024, 24 * 1024), "No Image 75"},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    // Each case gets a fresh canvas, so the expected sequence is exactly the white fill and one
    // drawing.
    AmazonRanking::DrawThumbnail(canvas, PictureOf(c.bytes));
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"white 75", c.drawn})) << c.name;
  }
}

TEST(RankingDrawing, KeepsOnlyThePartOfALargeImageThatTheSquareShows) {
  const std::string jpeg = standin::MakeJpeg(100, 81, 0x336699);
  ThumbnailImage whole;
  ASSERT_TRUE(DecodeJpeg(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), whole));
  const ThumbnailPicture picture = PictureOf(jpeg);
  // Only the 75 by 75 part is kept, three bytes per pixel, not the whole 100 by 81 image.
  ASSERT_EQ(picture.image.rgb.size(), 75u * 75u * 3u);
  // Centred at (-12, -3): the square's corners show the image's pixels (12, 3) and (86, 77).
  const auto pixel = [](const ThumbnailImage& image, int x, int y) {
    // Pixels are three consecutive bytes in rows of width pixels. For example, (12, 3) in the
    // 100-wide image starts at byte (3 × 100 + 12) × 3 = 936.
    const auto at = image.rgb.begin() + (y * image.width + x) * 3;
    return std::vector<std::uint8_t>(at, at + 3);
  };
  EXPECT_EQ(pixel(picture.image, 0, 0), pixel(whole, 12, 3));
  EXPECT_EQ(pixel(picture.image, 74, 74), pixel(whole, 86, 77));
}

TEST(RankingDrawing, DecodesThePixels) {
  const std::string jpeg = standin::MakeJpeg(8, 8, 0x204060);
  ThumbnailImage image;
  ASSERT_TRUE(DecodeJpeg(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), image));
  ASSERT_EQ(image.rgb.size(), 8u * 8u * 3u);
  // The tolerance of 6 allows for the loss that JPEG coding introduces.
  EXPECT_NEAR(image.rgb[0], 0x20, 6);  // top left: the colour before the gradient
  EXPECT_NEAR(image.rgb[1], 0x40, 6);
  EXPECT_NEAR(image.rgb[2], 0x60, 6);
}

class RankingReading : public ShopTest {
 protected:
  // Puts the items under the Books key of the catalogue the test shop serves, so Books().Read()
  // receives them.
  void SetListing(std::vector<ShopItem> items) {
    WithCatalogue([&](ShopCatalogue& catalogue) { catalogue.listings[ShopCatalogue::NodeKey("Books", "465610")] = items; });
  }
};

TEST_F(RankingReading, AReadThatSucceedsLoadsTheItems) {
  SetListing({Item("4774142298", "一冊目"), Item("B000000002", "二冊目", ShopItem::Image::None)});
  CAmazonRankingForNode ranking = Books();
  ASSERT_TRUE(ranking.Read());
  // Read sets loaded but not imagesReady, which only the thumbnail download sets. An item of kind
  // None arrives with an empty image address.
  EXPECT_TRUE(ranking.loaded);
  ASSERT_EQ(ranking.items.size(), 2u);
  EXPECT_EQ(ranking.items[0].title, L"一冊目");
  EXPECT_EQ(ranking.items[1].imageUrl, "");
  EXPECT_FALSE(ranking.imagesReady);
}

TEST_F(RankingReading, EachAttemptStartsFromNoItems) {
  SetListing({Item("4774142298", "一冊目"), Item("B000000002", "二冊目")});
  // The first answer has an item without a title: that attempt is not valid.
  shop.SetFault("/onca/xml", standin::Fault::Serve(standin::ItemSearchAnswer(
                                  {Item("B00000000X", "x"), Item("B00000000Y", "")}, "http://" + host)));
  CAmazonRankingForNode ranking = Books();
  ASSERT_TRUE(ranking.Read());
  ASSERT_EQ(ranking.items.size(), 2u);
  // The invalid first answer is discarded rather than merged, so the second attempt yields exactly
  // the listing's two items after one 1000 ms pause.
  EXPECT_EQ(ranking.items[0].asin, "4774142298");
  EXPECT_EQ(sleeper.Pauses(), std::vector<std::chrono::milliseconds>{1000ms});
}

TEST_F(RankingReading, TwoFailedAttemptsPauseAfterEach) {
  SetListing({Item("4774142298", "")});
  CAmazonRankingForNode ranking = Books();
  EXPECT_FALSE(ranking.Read());
  EXPECT_FALSE(ranking.loaded);
  // An answer that is never valid is requested twice. There is a pause after each attempt,
  // including the last, and Read returns false.
  EXPECT_EQ(CountPath("/onca/xml"), 2u);
  EXPECT_EQ(sleeper.Pauses(), (std::vector<std::chrono::milliseconds>{1000ms, 1000ms}));
}

TEST_F(RankingReading, NoMatchLeavesAtOnce) {
  SetListing({});
  CAmazonRankingForNode ranking = Books();
  // An empty listing throws at once after a single request, with no retry.
  EXPECT_THROW(ranking.Read(), CAmazonException);
  EXPECT_EQ(CountPath("/onca/xml"), 1u);
}

TEST_F(RankingReading, ThumbnailsAreFetchedTwiceAtMostAndSkippedWithoutAddress) {
  SetListing({Item("4774142298", "一冊目", ShopItem::Image::NotFound), Item("B000000002", "二冊目", ShopItem::Image::None),
              Item("B000000003", "三冊目", ShopItem::Image::Corrupt)});
  CAmazonRankingForNode ranking = Books();
  ASSERT_TRUE(ranking.Read());
  shop.ClearRequests();
  ASSERT_TRUE(ranking.DownloadImages());
  EXPECT_TRUE(ranking.imagesReady);
  // The item without an address is never requested. A not-found image is tried twice, and a
  // corrupt one is accepted on its first fetch: 2 + 0 + 1 = 3 requests.
  EXPECT_EQ(CountPath("/shop/thumbnail"), 3u);  // two attempts for the missing one, one for the corrupt one
  EXPECT_EQ(ranking.items[0].imageSize, 0);
  EXPECT_TRUE(ranking.items[0].imageData.empty());
  EXPECT_GT(ranking.items[2].imageSize, 0);

  // Bytes that do not decode are still a product: drawn with "No Image".
  RecordingCanvas canvas;
  std::string link;
  std::wstring title;
  std::string caption;
  // Undecodable bytes still count as a product: DrawItem returns true and draws No Image.
  ASSERT_TRUE(ranking.DrawItem(canvas, link, title, caption, 2));
  EXPECT_EQ(canvas.calls.back(), "No Image 75");
}

TEST_F(RankingReading, WithoutAnyImageTwoPassesAreMadeAndTheRankingIsNotReady) {
  SetListing({Item("4774142298", "一冊目", ShopItem::Image::NotFound)});
  CAmazonRankingForNode ranking = Books();
  ASSERT_TRUE(ranking.Read());
  shop.ClearRequests();
  EXPECT_FALSE(ranking.DownloadImages());
  EXPECT_FALSE(ranking.imagesReady);
  // With no image obtained, the whole pass runs twice, each time trying the one image twice, which
  // makes 4 requests. DownloadImages then returns false.
  EXPECT_EQ(CountPath("/shop/thumbnail"), 4u);
}

TEST_F(RankingReading, ThumbnailsAreDecodedAsTheyArriveAndAHostileOneIsNoImage) {
  SetListing({Item("4774142298", "一冊目", ShopItem::Image::Jpeg, 50, 40),
              Item("B000000002", "二冊目", ShopItem::Image::RepeatedScans)});
  CAmazonRankingForNode ranking = Books();
  ASSERT_TRUE(ranking.Read());
  ASSERT_TRUE(ranking.DownloadImages());
  // The repeated-scan image is downloaded and kept as bytes, but it yields no drawable picture.
  EXPECT_GT(ranking.items[1].imageSize, 0) << "downloaded, only not drawn";
  // Drawing decodes nothing: the pictures are there without the bytes.
  for (AmazonItem& item : ranking.items) std::vector<unsigned char>().swap(item.imageData);
  RecordingCanvas canvas;
  std::string link;
  std::wstring title;
  std::string caption;
  ASSERT_TRUE(ranking.DrawItem(canvas, link, title, caption, 0));
  ASSERT_TRUE(ranking.DrawItem(canvas, link, title, caption, 1));
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"white 75", "image 50x40 at 12,17", "white 75", "No Image 75"}));
}

TEST_F(RankingReading, AThumbnailIsDrawnFromTheDownloadedBytes) {
  SetListing({Item("4774142298", "一冊目", ShopItem::Image::Jpeg, 50, 40)});
  CAmazonRankingForNode ranking = Books();
  ASSERT_TRUE(ranking.Read());
  ASSERT_TRUE(ranking.DownloadImages());
  RecordingCanvas canvas;
  std::string link;
  std::wstring title;
  std::string caption;
  ASSERT_TRUE(ranking.DrawItem(canvas, link, title, caption, 0));
  // A 50 by 40 download is drawn centred at 12, 17, the same as when the bytes are decoded
  // directly.
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"white 75", "image 50x40 at 12,17"}));
}

}  // namespace
