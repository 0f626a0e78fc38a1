#pragma once
// The rankings behind the instant window's shop panel. Before Build the window enables
// categories (from the own profile) and appends search words (community names); Build
// turns them into rankings in a random order, which the reader thread reads in turn and
// the panel steps through once they are ready.
//
// Everything here runs on the main thread. The reader thread walks rankings() (fixed after
// Build) and writes into the rankings; the list must outlive it.
#include "shop/AmazonItemSearchParams.h"
#include "shop/AmazonRanking.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CAmazonRankingList {
 public:
  CAmazonRankingList() = default;
  CAmazonRankingList(const CAmazonRankingList&) = delete;
  CAmazonRankingList& operator=(const CAmazonRankingList&) = delete;

  // A row outside the category table is ignored.
  void EnableCategory(int row);
  int CountEnabled() const;
  // The rows that the own profile's job code and hobby codes call for; unknown codes enable
  // nothing.
  void EnableByProfileJob(int jobCode);
  template <class Codes>
  void EnableByProfileHobbies(const Codes& hobbyCodes) {
    for (const int code : hobbyCodes) EnableByHobby(code);
  }
  void EnableByHobby(int hobbyCode);

  // Once, right before the reader thread starts.
  void Build();

  // The first ranking when it is ready, else none.
  AmazonRanking* First();
  // The next ready ranking after the current one, round from the last to the first; none
  // when no ranking is ready.
  AmazonRanking* Next();

  // One download of the tracking image; its result is not looked at. Throws only what
  // setting up the session throws.
  void FetchTrackingImage();

  const std::vector<std::unique_ptr<AmazonRanking>>& Rankings() const { return rankings_; }

  // The search words, appended by the window.
  std::vector<std::wstring> keywords;

 private:
  std::vector<std::unique_ptr<AmazonRanking>> rankings_;
  std::size_t current_ = 0;  // the ranking handed out last
  std::array<bool, kAmazonCategoryCount> enabled_{};
};
