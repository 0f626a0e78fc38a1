/*
 * Supplies the category-specific parts of a ranking: the node search request built from the stored
 * search index and browse node, a caption with the rank, and a title.
 */
#include "shop/AmazonRankingForNode.h"

#include "common/IntToString.h"
#include "platform/CodePage.h"
#include "service/text/TextConversion.h"
#include "shop/ShopSettings.h"
#include "shop/SignedRequest.h"

CAmazonRankingForNode::CAmazonRankingForNode(std::string searchIndex, std::string browseNode, std::string categoryName)
    : searchIndex(std::move(searchIndex)), browseNode(std::move(browseNode)), categoryName(std::move(categoryName)) {}

void CAmazonRankingForNode::GetRequestPath(std::string& path) { BuildNodeSearchRequest(path, searchIndex, browseNode); }

void CAmazonRankingForNode::GetCaption(std::string& caption, int index) {
  // index is 0-based, so index 0 shows as rank 1.
  caption = AssociateLabel() + "\n" + categoryName + " " + IntToStdString(index + 1) + "位";
}

void CAmazonRankingForNode::GetTitle(std::wstring& title) {
  std::wstring name;
  // categoryName is UTF-8; a failed conversion leaves name empty.
  MultiByteToUnicode(name, categoryName, platform::kCodePageUtf8);
  title = name + L" カテゴリランキング";
}
