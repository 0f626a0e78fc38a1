// The XML answer reader: the fields it takes from an Item, the no-match answer, and text
// that expat hands out in pieces.
#include "shop/AmazonException.h"
#include "shop/AmazonReader.h"
#include "tools/standin/shop/ShopAnswers.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

// Parses a whole document in one call and returns whatever the reader appended; the parse status
// is dropped, so tests using it judge only the items.
std::vector<AmazonItem> Read(const std::string& xml) {
  std::vector<AmazonItem> items;
  CAmazonReader reader(items);
  reader.ParseText(xml);
  return items;
}

// Wraps item XML in a valid search response, so each test varies only what lies between the Items
// tags.
std::string Answer(const std::string& items) {
  return "<?xml version=\"1.0\" ?>\n<ItemSearchResponse xmlns=\"http://webservices.amazon.com/\"><Items>"
         "<Request><IsValid>True</IsValid></Request>\n" +
         items + "</Items></ItemSearchResponse>\n";
}

// A full item with both image sets; the small image height carries a leading space that must still
// read as 75.
constexpr const char* kFullItem =
    "<Item><ASIN>4774142298</ASIN><DetailPageURL>http://shop.example/dp/4774142298</DetailPageURL>\n"
    "<SmallImage><URL>http://img.example/s.jpg</URL><Height Units=\"pixels\"> 75</Height>"
    "<Width Units=\"pixels\">56</Width></SmallImage>\n"
    "<MediumImage><URL>http://img.example/m.jpg</URL><Height Units=\"pixels\">160</Height>"
    "<Width Units=\"pixels\">120</Width></MediumImage>\n"
    "<ItemAttributes><Author>著者</Author><Title>プログラミング入門</Title></ItemAttributes></Item>\n";

TEST(AmazonReader, TakesIdSmallImageAndTitleOfAnItem) {
  const auto items = Read(Answer(kFullItem));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].asin, "4774142298");
  EXPECT_EQ(items[0].imageUrl, "http://img.example/s.jpg");  // the medium image does not replace it
  EXPECT_EQ(items[0].height, 75);
  EXPECT_EQ(items[0].width, 56);
  EXPECT_EQ(items[0].title, L"プログラミング入門");
  EXPECT_TRUE(items[0].imageData.empty());
  EXPECT_EQ(items[0].imageSize, 0);
}

// The second item has only a medium image, so its URL stays empty and its size zero.
TEST(AmazonReader, ItemsComeInDocumentOrderAndOneWithoutSmallImageHasNone) {
  const auto items = Read(Answer(std::string(kFullItem) +
                                 "<Item><ASIN>B000000002</ASIN><MediumImage><URL>http://img.example/m2.jpg</URL>"
                                 "<Height>160</Height><Width>120</Width></MediumImage>"
                                 "<ItemAttributes><Title>Second</Title></ItemAttributes></Item>"));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].asin, "4774142298");
  EXPECT_EQ(items[1].asin, "B000000002");
  EXPECT_EQ(items[1].imageUrl, "");
  EXPECT_EQ(items[1].width, 0);
  EXPECT_EQ(items[1].height, 0);
  EXPECT_EQ(items[1].title, L"Second");
}

// The NoExactMatches code throws CAmazonException during the parse: the item before it stays in
// the vector and the one after it is never read.
TEST(AmazonReader, NoExactMatchesEndsTheReadingAndKeepsWhatCameBefore) {
  std::vector<AmazonItem> items;
  CAmazonReader reader(items);
  try {
    reader.ParseText(Answer(std::string(kFullItem) +
                            "<Errors><Error><Code>AWS.ECommerceService.NoExactMatches</Code></Error></Errors>" +
                            kFullItem));
    FAIL() << "no exception";
  } catch (const CAmazonException& error) {
    EXPECT_STREQ(error.what(), "リクエストに該当する結果がありません。");
  }
  EXPECT_EQ(items.size(), 1u);
}

TEST(AmazonReader, OtherCodesAndErrorDocumentsGiveNoItems) {
  EXPECT_TRUE(Read(Answer("<Errors><Error><Code>AWS.InvalidParameterValue</Code></Error></Errors>")).empty());
  EXPECT_TRUE(Read(standin::ErrorAnswer("SignatureDoesNotMatch", "no")).empty());
}

// Feeding one byte per ParseBuffer call makes expat hand out text in pieces split at every
// character and reference, so the reader must join them. The &#51; inside the ASIN and the &#53;
// inside the height must each land in one value.
TEST(AmazonReader, TextSplitAtReferencesAndPiecesIsKeptWhole) {
  const std::string xml = Answer(
      "<Item><ASIN>B0000000&#51;3</ASIN><SmallImage><URL>http://img.example/a.jpg?x=1&amp;y=2</URL>"
      "<Height>7&#53;</Height><Width>56</Width></SmallImage>"
      "<ItemAttributes><Title>Tom &amp; Jerry\n&lt;完全版&gt;</Title></ItemAttributes></Item>");
  std::vector<AmazonItem> items;
  CAmazonReader reader(items);
  int status = 1;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    // The last argument is true only with the final byte, which ends the document; each call must
    // report 1.
    status = reader.ParseBuffer(xml.data() + i, 1, i + 1 == xml.size());
    ASSERT_EQ(status, 1) << "at byte " << i;
  }
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].asin, "B000000033");
  EXPECT_EQ(items[0].imageUrl, "http://img.example/a.jpg?x=1&y=2");
  EXPECT_EQ(items[0].height, 75);
  EXPECT_EQ(items[0].title, L"Tom & Jerry\n<完全版>");
}

// An ASIN left open by a mismatched end tag makes ParseText return 0, yet the complete item read
// before it is kept.
TEST(AmazonReader, ABrokenDocumentKeepsTheItemsBeforeTheError) {
  std::vector<AmazonItem> items;
  CAmazonReader reader(items);
  EXPECT_EQ(reader.ParseText(std::string(kFullItem) + "<Item><ASIN>x</Item>"), 0);
  EXPECT_EQ(items.size(), 1u);
}

// The items of a file that holds the text, read in pieces of 512 bytes.
std::size_t ItemsOfFile(const std::string& text) {
  std::FILE* file = std::tmpfile();
  if (!file) return 0;
  // The position is left after the written text; the counts expected below need ParseFromFile to
  // read from the file's start.
  std::fwrite(text.data(), 1, text.size(), file);
  std::vector<AmazonItem> items;
  CAmazonReader reader(items);
  const int status = reader.ParseFromFile(file);
  std::fclose(file);
  return status == 1 ? items.size() : 0;
}

// Four items make an answer that is no whole number of 512-byte pieces, so the last piece is
// partial.
TEST(AmazonReader, AFileIsReadInPiecesAsOneDocument) {
  const std::string four = Answer(std::string(kFullItem) + kFullItem + kFullItem + kFullItem);
  ASSERT_GT(four.size() % 512, 0u);
  EXPECT_EQ(ItemsOfFile(four), 4u);
  // The second case pads a one-item answer with trailing spaces, which XML allows after the root,
  // to exactly two pieces.
  std::string one = Answer(kFullItem);
  ASSERT_LT(one.size(), 1024u);
  one.resize(1024, ' ');  // whole pieces only: the final piece is empty
  EXPECT_EQ(ItemsOfFile(one), 1u);
  std::vector<AmazonItem> items;
  EXPECT_EQ(CAmazonReader(items).ParseFromFile(nullptr), 0);
}

TEST(AmazonReader, ReadsTheStandInAnswerWithItsImageSets) {
  standin::ShopItem first{"B00000000A", "A & B <特別版>", standin::ShopItem::Image::Jpeg, 50, 40};
  standin::ShopItem second{"B00000000B", "画像なし", standin::ShopItem::Image::None, 56, 75};
  const auto items = Read(standin::ItemSearchAnswer({first, second}, "http://127.0.0.1:8"));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].imageUrl, "http://127.0.0.1:8/shop/thumbnail?asin=B00000000A");
  EXPECT_EQ(items[0].width, 50);
  EXPECT_EQ(items[0].height, 40);
  EXPECT_EQ(items[0].title, L"A & B <特別版>");
  EXPECT_EQ(items[1].imageUrl, "");
  EXPECT_EQ(items[1].title, L"画像なし");
}

}  // namespace
