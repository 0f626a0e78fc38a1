// The instant window's diary and community pages: five diary sub-pages (friends' newest
// diaries, diaries commented on, comments on the own diaries, the own diaries, the drafts of
// the local database) and two community sub-pages (newest posts, topics of one community).
#include "app/OptionContainerUnit.h"
#include "app/TempInfoContainerUnit.h"
#include "common/IntToString.h"
#include "platform/ExceptionDisplay.h"
#include "platform/UiServices.h"
#include "service/tables/DiaryDraftTable.h"
#include "windows/Colors.h"
#include "windows/InfoUnit.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Wide(const std::wstring& text) { return QString::fromStdWString(text); }

// "%02d月%02d日%02d時%02d分 " of an entry's date.
QString DateText(int month, int day, int hour, int minute) {
  // Same format as InfoDateText: two-digit fields and a trailing space before the title, within a
  // 48-byte buffer.
  char text[48];
  std::snprintf(text, sizeof text, "%02d月%02d日%02d時%02d分 ", month, day, hour, minute);
  return Text(text);
}

QString DateText(const jubo::DateTime& date) { return DateText(date.month, date.day, date.hour, date.minute); }

std::string Number(int value) { return IntToStdString(value); }

// Newest community posts open through the script of their kind; any kind other than event or
// questionnaire is treated as a board topic.
const char* PostPage(std::int8_t kind) {
  switch (kind) {
    case jubo::DetailTopic::kEvent: return "/view_event.pl";
    case jubo::DetailTopic::kQuestionnaire: return "/view_enquete.pl";
    default: return "/view_bbs.pl";
  }
}

// Example: diary 123 of owner 45 gives /view_diary.pl?id=123&owner_id=45.
std::string DiaryPage(int diaryId, int ownerId) {
  return "/view_diary.pl?id=" + Number(diaryId) + "&owner_id=" + Number(ownerId);
}

QVBoxLayout* FillingLayout(QWidget* parent) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// The grid becomes the page's only layout item, so this is used only for pages that hold nothing
// but the grid.
TStringGrid* ListGrid(TTabSheet* page, const char* hint) {
  auto* grid = new TStringGrid(page, 1);
  grid->SetHint(Text(hint));
  FillingLayout(page)->addWidget(grid);
  return grid;
}

}  // namespace

// Builds the diary tab (five sub-pages in a nested page control) and the community tab (two
// sub-pages), and adds both to the center page control. It then wires every grid. Each of the six
// list grids is a one-column ListGrid that shows either a status row or entry rows. The draft grid
// has three columns, and its row 0 is a header. The callbacks capture this and the grid pointer
// and send drawing, hovering and clicks to the shared handlers below.
void TForm_Info::BuildDiaryCommunityPages() {
  TabSheet_DiaryDraft = new TTabSheet(Text("日記"), Text("自分の日記リストを見たり、日記を書く"));
  Panel_DiaryClient = new TPanel(TabSheet_DiaryDraft);
  Panel_DiaryClient->SetColor(palette().color(QPalette::Base));
  FillingLayout(TabSheet_DiaryDraft)->addWidget(Panel_DiaryClient);
  PageControl_Diary = new TPageControl(Panel_DiaryClient, 38);
  FillingLayout(Panel_DiaryClient)->addWidget(PageControl_Diary);

  TabSheet_MyJuboNewDiary = new TTabSheet(Text("最近"), QString());
  StringGrid_MyJuboNewDiary = ListGrid(TabSheet_MyJuboNewDiary, "マイジュの最新日記");
  TabSheet_MyJuboDiaryComment = new TTabSheet(Text("レス"), QString());
  StringGrid_MyJuboDiaryCommnet = ListGrid(TabSheet_MyJuboDiaryComment, "日記コメント記入履歴");
  TabSheet_DiaryComment = new TTabSheet(Text("ｺﾒﾝﾄ"), QString());
  StringGrid_DiaryComment = ListGrid(TabSheet_DiaryComment, "自分の日記のコメント");
  TabSheet_MyDiaryList = new TTabSheet(Text("公開"), QString());
  StringGrid_MyDiaryList = ListGrid(TabSheet_MyDiaryList, "自分の日記");

  TabSheet_DraftForDiary = new TTabSheet(Text("下書"), QString());
  QVBoxLayout* draftLayout = FillingLayout(TabSheet_DraftForDiary);
  // Only the draft sub-page holds more than a grid: a fixed 12-pixel bold title, the three-column
  // draft grid taking the rest of the height, and a 31-pixel bar with the write button.
  Panel_DirayDraftTitle = new TPanel(TabSheet_DraftForDiary, Text("- 日記 下書き一覧 -"));
  Panel_DirayDraftTitle->setFixedHeight(12);
  Panel_DirayDraftTitle->SetBold(true);
  Panel_DirayDraftTitle->SetColor(BgrColor(kColorPale));
  StringGrid_DiaryDraft = new TStringGrid(TabSheet_DraftForDiary, 3);
  StringGrid_DiaryDraft->SetHint(Text("日記の下書き"));
  Panel_Diary = new TPanel(TabSheet_DraftForDiary);
  Panel_Diary->setFixedHeight(31);
  Panel_Diary->SetColor(BgrColor(kColorPale));
  Panel_WriteDiary = new TPanel(Panel_Diary, Text("日記執筆"));
  Panel_WriteDiary->SetBevel(TPanel::Bevel::Raised);
  Panel_WriteDiary->SetColor(BgrColor(kColorLight));
  Panel_WriteDiary->SetHint(Text("日記を書く"));
  auto* writeRow = new QHBoxLayout(Panel_Diary);
  // The write button fills the bar inside these margins (13 pixels each side, 4 above, 5 below),
  // which leaves it 31 - 4 - 5 = 22 pixels high.
  writeRow->setContentsMargins(13, 4, 13, 5);
  writeRow->addWidget(Panel_WriteDiary);
  draftLayout->addWidget(Panel_DirayDraftTitle);
  draftLayout->addWidget(StringGrid_DiaryDraft, 1);
  draftLayout->addWidget(Panel_Diary);
  Panel_WriteDiary->SetOnClick([this] { Panel_WriteDiaryClick(); });
  // The button is lowered while the left button is held and raised again on release; other mouse
  // buttons leave it alone.
  Panel_WriteDiary->SetOnMouseDown([this](Qt::MouseButton button) { PanelMouseDown(Panel_WriteDiary, button); });
  Panel_WriteDiary->SetOnMouseUp([this](Qt::MouseButton button) { PanelMouseUp(Panel_WriteDiary, button); });

  for (TTabSheet* page : {TabSheet_MyJuboNewDiary, TabSheet_MyJuboDiaryComment, TabSheet_DiaryComment,
                          TabSheet_MyDiaryList, TabSheet_DraftForDiary}) {
    PageControl_Diary->AddPage(page);
  }
  PageControl_Diary->SetOnChange([this] { PageControl_DiaryChange(); });
  PageControl_Center->AddPage(TabSheet_DiaryDraft);

  TabSheet_Community = new TTabSheet(Text("コミュ"), QString());
  Panel_CommunityClient = new TPanel(TabSheet_Community);
  FillingLayout(TabSheet_Community)->addWidget(Panel_CommunityClient);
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
  // The combo box is placed by setGeometry rather than a layout, so this callback keeps it as wide
  // as its panel; its height stays 19.
  Panel_CommunityList->SetOnResize(
      [this] { ComboBox_CommunityList->resize(Panel_CommunityList->width(), ComboBox_CommunityList->height()); });
  Panel_CommunityTopics = new QWidget(TabSheet_CommunityTopic);
  StringGrid_CommunityTopics = new TStringGrid(Panel_CommunityTopics, 1);
  FillingLayout(Panel_CommunityTopics)->addWidget(StringGrid_CommunityTopics);
  topicLayout->addWidget(Panel_CommunityList);
  topicLayout->addWidget(Panel_CommunityTopics, 1);
  PageControl_Community->AddPage(TabSheet_NewTopics);
  PageControl_Community->AddPage(TabSheet_CommunityTopic);
  PageControl_Community->SetOnChange([this] { PageControl_CommunityChange(); });
  // activated is emitted only for a user's choice, so the setCurrentIndex in RefreshCommunityTab
  // starts no read by itself and is followed by an explicit handler call.
  connect(ComboBox_CommunityList, &QComboBox::activated, this,
          [this](int) { platform::RunHandler([this] { ComboBox_CommunityListChange(); }); });
  PageControl_Center->AddPage(TabSheet_Community);

  // The six one-column lists share one drawing, hover and click path; the draft grid, with its
  // header row and delete column, gets its own handlers below.
  for (TStringGrid* grid : {StringGrid_MyJuboNewDiary, StringGrid_MyJuboDiaryCommnet, StringGrid_DiaryComment,
                            StringGrid_MyDiaryList, StringGrid_NewTopics, StringGrid_CommunityTopics}) {
    grid->SetOnDrawCell([this, grid](QPainter& painter, int column, int row, const QRect& rect) {
      DrawListCell(grid, painter, column, row, rect);
    });
    grid->SetOnMouseMove([this, grid](int x, int y) { TrackHotRow(grid, x, y); });
    grid->SetOnMouseUp([this, grid](Qt::MouseButton button, int x, int y) { ListGridMouseUp(grid, button, x, y); });
  }
  StringGrid_DiaryDraft->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_DiaryDraftDrawCell(painter, column, row, rect);
  });
  StringGrid_DiaryDraft->SetOnMouseMove([this](int x, int y) { StringGrid_DiaryDraftMouseMove(x, y); });
  StringGrid_DiaryDraft->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_DiaryDraftMouseUp(button, x, y); });
}

// ---- Sub-pages

void TForm_Info::RefreshDiaryTab() {
  // Only the active sub-page is refreshed, each time it is shown; the four web lists start a read,
  // while the drafts are read from the local table at once.
  TTabSheet* page = PageControl_Diary->ActivePage();
  if (page == TabSheet_MyJuboNewDiary) {
    RequestNewFriendDiaryList();
  } else if (page == TabSheet_MyJuboDiaryComment) {
    RequestDiaryResList();
  } else if (page == TabSheet_DiaryComment) {
    RequestCommentList();
  } else if (page == TabSheet_MyDiaryList) {
    RequestMyDiaryList();
  } else if (page == TabSheet_DraftForDiary) {
    UpdateDiaryDraftGrid();
  }
}

void TForm_Info::RefreshCommunityTab() {
  TTabSheet* page = PageControl_Community->ActivePage();
  if (page == TabSheet_NewTopics) {
    RequestTopicListForInfo(1);
  } else if (page == TabSheet_CommunityTopic) {
    ComboBox_CommunityList->clear();
    if (OptionContainer) {
      for (const jubo::CommunityItem& community : OptionContainer->Communities.items) {
        ComboBox_CommunityList->addItem(Wide(community.name), community.id);
      }
    }
    // The list is rebuilt from the options each time. findData gives -1 when the remembered ID
    // (initially -1) is absent, which leaves no current item, so the call below returns without a
    // read. Otherwise the remembered community's topics are read again.
    ComboBox_CommunityList->setCurrentIndex(ComboBox_CommunityList->findData(chosenCommunityID));
    ComboBox_CommunityListChange();
  }
}

void TForm_Info::PageControl_DiaryChange() {
  RefreshDiaryTab();
  ShowNextCMItem();
}

void TForm_Info::PageControl_CommunityChange() {
  RefreshCommunityTab();
  ShowNextCMItem();
}

void TForm_Info::ComboBox_CommunityListChange() {
  // Nothing selected, or an item whose ID is not positive, starts no read; a valid choice is
  // remembered for the next refresh.
  const int index = ComboBox_CommunityList->currentIndex();
  if (index < 0) return;
  const int id = ComboBox_CommunityList->itemData(index).toInt();
  if (id <= 0) return;
  chosenCommunityID = id;
  RequestTopicBBSList(id);
}

// ---- Requests and results

void TForm_Info::ShowListLoading(TStringGrid* grid) {
  // The grid is marked as showing no entries before its rows are replaced, so a click on the
  // status row opens nothing in ListGridMouseUp.
  SetShowsEntries(grid, false);
  grid->SetColWidth(0, grid->ClientWidth());
  grid->SetRowCount(1);
  grid->SetCells(0, 0, Text("リスト取得中"));
  grid->Repaint();
}

void TForm_Info::ShowListResult(TStringGrid* grid, int result, const std::vector<QString>& rows) {
  grid->SetColWidth(0, grid->ClientWidth());
  // Entries count as shown only for a finished read with at least one row; the not-found, error
  // and loading rows are never clickable.
  SetShowsEntries(grid, result == 1 && !rows.empty());
  // Result codes: 1 is a finished read, -1 a failed one, and any other value shows the loading
  // text again.
  if (result == 1) {
    grid->SetRowCount(static_cast<int>(rows.size()));
    if (rows.empty()) grid->SetCells(0, 0, Text("見付かりませんでした"));
    int row = 0;
    for (const QString& text : rows) grid->SetCells(0, row++, text);
  } else if (result == -1) {
    grid->SetRowCount(1);
    grid->SetCells(0, 0, Text("Error : データ取得失敗"));
  } else {
    grid->SetRowCount(1);
    grid->SetCells(0, 0, Text("リスト取得中"));
  }
  grid->Repaint();
}

// A request asks the main form first; only a request it takes empties the list, and a
// list whose read is pending is left alone until the read's result replaces it.
void TForm_Info::RequestNewFriendDiaryList() {
  ShowListLoading(StringGrid_MyJuboNewDiary);
  mainForm_.StartReadNewFriendDiaryList(newFriendDiaryList);
}

void TForm_Info::RequestDiaryResList() {
  ShowListLoading(StringGrid_MyJuboDiaryCommnet);
  mainForm_.StartReadDiaryResList(diaryResList);
}

void TForm_Info::RequestCommentList() {
  ShowListLoading(StringGrid_DiaryComment);
  mainForm_.StartReadCommentList(commentList);
}

void TForm_Info::RequestMyDiaryList() {
  ShowListLoading(StringGrid_MyDiaryList);
  // Only the first page of the own diaries is asked for.
  mainForm_.StartReadMyDiaryList(myDiaryList, 1);
}

void TForm_Info::RequestTopicListForInfo(int page) {
  ShowListLoading(StringGrid_NewTopics);
  // Both the page counter member and the requested page are passed; the refresh always asks for
  // page 1.
  mainForm_.StartReadTopicListForInfo(newTopicList, newTopicPage, page);
}

void TForm_Info::RequestTopicBBSList(int communityId) {
  ShowListLoading(StringGrid_CommunityTopics);
  mainForm_.StartReadTopicBBSList(topicBBSList, communityId);
}

void TForm_Info::OnNewFriendDiaryListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    // Example row: "03月05日14時07分 Title (Nick)"; the date text brings its own trailing space.
    for (const jubo::DiarySummary& diary : newFriendDiaryList) {
      rows.push_back(DateText(diary.date) + Wide(diary.title) + QStringLiteral(" (") + Wide(diary.nickname) +
                     QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_MyJuboNewDiary, result, rows);
}

void TForm_Info::OnDiaryResListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::DiarySummary& diary : diaryResList) {
      // Unlike the other lists, the comment count follows the title with no space: "Title(4)
      // (Nick)".
      rows.push_back(DateText(diary.date) + Wide(diary.title) + QStringLiteral("(") +
                     QString::number(diary.commentCount) + QStringLiteral(")") + QStringLiteral(" (") +
                     Wide(diary.nickname) + QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_MyJuboDiaryCommnet, result, rows);
}

void TForm_Info::OnCommentListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::DiarySummary& diary : commentList) {
      rows.push_back(DateText(diary.date) + Wide(diary.title) + QStringLiteral(" (") + Wide(diary.nickname) +
                     QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_DiaryComment, result, rows);
}

void TForm_Info::OnMyDiaryListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    // The own diaries carry their date as separate fields, and the click handler takes the owner
    // from the list's ownId rather than from each item.
    for (const jubo::DiaryItem& diary : myDiaryList.items) {
      rows.push_back(DateText(diary.month, diary.day, diary.hour, diary.minute) + Wide(diary.title) +
                     QStringLiteral(" ( ") + QString::number(diary.commentCount) + QStringLiteral(" )"));
    }
  }
  ShowListResult(StringGrid_MyDiaryList, result, rows);
}

void TForm_Info::OnTopicListForInfoRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::DetailTopic& post : newTopicList) {
      rows.push_back(DateText(post.date) + Wide(post.title) + QStringLiteral(" (") +
                     QString::number(post.commentCount) + QStringLiteral(") (") + Wide(post.communityName) +
                     QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_NewTopics, result, rows);
}

void TForm_Info::OnTopicBBSListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::TopicSummary& topic : topicBBSList) {
      rows.push_back(DateText(topic.date) + Wide(topic.title) + QStringLiteral(" (") +
                     QString::number(topic.commentCount) + QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_CommunityTopics, result, rows);
}

// ---- Drawing and clicks of the six lists

void TForm_Info::DrawListCell(TStringGrid* grid, QPainter& painter, int column, int row, const QRect& rect) {
  // The hot row's text becomes the grid's hint, set only when it differs, so a row too long for
  // the width can still be read in full.
  const QString text = grid->Cells(column, row);
  const bool hot = row == hotRow;
  if (hot && grid->Hint() != text) grid->SetHint(text);
  DrawCellText(painter, rect, text, Qt::white, Qt::blue, false, hot);
}

void TForm_Info::TrackHotRow(TStringGrid* grid, int x, int y) {
  // MouseToCell leaves -1 when the point hits no cell; SetHotRow then gets row 0 with the flag
  // false.
  int column = -1;
  int row = -1;
  grid->MouseToCell(x, y, column, row);
  const bool overRow = row >= 0 && row < grid->RowCount();
  SetHotRow(grid, overRow ? row : 0, overRow);
}

void TForm_Info::ListGridMouseUp(TStringGrid* grid, Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  grid->MouseToCell(x, y, column, row);
  // Clicks outside any cell, and clicks on status rows (filtered by ShowsEntries), do nothing.
  if (row < 0 || !ShowsEntries(grid)) return;
  const auto r = static_cast<std::size_t>(row);
  std::string path;
  // A list whose read is pending is about to be replaced: its clicks do nothing.
  if (grid == StringGrid_MyJuboNewDiary || grid == StringGrid_MyJuboDiaryCommnet || grid == StringGrid_DiaryComment) {
    // The three diary lists share one element type, so the pending flag and the vector are chosen
    // together by grid and then handled alike.
    const bool pending = grid == StringGrid_MyJuboNewDiary      ? mainForm_.NewFriendDiaryListPending()
                         : grid == StringGrid_MyJuboDiaryCommnet ? mainForm_.DiaryResListPending()
                                                                 : mainForm_.CommentListPending();
    const std::vector<jubo::DiarySummary>& list = grid == StringGrid_MyJuboNewDiary      ? newFriendDiaryList
                                                  : grid == StringGrid_MyJuboDiaryCommnet ? diaryResList
                                                                                          : commentList;
    // A pending read may be refilling the vector, so the clicked row might not match what is
    // drawn; the bound check rejects rows past the vector's end.
    if (pending || r >= list.size()) return;
    path = DiaryPage(list[r].diaryId, list[r].ownerId);
  } else if (grid == StringGrid_MyDiaryList) {
    if (mainForm_.MyDiaryListPending() || r >= myDiaryList.items.size()) return;
    // The own diaries use the list-wide ownId as the owner for every row.
    path = DiaryPage(myDiaryList.items[r].diaryId, myDiaryList.ownId);
  } else if (grid == StringGrid_NewTopics) {
    if (mainForm_.TopicListForInfoPending() || r >= newTopicList.size()) return;
    const jubo::DetailTopic& post = newTopicList[r];
    // Example: an event post with topic 7 in community 9 gives /view_event.pl?id=7&comm_id=9.
    path = std::string(PostPage(post.kind)) + "?id=" + Number(post.topicId) + "&comm_id=" + Number(post.communityId);
  } else if (grid == StringGrid_CommunityTopics) {
    if (mainForm_.TopicBBSListPending() || r >= topicBBSList.size()) return;
    const jubo::TopicSummary& topic = topicBBSList[r];
    path = "/view_bbs.pl?id=" + Number(topic.topicId) + "&comm_id=" + Number(topic.communityId);
  } else {
    return;
  }
  // Runs only for a click that actually opens a page.
  ShowNextCMItem();
  OpenURL(ServicePage(path));
}

// ---- Drafts

void TForm_Info::UpdateDiaryDraftGrid() {
  // Without the temp container there is nowhere to keep the index, and the grid is left as it was.
  if (!TempInfoContainer) return;
  std::vector<jubo::DiaryDraftIndex>& drafts = TempInfoContainer->DiaryDraftIndexes;
  // The index is re-read from the draft table each time, so drafts saved or deleted since the last
  // visit show up.
  jubo::DiaryDraftTable::ReadIndex(drafts);
  TStringGrid* grid = StringGrid_DiaryDraft;
  // Row 0 is the header, so n drafts need n + 1 rows and draft i sits in row i + 1; the mouse
  // handler undoes this offset.
  grid->SetRowCount(static_cast<int>(drafts.size()) + 1);
  int row = 1;
  for (const jubo::DiaryDraftIndex& draft : drafts) {
    char date[48];
    // Example: month 3, day 5, 14:07 gives "03月05日14:07", a colon-separated time with no trailing
    // space, unlike the list dates.
    std::snprintf(date, sizeof date, "%02d月%02d日%02d:%02d", draft.date.month, draft.date.day, draft.date.hour,
                  draft.date.minute);
    grid->SetRow(row++, {Text(date), Wide(draft.title), Text("削除")});
  }
  FitColumnWidths(grid);
  grid->Repaint();
}

void TForm_Info::StringGrid_DiaryDraftDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  const QString text = StringGrid_DiaryDraft->Cells(column, row);
  // Row 0 is drawn bold in black as the header; other rows are blue, with the hot look on every
  // column except the delete column.
  if (row == 0) {
    DrawCellText(painter, rect, text, Qt::white, Qt::black, true, false);
  } else {
    DrawCellText(painter, rect, text, Qt::white, Qt::blue, false, row == hotRow && column != 2);
  }
}

void TForm_Info::StringGrid_DiaryDraftMouseMove(int x, int y) { TrackHotRow(StringGrid_DiaryDraft, x, y); }

void TForm_Info::StringGrid_DiaryDraftMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_DiaryDraft->MouseToCell(x, y, column, row);
  // The header row and clicks outside any cell (-1) do nothing; any other row maps back to index
  // row - 1.
  if (row <= 0 || !TempInfoContainer) return;
  const auto index = static_cast<std::size_t>(row - 1);
  if (index < TempInfoContainer->DiaryDraftIndexes.size()) {
    // The draft is copied by value, since the answer to the question may arrive after the index
    // vector has been re-read.
    const jubo::DiaryDraftIndex draft = TempInfoContainer->DiaryDraftIndexes[index];
    if (column == 2) {
      const std::string question = Wide(draft.title).toStdString() + "を削除します。よろしいですか？";
      // The answer comes later; until then the question keeps this window from input.
      const QPointer<TForm_Info> self(this);
      // Ask returns before the answer arrives; the callback holds only the draft ID and a
      // QPointer, which becomes null if the window is destroyed meanwhile, and then nothing is
      // deleted.
      platform::Ask(
          question, "確認",
          [self, id = draft.id](platform::MessageBoxResult answer) {
            if (!self || answer != platform::MessageBoxResult::Yes) return;
            // After the delete, the index is re-read so the grid drops the removed row.
            jubo::DiaryDraftTable::Delete(id);
            self->UpdateDiaryDraftGrid();
          },
          this);
    } else {
      // A click on any other column of a draft row opens the diary writer with that draft.
      mainForm_.OpenDiaryPublisherWithText(draft.id);
    }
  }
  ShowNextCMItem();
}

void TForm_Info::Panel_WriteDiaryClick() {
  mainForm_.PM_WriteDiaryClick();
  ShowNextCMItem();
}
