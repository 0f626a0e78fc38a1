// The ranking records: the category table, captions, titles, shown indexes and links.
#include "shop/AmazonItemSearchParams.h"
#include "shop/AmazonRankingForNode.h"
#include "shop/AmazonRankingForWord.h"
#include "shop/ShopSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a category ranking from one table row, with the browse node turned into decimal text.
CAmazonRankingForNode NodeRanking(int row) {
  const AmazonItemSearchParam& param = AmazonItemSearchParams[static_cast<std::size_t>(row)];
  return CAmazonRankingForNode(std::string(param.searchIndex), std::to_string(param.browseNode),
                               std::string(param.displayName));
}

// Row 58 is the last row, which matches the list tests treating 59 and 60 as outside the table.
TEST(CategoryTable, EndsWithTheFigureRow) {
  EXPECT_EQ(AmazonItemSearchParams[0].searchIndex, "Books");
  EXPECT_EQ(AmazonItemSearchParams[0].browseNode, 465610);
  EXPECT_EQ(AmazonItemSearchParams[58].searchIndex, "Toys");
  EXPECT_EQ(AmazonItemSearchParams[58].browseNode, 13321821);
  EXPECT_EQ(AmazonItemSearchParams[58].displayName, "フィギュア");
  EXPECT_EQ(AmazonItemSearchParams[27].displayName, "ホーム＆キッチン");  // the full-width ampersand
}

TEST(RankingCaptions, ACategoryNamesItsRankAWordOnlyTheShop) {
  std::string caption;
  // Indexes are zero-based and the shown rank is one-based, so index 2 reads 3位. Row 34 is the
  // J-POP row, as the caption shows.
  NodeRanking(34).GetCaption(caption, 2);
  EXPECT_EQ(caption, "Amazon.co.jp アソシエイト\nJ-POP 3位");
  NodeRanking(0).GetCaption(caption, 0);
  EXPECT_TRUE(caption.ends_with(" 1位"));

  // A word ranking's caption ignores the index and is only the associate label, the same for index
  // 0 and index 7.
  CAmazonRankingForWord word(L"猫", 3);
  std::string first;
  std::string later;
  word.GetCaption(first, 0);
  word.GetCaption(later, 7);
  EXPECT_EQ(first, "Amazon.co.jp アソシエイト");
  EXPECT_EQ(later, first);
  EXPECT_EQ(first, AssociateLabel());
}

TEST(RankingTitles, NameTheCategoryOrTheWord) {
  std::wstring title;
  NodeRanking(20).GetTitle(title);
  EXPECT_EQ(title, L"ペット カレンダー カテゴリランキング");
  // The word title keeps a space inside the word as it was written.
  CAmazonRankingForWord(L"猫 好き", 3).GetTitle(title);
  EXPECT_EQ(title, L"猫 好き ランキング");
}

TEST(RankingIndexes, AWordShowsItsItemCountACategoryEverything) {
  CAmazonRankingForWord word(L"猫", 3);
  // Index -1 is accepted. For a word ranking with count 3, the valid indexes run from -1 to 2, and
  // 3 is the first invalid one.
  EXPECT_TRUE(word.IsValidIndex(-1));
  EXPECT_TRUE(word.IsValidIndex(0));
  EXPECT_TRUE(word.IsValidIndex(2));
  EXPECT_FALSE(word.IsValidIndex(3));
  CAmazonRankingForNode node = NodeRanking(0);
  EXPECT_TRUE(node.IsValidIndex(0));
  // A category ranking accepts any index, even 1000 with no items loaded.
  EXPECT_TRUE(node.IsValidIndex(1000));
}

TEST(RankingRequests, AnEmptyWordHasNoRequest) {
  CAmazonRankingForWord word(L"", 3);
  std::string path;
  // An empty word makes GetRequestPath throw a string literal rather than an exception object, so
  // it is caught as const char*.
  try {
    word.GetRequestPath(path);
    FAIL() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "No word");
  }
}

TEST(ShopLinks, TheTrackingImageKeepsItsWrittenSeparators) {
  ShopHosts hosts;
  hosts.tracking = "tracking.example";
  // The hosts are process-wide state, so they are reset to empty right after the URL is taken,
  // before any assertion can fail.
  SetShopHosts(hosts);
  const std::string url = TrackingImageUrl();
  SetShopHosts({});
  EXPECT_EQ(url, "http://tracking.example/e/ir?t=tamro-2-22&amp;l=ur2&amp;o=9");
  std::size_t bare = 0;
  // Counts each '&' that does not begin "&amp;". Near the end of the string, compare sees fewer
  // than five characters and counts the '&' as bare.
  for (std::size_t at = url.find('&'); at != std::string::npos; at = url.find('&', at + 1)) {
    bare += url.compare(at, 5, "&amp;") == 0 ? 0 : 1;
  }
  EXPECT_EQ(bare, 0u);
}

TEST(ShopLinks, OnlyATenCharacterProductIdBecomesALink) {
  EXPECT_EQ(AmazonItemLink("4774142298"),
            "http://www.amazon.co.jp/exec/obidos/redirect?link_code=as2&path=ASIN/4774142298&tag=tamro-2-22"
            "&camp=247&creative=1211");
  EXPECT_NE(AmazonItemLink("B00abcDEF9").find("path=ASIN/B00abcDEF9&tag="), std::string::npos);
  // Each of these fails the ten-character rule or contains a character a product id cannot have: a
  // wrong length, '&', '/', a space, or ten bytes of which two are outside ASCII. Each gives an
  // empty link.
  for (const char* id : {"", "477414229", "47741422981", "4774142&98", "477414/298", "4774142 98", "47741422\xE3\x81"}) {
    EXPECT_EQ(AmazonItemLink(id), "") << id;
  }
}

}  // namespace
