#pragma once
// The controls Tab stops at in the instant window, in order, while its first page (the new
// items) shows: from the search text round to the shop panel's next link; with the names the
// tests report them by.
#include "windows/InfoLinkButtons.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoRankingPanel.h"
#include "windows/InfoSearchBox.h"
#include "windows/InfoUnit.h"
#include "windows/PageControl.h"
#include "windows/StringGrid.h"

#include <QLineEdit>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline std::vector<std::pair<QWidget*, std::string>> InstantTabCycle() {
  TSearchBox* search = Form_Info->PanelSearch;
  TRankingPanel* shop = Form_Info->Panel_CM;
  return {
      {search->EditQuery, "search text"},
      {search->PanelGoogle, "Google"},
      {search->PanelAmazon, "Amazon"},
      {search->PanelRakuten, "楽天市場"},
      {search->PanelCommunity, "コミュニティー"},
      {search->PanelDiary, "日記"},
      {search->PanelAlbum, "アルバム"},
      {Form_Info->PageControl_Center->Tabs(), "page tabs"},
      {Form_Info->TabSheet_NewItem->StringGridNewItem, "new items"},
      {Form_Info->PanelLinks->Panel_ShowLink, "メニュー"},
      {Form_Info->PanelLinks->Panel_SendMessage, "メッセージ"},
      {shop->Image_AmazonImage, "shop thumbnail"},
      {shop->Label_AmazonCategory, "shop category"},
      {shop->Label_AmazonItemTitle, "shop title"},
      {shop->Label_AmazonNextItem, "shop next"},
  };
}

}  // namespace testsupport
