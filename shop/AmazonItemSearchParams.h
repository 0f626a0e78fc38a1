#pragma once
// The product categories that a ranking can be built for; the row index is the category
// number everywhere else. Display names are UTF-8.
#include <array>
#include <string>
#include <string_view>

struct AmazonItemSearchParam {
  std::string_view searchIndex;
  int browseNode;
  std::string_view displayName;
};

inline constexpr int kAmazonCategoryCount = 59;

extern const std::array<AmazonItemSearchParam, kAmazonCategoryCount> AmazonItemSearchParams;

// The associate tracking image: "http://" + ShopTrackingHost + "/e/ir?t=" + AssociateTag +
// "&amp;l=ur2&amp;o=9", the two separators written as "&amp;" as they stand.
std::string TrackingImageUrl();
