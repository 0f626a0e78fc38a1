#pragma once
// The sales ranking of one product category (a row of the category table).
#include "shop/AmazonRanking.h"

class CAmazonRankingForNode : public AmazonRanking {
 public:
  CAmazonRankingForNode(std::string searchIndex, std::string browseNode, std::string categoryName);

  void GetRequestPath(std::string& path) override;
  // The associate label, a line feed, the category and the rank ("J-POP 3位").
  void GetCaption(std::string& caption, int index) override;
  // The category followed by " カテゴリランキング".
  void GetTitle(std::wstring& title) override;

  const std::string searchIndex;
  const std::string browseNode;    // decimal text
  const std::string categoryName;  // UTF-8
};
