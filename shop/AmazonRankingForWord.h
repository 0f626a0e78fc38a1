#pragma once
// The search results for one search word (a community name), of which the leading
// itemCount products are shown.
#include "shop/AmazonRanking.h"

class CAmazonRankingForWord : public AmazonRanking {
 public:
  CAmazonRankingForWord(std::wstring keyword, int itemCount);

  // Throws the text "No word" for an empty keyword.
  void GetRequestPath(std::string& path) override;
  // The associate label alone, the same for every index.
  void GetCaption(std::string& caption, int index) override;
  bool IsValidIndex(int index) override;
  // The keyword followed by " ランキング".
  void GetTitle(std::wstring& title) override;

  const std::wstring keyword;
  const int itemCount;
};
