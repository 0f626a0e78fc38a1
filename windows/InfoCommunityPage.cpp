/*
 * Builds the instant window's community page and runs its two lists. The constructor nests a page
 * control in a panel. One sub-page holds a grid of newest posts; the other holds a community combo
 * box above a grid of that community's topics. Choosing a sub-page calls RefreshCommunityTab,
 * which puts the chosen grid into its loading state and asks the main form to fill a member
 * vector. OnTopicListForInfoRead and OnTopicBBSListRead later turn those vectors into row texts,
 * and EntryPath maps a clicked row back to a service path from the same vectors.
 */
#include "windows/InfoCommunityPage.h"

#include "platform/ExceptionDisplay.h"
#include "state/OptionContainerUnit.h"
#include "windows/InfoControls.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Wide(const std::wstring& text) { return QString::fromStdWString(text); }

// Picks the view script for a newest-post row by its kind: events and questionnaires have their
// own scripts, and every other kind opens as a board topic.
const char* PostPage(std::int8_t kind) {
  switch (kind) {
    case jubo::DetailTopic::kEvent: return "/view_event.pl";
    case jubo::DetailTopic::kQuestionnaire: return "/view_enquete.pl";
    default: return "/view_bbs.pl";
  }
}

}  // namespace

TCommunityPage::TCommunityPage(windows::IMainFormServices& mainForm)
    : TInfoPage(Text("コミュ"), QString(), mainForm) {
  Panel_CommunityClient = new TPanel(this);
  FillingLayout(this)->addWidget(Panel_CommunityClient);
  PageControl_Community = new TPageControl(Panel_CommunityClient, 38);
  FillingLayout(Panel_CommunityClient)->addWidget(PageControl_Community);
  TabSheet_NewTopics = new TTabSheet(Text("最近"), QString());
  StringGrid_NewTopics = ListGrid(TabSheet_NewTopics, "コミュニティ最新書き込み");
  TabSheet_CommunityTopic = new TTabSheet(Text("ﾄﾋﾟｯｸ"), QString());
  QVBoxLayout* topicLayout = FillingLayout(TabSheet_CommunityTopic);
  Panel_CommunityList = new TPanel(TabSheet_CommunityTopic);
  Panel_CommunityList->setFixedHeight(29);
  ComboBox_CommunityList = new QComboBox(Panel_CommunityList);
  ComboBox_CommunityList->setGeometry(0, 4, 232, 19);
  // The combo box is placed by setGeometry, not by a layout, so this resize callback keeps it as
  // wide as its panel while its height stays 19.
  Panel_CommunityList->SetOnResize([this] { FitCommunityList(); });
  Panel_CommunityTopics = new QWidget(TabSheet_CommunityTopic);
  StringGrid_CommunityTopics = new TStringGrid(Panel_CommunityTopics, 1);
  FillingLayout(Panel_CommunityTopics)->addWidget(StringGrid_CommunityTopics);
  topicLayout->addWidget(Panel_CommunityList);
  // Stretch 1 gives the topic grid all the height left after the fixed 29-pixel list panel.
  topicLayout->addWidget(Panel_CommunityTopics, 1);
  PageControl_Community->AddPage(TabSheet_NewTopics);
  PageControl_Community->AddPage(TabSheet_CommunityTopic);
  PageControl_Community->SetOnChange([this] { PageControl_CommunityChange(); });
  DrawTabsOf(PageControl_Community);
  // activated is emitted only for a choice the user makes, not for setCurrentIndex, so
  // RefreshCommunityTab calls the change handler itself after selecting.
  connect(ComboBox_CommunityList, &QComboBox::activated, this,
          [this](int) { platform::RunHandler([this] { ComboBox_CommunityListChange(); }); });

  for (TStringGrid* grid : {StringGrid_NewTopics, StringGrid_CommunityTopics}) ConnectListGrid(grid);
}

void TCommunityPage::ApplyColors(const ColorScheme& scheme) {
  TInfoPage::ApplyColors(scheme);
  // The sub-page tabs are repainted as well, so they take the new scheme at once.
  PageControl_Community->Tabs()->update();
}

void TCommunityPage::ApplyColumnWidths() {
  for (TStringGrid* grid : {StringGrid_NewTopics, StringGrid_CommunityTopics}) {
    // The single column is as wide as the grid's client area, so each row text can use the whole
    // list width.
    grid->SetColWidth(0, grid->ClientWidth());
  }
}

void TCommunityPage::FitCommunityList() {
  ComboBox_CommunityList->resize(Panel_CommunityList->width(), ComboBox_CommunityList->height());
}

// Only the active sub-page is read; the other keeps its old rows until it is chosen.
void TCommunityPage::RefreshCommunityTab() {
  TTabSheet* page = PageControl_Community->ActivePage();
  if (page == TabSheet_NewTopics) {
    RequestTopicListForInfo(1);
  } else if (page == TabSheet_CommunityTopic) {
    // The list is rebuilt from the options on each visit. findData gives -1 when the remembered ID
    // (initially -1) is not in the list, which leaves no current item, and the handler then
    // returns without a read.
    ComboBox_CommunityList->clear();
    if (OptionContainer) {
      for (const jubo::CommunityItem& community : OptionContainer->Communities.items) {
        ComboBox_CommunityList->addItem(Wide(community.name), community.id);
      }
    }
    ComboBox_CommunityList->setCurrentIndex(ComboBox_CommunityList->findData(chosenCommunityID));
    ComboBox_CommunityListChange();
  }
}

void TCommunityPage::PageControl_CommunityChange() {
  RefreshCommunityTab();
  UserActed();
}

void TCommunityPage::ComboBox_CommunityListChange() {
  const int index = ComboBox_CommunityList->currentIndex();
  // Nothing selected, or an item whose ID is not positive, starts no read; otherwise the ID is
  // remembered so the next refresh selects it again.
  if (index < 0) return;
  const int id = ComboBox_CommunityList->itemData(index).toInt();
  if (id <= 0) return;
  chosenCommunityID = id;
  RequestTopicBBSList(id);
}

void TCommunityPage::RequestTopicListForInfo(int page) {
  ShowListLoading(StringGrid_NewTopics);
  // The main form is handed the member vector to fill; rows are built only when a result comes
  // back.
  mainForm_.StartReadTopicListForInfo(newTopicList, newTopicPage, page);
}

void TCommunityPage::RequestTopicBBSList(int communityId) {
  ShowListLoading(StringGrid_CommunityTopics);
  mainForm_.StartReadTopicBBSList(topicBBSList, communityId);
}

void TCommunityPage::OnTopicListForInfoRead(int result) {
  std::vector<QString> rows;
  // Result 1 is a finished read; any other code builds no rows and is passed on so ShowListResult
  // can show that state.
  if (result == 1) {
    for (const jubo::DetailTopic& post : newTopicList) {
      // Example row: a post dated 03-05 14:07 with 12 comments gives "03月05日14時07分 Title (12)
      // (Community)", since the date text ends with its own space.
      rows.push_back(InfoDateText(post.date) + Wide(post.title) + QStringLiteral(" (") +
                     QString::number(post.commentCount) + QStringLiteral(") (") + Wide(post.communityName) +
                     QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_NewTopics, result, rows);
}

void TCommunityPage::OnTopicBBSListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::TopicSummary& topic : topicBBSList) {
      rows.push_back(InfoDateText(topic.date) + Wide(topic.title) + QStringLiteral(" (") +
                     QString::number(topic.commentCount) + QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_CommunityTopics, result, rows);
}

std::string TCommunityPage::EntryPath(const TStringGrid* grid, std::size_t row) const {
  if (grid == StringGrid_NewTopics) {
    // An empty path makes the click open nothing: a pending read may be refilling the vector so
    // rows no longer match, or the row lies past its end.
    if (mainForm_.TopicListForInfoPending() || row >= newTopicList.size()) return {};
    const jubo::DetailTopic& post = newTopicList[row];
    return std::string(PostPage(post.kind)) + "?id=" + InfoNumber(post.topicId) + "&comm_id=" +
           InfoNumber(post.communityId);
  }
  // Any grid other than the newest-posts grid is taken as the topic grid.
  if (mainForm_.TopicBBSListPending() || row >= topicBBSList.size()) return {};
  const jubo::TopicSummary& topic = topicBBSList[row];
  // Topics of a community's list always open through the board script, e.g. topic 7 of community 9
  // gives /view_bbs.pl?id=7&comm_id=9.
  return "/view_bbs.pl?id=" + InfoNumber(topic.topicId) + "&comm_id=" + InfoNumber(topic.communityId);
}
