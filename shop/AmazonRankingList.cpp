/*
 * Chooses which rankings the shop panel shows and hands them out in turn. Profile job and hobby
 * codes map through fixed tables to category rows in enabled_. Build adds default rows when fewer
 * than two are enabled, turns each enabled row and each search word into a ranking, and shuffles
 * them. First and Next then skip any ranking whose imagesReady flag is not set yet.
 */
#include "shop/AmazonRankingList.h"

#include "common/IntToString.h"
#include "shop/AmazonRankingForNode.h"
#include "shop/AmazonRankingForWord.h"
#include "shop/AmazonSession.h"

#include <algorithm>
#include <ctime>
#include <random>

namespace {

// The first row of each of the eight search indexes.
constexpr int kDefaultRows[] = {0, 25, 27, 33, 38, 51, 55, 57};

constexpr int kMaxWordItems = 10;
constexpr int kWordItemBudget = 500;

// One table row: a profile code and the category rows it enables.
struct ProfileRows {
  int code;
  std::vector<int> rows;
};

// Job code (with the job name the profile reader maps to it) -> category rows.
const std::vector<ProfileRows>& JobTable() {
  static const std::vector<ProfileRows> table{
      {1, {25, 26, 0, 1, 51}},  // IT関係
      {2, {0}},                 // 事務系
      {3, {0, 2, 25}},          // 技術系
      {4, {3}},                 // 営業・企画系
      {9, {4}},                 // 役員・管理職
      {14, {5}},                // アーティスト
      {18, {6, 28, 32, 27}},    // 主婦
  };
  return table;
}

// Hobby code -> category rows, in the order of the hobby names.
const std::vector<ProfileRows>& HobbyTable() {
  static const std::vector<ProfileRows> table{
      {0, {49, 50, 57, 58, 38}},       // 映画鑑賞
      {1, {7, 48}},                    // スポーツ
      {2, {7}},                        // スポーツ観戦
      {3, {33, 35, 34, 47}},           // 音楽鑑賞
      {4, {8, 33, 46}},                // カラオケ・バンド
      {5, {6, 28, 32, 45}},            // 料理
      {6, {10}},                       // グルメ
      {7, {9}},                        // お酒
      {8, {38, 25, 27, 0}},            // ショッピング
      {9, {11}},                       // ファッション
      {10, {12}},                      // アウトドア
      {11, {13}},                      // ドライブ
      {12, {14}},                      // 旅行
      {13, {5, 54}},                   // アート
      {14, {15, 0, 53}},               // 習いごと
      {15, {24, 52}},                  // 語学
      {16, {0, 16}},                   // 読書
      {17, {23, 44, 37, 57, 58}},      // マンガ
      {18, {41, 42, 43, 38}},          // テレビ
      {19, {55, 56, 36, 57, 58, 18}},  // ゲーム
      {20, {25, 26, 1, 57, 58, 51}},   // インターネット
      {21, {19}},                      // ギャンブル
      {22, {29, 20, 21, 40}},          // ペット
      {23, {30, 31, 22, 39}},          // 美容・ダイエット
  };
  return table;
}

// Linear lookup; an unknown code yields the shared empty vector, so callers loop zero times.
const std::vector<int>& RowsOf(const std::vector<ProfileRows>& table, int code) {
  static const std::vector<int> none;
  for (const ProfileRows& entry : table) {
    if (entry.code == code) return entry.rows;
  }
  return none;
}

}  // namespace

void CAmazonRankingList::EnableCategory(int row) {
  if (row >= 0 && row < kAmazonCategoryCount) enabled_[static_cast<std::size_t>(row)] = true;
}

int CAmazonRankingList::CountEnabled() const {
  return static_cast<int>(std::count(enabled_.begin(), enabled_.end(), true));
}

void CAmazonRankingList::EnableByProfileJob(int jobCode) {
  for (const int row : RowsOf(JobTable(), jobCode)) EnableCategory(row);
}

void CAmazonRankingList::EnableByHobby(int hobbyCode) {
  for (const int row : RowsOf(HobbyTable(), hobbyCode)) EnableCategory(row);
}

void CAmazonRankingList::Build() {
  // With zero or one row enabled, the default rows are added to whatever is already on.
  if (CountEnabled() < 2) {
    for (const int row : kDefaultRows) EnableCategory(row);
  }
  // std::unique drops only adjacent duplicates, so a word appended twice with another word between
  // them stays twice.
  keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());

  std::vector<std::unique_ptr<AmazonRanking>> built;
  // Rankings are made in row order, and the row indexes AmazonItemSearchParams.
  for (int row = 0; row < kAmazonCategoryCount; ++row) {
    if (!enabled_[static_cast<std::size_t>(row)]) continue;
    const AmazonItemSearchParam& param = AmazonItemSearchParams[static_cast<std::size_t>(row)];
    built.push_back(std::make_unique<CAmazonRankingForNode>(
        std::string(param.searchIndex), IntToStdString(param.browseNode), std::string(param.displayName)));
  }
  const int wordCount = static_cast<int>(keywords.size());
  // The budget of 500 is shared among the words and clamped to 1..10. For example, 3 words give
  // 166, clamped to 10; 100 words give 5; 600 words give 0, raised to 1. With no words the value
  // goes unused.
  const int itemCount = wordCount == 0 ? 1 : std::clamp(kWordItemBudget / wordCount, 1, kMaxWordItems);
  for (const std::wstring& keyword : keywords) {
    built.push_back(std::make_unique<CAmazonRankingForWord>(keyword, itemCount));
  }

  // Every position is visited once and swapped with a drawn one.
  std::mt19937 generator(static_cast<std::mt19937::result_type>(std::time(nullptr)));
  for (std::size_t i = 0; i < built.size(); ++i) {
    const std::size_t j = generator() % built.size();
    if (j != i) std::swap(built[i], built[j]);
  }
  rankings_ = std::move(built);
  current_ = 0;
}

AmazonRanking* CAmazonRankingList::First() {
  current_ = 0;
  // current_ is reset even when the list is empty or the first ranking is not ready, so Next
  // starts after position 0.
  if (rankings_.empty()) return nullptr;
  AmazonRanking* first = rankings_.front().get();
  return first && first->imagesReady.load(std::memory_order_acquire) ? first : nullptr;
}

AmazonRanking* CAmazonRankingList::Next() {
  if (rankings_.empty()) return nullptr;
  int wraps = 0;
  // Two wraps bound the search, so every position is checked before giving up. With 3 rankings and
  // current_ at 1, it checks 2, 0, 1, 2 and 0, then stops.
  while (wraps < 2) {
    if (++current_ >= rankings_.size()) {
      current_ = 0;
      ++wraps;
    }
    AmazonRanking* ranking = rankings_[current_].get();
    if (ranking && ranking->imagesReady.load(std::memory_order_acquire)) return ranking;
  }
  return nullptr;
}

void CAmazonRankingList::FetchTrackingImage() {
  CAmazonSession session;
  std::vector<unsigned char> bytes;
  int count = 0;
  try {
    // Whether the download succeeds is ignored; only thrown texts are caught.
    session.Download(TrackingImageUrl(), bytes, count);
  } catch (const char*) {
    // the tracking image counts for nothing here
  }
}
