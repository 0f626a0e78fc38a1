/*
 * Supplies the search-word parts of a ranking, and limits the products shown to the first
 * itemCount.
 */
#include "shop/AmazonRankingForWord.h"

#include "shop/ShopSettings.h"
#include "shop/SignedRequest.h"

CAmazonRankingForWord::CAmazonRankingForWord(std::wstring keyword, int itemCount)
    : keyword(std::move(keyword)), itemCount(itemCount) {}

void CAmazonRankingForWord::GetRequestPath(std::string& path) {
  // Because this is thrown as a text, ReadOnce treats an empty keyword as a failed read.
  if (keyword.empty()) throw "No word";
  BuildWordSearchRequest(path, keyword);
}

void CAmazonRankingForWord::GetCaption(std::string& caption, int) { caption = AssociateLabel(); }

bool CAmazonRankingForWord::IsValidIndex(int index) { return index < itemCount; }

void CAmazonRankingForWord::GetTitle(std::wstring& title) { title = keyword + L" ランキング"; }
