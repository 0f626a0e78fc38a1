#pragma once
// The instant window's community page, two sub-pages: the newest posts of the user's
// communities, and the topics of the community chosen in the list. A sub-page reads its list
// when it is chosen.
#include "service/pages/DetailTopic.h"
#include "service/pages/TopicSummary.h"
#include "windows/InfoPage.h"

class QComboBox;
class TPageControl;

class TCommunityPage : public TInfoPage {
 public:
  explicit TCommunityPage(windows::IMainFormServices& mainForm);

  void Chosen() override { RefreshCommunityTab(); }
  void ApplyColors(const ColorScheme& scheme) override;
  void ApplyColumnWidths() override;
  std::vector<TStringGrid*> Grids() const override { return {StringGrid_NewTopics, StringGrid_CommunityTopics}; }
  // The community list across its panel's width.
  void FitCommunityList();
  void RefreshCommunityTab();
  void PageControl_CommunityChange();
  void RequestTopicListForInfo(int page);
  void RequestTopicBBSList(int communityId);
  void OnTopicListForInfoRead(int result);
  void OnTopicBBSListRead(int result);
  std::string EntryPath(const TStringGrid* grid, std::size_t row) const override;
  void ComboBox_CommunityListChange();

  TPanel* Panel_CommunityClient;
  TPageControl* PageControl_Community;
  TTabSheet* TabSheet_NewTopics;
  TTabSheet* TabSheet_CommunityTopic;
  TStringGrid* StringGrid_NewTopics;
  TPanel* Panel_CommunityList;
  QComboBox* ComboBox_CommunityList;
  QWidget* Panel_CommunityTopics;
  TStringGrid* StringGrid_CommunityTopics;

  // The main form's reads fill these (see MainFormServices.h).
  std::vector<jubo::TopicSummary> topicBBSList;
  std::vector<jubo::DetailTopic> newTopicList;
  int newTopicPage = 0;
  int chosenCommunityID = -1;
};
