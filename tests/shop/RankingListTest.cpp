// The ranking list: which rankings Build makes, the profile tables, and stepping through
// the rankings that are ready.
#include "shop/AmazonRankingForNode.h"
#include "shop/AmazonRankingForWord.h"
#include "shop/AmazonRankingList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds a list's rankings in an order-free form so that cases can compare what Build made
// regardless of the order it made them in.
struct Built {
  std::vector<int> rows;  // sorted
  std::vector<std::wstring> words;  // sorted
  std::vector<int> itemCounts;  // of the word rankings, distinct
};

// Finds the table row whose search index, browse node and display name all match the ranking. The
// browse node is compared as decimal text because the ranking stores it as a string. It returns -1
// when no row matches, which then fails any row comparison.
int RowOf(const CAmazonRankingForNode& node) {
  for (int row = 0; row < kAmazonCategoryCount; ++row) {
    const AmazonItemSearchParam& param = AmazonItemSearchParams[static_cast<std::size_t>(row)];
    if (param.searchIndex == node.searchIndex && std::to_string(param.browseNode) == node.browseNode &&
        param.displayName == node.categoryName) {
      return row;
    }
  }
  return -1;
}

// Each ranking is classified by dynamic_cast as a category or a word ranking.
Built Summary(const CAmazonRankingList& list) {
  Built built;
  for (const auto& ranking : list.Rankings()) {
    if (const auto* node = dynamic_cast<const CAmazonRankingForNode*>(ranking.get())) built.rows.push_back(RowOf(*node));
    if (const auto* word = dynamic_cast<const CAmazonRankingForWord*>(ranking.get())) {
      built.words.push_back(word->keyword);
      // Item counts are kept distinct in first-seen order, so a single entry means every word
      // ranking got the same count.
      if (std::find(built.itemCounts.begin(), built.itemCounts.end(), word->itemCount) == built.itemCounts.end()) {
        built.itemCounts.push_back(word->itemCount);
      }
    }
  }
  // Sorting makes the comparison with the expected rows and words independent of build order.
  std::sort(built.rows.begin(), built.rows.end());
  std::sort(built.words.begin(), built.words.end());
  return built;
}

// Makes distinct words w0, w1 and so on, so no two neighbours are equal and none are merged.
std::vector<std::wstring> Words(int count) {
  std::vector<std::wstring> words;
  for (int i = 0; i < count; ++i) words.push_back(L"w" + std::to_wstring(i));
  return words;
}

// The rows the cases expect Build to use when fewer than two categories are enabled. An enabled
// row that is already among them adds nothing.
const std::vector<int> kDefaultRows = {0, 25, 27, 33, 38, 51, 55, 57};

struct BuildCase {
  const char* name;
  std::vector<int> enabled;
  std::vector<std::wstring> keywords;
  std::vector<int> rows;
  std::size_t wordRankings;
  int itemCount;  // 0: no word rankings
};

class RankingListBuild : public testing::TestWithParam<BuildCase> {};

TEST_P(RankingListBuild, MakesTheRankingsOfTheChosenCategoriesAndWords) {
  CAmazonRankingList list;
  // Every listed row is passed through, including the out-of-table values -1, 59 and 60 that one
  // case expects Build to ignore.
  for (const int row : GetParam().enabled) list.EnableCategory(row);
  list.keywords = GetParam().keywords;
  list.Build();
  const Built built = Summary(list);
  EXPECT_EQ(built.rows, GetParam().rows);
  EXPECT_EQ(built.words.size(), GetParam().wordRankings);
  // The total equals category plus word rankings, so Build makes no third kind of ranking.
  EXPECT_EQ(list.Rankings().size(), GetParam().rows.size() + GetParam().wordRankings);
  // The shared item count is only checked when the case expects word rankings.
  if (GetParam().itemCount > 0) {
    EXPECT_EQ(built.itemCounts, std::vector<int>{GetParam().itemCount});
  }
}

// The defaults plus one extra row, sorted the way Summary sorts, for the case where a single
// enabled row joins them.
std::vector<int> WithDefaults(int extra) {
  std::vector<int> rows = kDefaultRows;
  rows.push_back(extra);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The expected item count per word ranking falls as the keyword count rises: 10 up to 50 words, 9
// at 51, 2 at 250 and 1 at 251. Four words with two equal neighbours give three word rankings.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingListBuild,
    testing::Values(BuildCase{"NothingChosen", {}, {}, kDefaultRows, 0, 0},
                    BuildCase{"OneRowJoinsTheDefaults", {7}, {}, WithDefaults(7), 0, 0},
                    BuildCase{"OneDefaultRow", {25}, {}, kDefaultRows, 0, 0},
                    BuildCase{"TwoRowsStandAlone", {48, 7}, {}, {7, 48}, 0, 0},
                    BuildCase{"OutOfTableRowsAreIgnored", {-1, 59, 60, 3, 4}, {}, {3, 4}, 0, 0},
                    BuildCase{"ConsecutiveDuplicateWordsMerge", {3, 4}, {L"A", L"A", L"B", L"A"}, {3, 4}, 3, 10},
                    BuildCase{"FiftyWords", {3, 4}, Words(50), {3, 4}, 50, 10},
                    BuildCase{"FiftyOneWords", {3, 4}, Words(51), {3, 4}, 51, 9},
                    BuildCase{"TwoHundredFiftyWords", {3, 4}, Words(250), {3, 4}, 250, 2},
                    BuildCase{"TwoHundredFiftyOneWords", {3, 4}, Words(251), {3, 4}, 251, 1}),
    [](const auto& info) { return info.param.name; });

// Build rewrites keywords and drops a word that equals the one before it. A, A, B, A becomes A, B,
// A, because the last A is separated by B. The sorted word rankings then read A, A, B.
TEST(RankingListBuild, KeepsWordsThatAreNotNeighbours) {
  CAmazonRankingList list;
  list.keywords = {L"A", L"A", L"B", L"A"};
  list.Build();
  EXPECT_EQ(list.keywords, (std::vector<std::wstring>{L"A", L"B", L"A"}));
  EXPECT_EQ(Summary(list).words, (std::vector<std::wstring>{L"A", L"A", L"B"}));
}

struct ProfileCase {
  const char* name;
  int job;
  std::vector<int> hobbies;
  std::vector<int> rows;  // enabled; with fewer than two Build adds the defaults
};

class RankingListProfile : public testing::TestWithParam<ProfileCase> {};

// Enabling by job and hobbies is checked through CountEnabled before any Build. A row that several
// sources enable counts once, as in the overlapping case.
TEST_P(RankingListProfile, EnablesTheRowsOfTheJobAndHobbies) {
  CAmazonRankingList list;
  list.EnableByProfileJob(GetParam().job);
  list.EnableByProfileHobbies(GetParam().hobbies);
  EXPECT_EQ(list.CountEnabled(), static_cast<int>(GetParam().rows.size()));
  // Build is only run with at least two enabled rows, since fewer would bring in the defaults and
  // hide which rows the profile chose.
  if (GetParam().rows.size() >= 2) {
    list.Build();
    EXPECT_EQ(Summary(list).rows, GetParam().rows);
  }
}

// Job 5 enables nothing. Hobby values with no table entry, such as -1 and 100, are expected to be
// skipped without error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingListProfile,
    testing::Values(ProfileCase{"Housewife", 18, {}, {6, 27, 28, 32}},
                    ProfileCase{"JobWithoutRows", 5, {}, {}},
                    ProfileCase{"ItJob", 1, {}, {0, 1, 25, 26, 51}},
                    ProfileCase{"SportsHobbies", 0, {2, 1}, {7, 48}},
                    ProfileCase{"OverlappingRowsCountOnce", 3, {20, 8}, {0, 1, 2, 25, 26, 27, 38, 51, 57, 58}},
                    ProfileCase{"UnknownHobbiesSkipped", 0, {-1, 24, 100, 23}, {22, 30, 31, 39}}),
    [](const auto& info) { return info.param.name; });

// A list of as many rankings as the pattern, ready where it says so.
class RankingListStepping : public testing::Test {
 protected:
  // Enables rows 0 to n-1 so that Build makes n category rankings, then marks them ready by
  // position in Rankings(). Each pattern used has at least two entries, so no defaults are added.
  // The empty-list test never calls Make, so its list has no rankings.
  void Make(const std::vector<bool>& ready) {
    for (int row = 0; row < static_cast<int>(ready.size()); ++row) list.EnableCategory(row);
    list.Build();
    for (std::size_t i = 0; i < ready.size(); ++i) list.Rankings()[i]->imagesReady = ready[i];
  }
  // Maps a handed-out ranking back to its index by pointer identity. A null pointer or a foreign
  // ranking gives -1.
  int Position(const AmazonRanking* ranking) const {
    for (std::size_t i = 0; i < list.Rankings().size(); ++i) {
      if (list.Rankings()[i].get() == ranking) return static_cast<int>(i);
    }
    return -1;
  }
  // First, then Next three times: the positions handed out, -1 for none.
  std::vector<int> Steps() {
    // First comes before the Next calls, because Next continues from where First or the previous
    // Next left off.
    std::vector<int> steps{Position(list.First())};
    for (int i = 0; i < 3; ++i) steps.push_back(Position(list.Next()));
    return steps;
  }

  CAmazonRankingList list;
};

TEST_F(RankingListStepping, HandsOutOnlyReadyRankingsRoundAndRound) {
  Make({true, false, true, false});
  // Only 0 and 2 are ready, so Next skips 1 and 3 and wraps round after 2 back to 0.
  EXPECT_EQ(Steps(), (std::vector<int>{0, 2, 0, 2}));
}

// First does not search forward: with ranking 0 not ready it gives none. Next then finds 1 and
// keeps returning it, since it is the only ready one.
TEST_F(RankingListStepping, FirstIsNoneWhenTheFirstIsNotReady) {
  Make({false, true, false});
  EXPECT_EQ(Steps(), (std::vector<int>{-1, 1, 1, 1}));
}

TEST_F(RankingListStepping, NothingReadyGivesNone) {
  Make({false, false, false});
  EXPECT_EQ(Steps(), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(RankingListStepping, AnEmptyListGivesNone) { EXPECT_EQ(Steps(), (std::vector<int>{-1, -1, -1, -1})); }

}  // namespace
