/*
 * Builds the diary page of the info window: a tab control with four list tabs filled by reads the
 * main form runs, and a drafts tab read from the local draft table. Choosing the page or switching
 * tabs calls RefreshDiaryTab, which either starts the active tab's read or rereads the draft
 * index. Each read's result comes back through the matching On...Read handler, which turns the
 * member vector the main form filled into one text row per entry. EntryPath maps a clicked row
 * back to a diary path through those same vectors. Draft rows index into
 * TempInfoContainer->DiaryDraftIndexes, so that vector and the draft grid are always rebuilt
 * together.
 */
#include "windows/InfoDiaryPage.h"

#include "platform/UiServices.h"
#include "service/tables/DiaryDraftTable.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/Colors.h"
#include "windows/InfoControls.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Wide(const std::wstring& text) { return QString::fromStdWString(text); }

// Joins the two ids into the relative diary path that EntryPath returns; the owner id comes from
// the row for the summary lists and from the list's ownId for the own diaries.
std::string DiaryPage(int diaryId, int ownerId) {
  return "/view_diary.pl?id=" + InfoNumber(diaryId) + "&owner_id=" + InfoNumber(ownerId);
}

}  // namespace

TDiaryPage::TDiaryPage(windows::IMainFormServices& mainForm)
    : TInfoPage(Text("日記"), Text("自分の日記リストを見たり、日記を書く"), mainForm) {
  Panel_DiaryClient = new TPanel(this);
  Panel_DiaryClient->SetColor(palette().color(QPalette::Base));
  FillingLayout(this)->addWidget(Panel_DiaryClient);
  PageControl_Diary = new TPageControl(Panel_DiaryClient, 38);
  FillingLayout(Panel_DiaryClient)->addWidget(PageControl_Diary);

  TabSheet_MyJuboNewDiary = new TTabSheet(Text("最近"), QString());
  // The four list tabs get their grids from ListGrid and are wired in the ConnectListGrid loop
  // below; only the draft grid is built and wired by hand in this constructor.
  StringGrid_MyJuboNewDiary = ListGrid(TabSheet_MyJuboNewDiary, "マイジュの最新日記");
  TabSheet_MyJuboDiaryComment = new TTabSheet(Text("レス"), QString());
  StringGrid_MyJuboDiaryCommnet = ListGrid(TabSheet_MyJuboDiaryComment, "日記コメント記入履歴");
  TabSheet_DiaryComment = new TTabSheet(Text("ｺﾒﾝﾄ"), QString());
  StringGrid_DiaryComment = ListGrid(TabSheet_DiaryComment, "自分の日記のコメント");
  TabSheet_MyDiaryList = new TTabSheet(Text("公開"), QString());
  StringGrid_MyDiaryList = ListGrid(TabSheet_MyDiaryList, "自分の日記");

  TabSheet_DraftForDiary = new TTabSheet(Text("下書"), QString());
  QVBoxLayout* draftLayout = FillingLayout(TabSheet_DraftForDiary);
  Panel_DirayDraftTitle = new TPanel(TabSheet_DraftForDiary, Text("- 日記 下書き一覧 -"));
  Panel_DirayDraftTitle->setFixedHeight(12);
  Panel_DirayDraftTitle->SetBold(true);
  Panel_DirayDraftTitle->SetColor(BgrColor(kColorPale));
  // Three columns: date, title and a delete cell. ShowHeader writes row 0 and UpdateDiaryDraftGrid
  // writes the drafts from row 1 on.
  StringGrid_DiaryDraft = new TStringGrid(TabSheet_DraftForDiary, 3);
  StringGrid_DiaryDraft->SetHint(Text("日記の下書き"));
  Panel_Diary = new TPanel(TabSheet_DraftForDiary);
  Panel_Diary->setFixedHeight(31);
  Panel_Diary->SetColor(BgrColor(kColorPale));
  Panel_WriteDiary = new TPanel(Panel_Diary, Text("日記執筆"));
  Panel_WriteDiary->SetBevel(TPanel::Bevel::Raised);
  Panel_WriteDiary->SetColor(BgrColor(kColorLight));
  Panel_WriteDiary->SetHint(Text("日記を書く"));
  Panel_WriteDiary->SetKeyActivated(true);
  // The write button sits inside the fixed-height strip with margins, so it does not fill the
  // whole strip.
  auto* writeRow = new QHBoxLayout(Panel_Diary);
  writeRow->setContentsMargins(13, 4, 13, 5);
  writeRow->addWidget(Panel_WriteDiary);
  draftLayout->addWidget(Panel_DirayDraftTitle);
  // Stretch 1 gives the grid all the spare height, while the title and the button strip keep their
  // fixed heights.
  draftLayout->addWidget(StringGrid_DiaryDraft, 1);
  draftLayout->addWidget(Panel_Diary);
  Panel_WriteDiary->SetOnClick([this] { Panel_WriteDiaryClick(); });
  LowerWhilePressed(Panel_WriteDiary);

  // This order is the tab order; RefreshDiaryTab compares the active page against these same
  // pointers, so a new tab also needs a branch there.
  for (TTabSheet* page : {TabSheet_MyJuboNewDiary, TabSheet_MyJuboDiaryComment, TabSheet_DiaryComment,
                          TabSheet_MyDiaryList, TabSheet_DraftForDiary}) {
    PageControl_Diary->AddPage(page);
  }
  PageControl_Diary->SetOnChange([this] { PageControl_DiaryChange(); });
  DrawTabsOf(PageControl_Diary);

  for (TStringGrid* grid : {StringGrid_MyJuboNewDiary, StringGrid_MyJuboDiaryCommnet, StringGrid_DiaryComment,
                            StringGrid_MyDiaryList}) {
    ConnectListGrid(grid);
  }
  // hotRow, kept by TrackHotRow, is what the draw handler compares rows against to mark the row
  // under the pointer.
  StringGrid_DiaryDraft->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_DiaryDraftDrawCell(painter, column, row, rect);
  });
  StringGrid_DiaryDraft->SetOnMouseMove([this](int x, int y) { TrackHotRow(StringGrid_DiaryDraft, x, y); });
  StringGrid_DiaryDraft->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_DiaryDraftMouseUp(button, x, y); });
}

std::vector<TStringGrid*> TDiaryPage::Grids() const {
  return {StringGrid_DiaryDraft, StringGrid_MyDiaryList, StringGrid_MyJuboNewDiary, StringGrid_MyJuboDiaryCommnet,
          StringGrid_DiaryComment};
}

// The title column takes whatever is left after the fitted date column and the fixed 25-pixel
// delete column; for example, a client width of 300 and a date width of 80 leave 195 for the
// title. Each list grid has one column spanning its full client width.
void TDiaryPage::ApplyColumnWidths() {
  TStringGrid* grid = StringGrid_DiaryDraft;
  const int date = grid->FittedWidth(0, 75);
  grid->SetColWidth(0, date);
  grid->SetColWidth(1, grid->ClientWidth() - date - 25);
  grid->SetColWidth(2, 25);
  for (TStringGrid* list : {StringGrid_MyDiaryList, StringGrid_MyJuboNewDiary, StringGrid_MyJuboDiaryCommnet,
                            StringGrid_DiaryComment}) {
    list->SetColWidth(0, list->ClientWidth());
  }
}

void TDiaryPage::MouseLeft() {
  TInfoPage::MouseLeft();
  StringGrid_DiaryDraft->SetHint(Text("日記の下書き"));
  StringGrid_DiaryDraft->Repaint();
}

void TDiaryPage::ShowHeader() {
  StringGrid_DiaryDraft->SetRow(0, {Text("日付"), Text("タイトル"), Text("削除")});
  StringGrid_DiaryDraft->setCurrentCell(0, 0);
}

// The constructor colored these panels from fixed constants; this re-applies the scheme's pale and
// light colors so a scheme change reaches them, and redraws the tab bar.
void TDiaryPage::ApplyColors(const ColorScheme& scheme) {
  TInfoPage::ApplyColors(scheme);
  Panel_Diary->SetColor(scheme.pale);
  Panel_DirayDraftTitle->SetColor(scheme.pale);
  Panel_WriteDiary->SetColor(scheme.light);
  PageControl_Diary->Tabs()->update();
}

// Only the active tab is refreshed. The four list tabs start a read whose result arrives later
// through the matching On...Read handler, while the drafts tab is rebuilt at once from the local
// table.
void TDiaryPage::RefreshDiaryTab() {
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

void TDiaryPage::PageControl_DiaryChange() {
  RefreshDiaryTab();
  UserActed();
}

// A request asks the main form first; only a request it takes empties the list, and a
// list whose read is pending is left alone until the read's result replaces it.
void TDiaryPage::RequestNewFriendDiaryList() {
  ShowListLoading(StringGrid_MyJuboNewDiary);
  mainForm_.StartReadNewFriendDiaryList(newFriendDiaryList);
}

void TDiaryPage::RequestDiaryResList() {
  ShowListLoading(StringGrid_MyJuboDiaryCommnet);
  mainForm_.StartReadDiaryResList(diaryResList);
}

void TDiaryPage::RequestCommentList() {
  ShowListLoading(StringGrid_DiaryComment);
  mainForm_.StartReadCommentList(commentList);
}

// Unlike the other three reads, this one fills a DiaryList, whose items and ownId EntryPath uses
// to build the paths.
void TDiaryPage::RequestMyDiaryList() {
  ShowListLoading(StringGrid_MyDiaryList);
  mainForm_.StartReadMyDiaryList(myDiaryList, 1);
}

// A result of 1 means the read filled newFriendDiaryList; for any other value no rows are built
// and ShowListResult chooses what the grid shows. A diary titled "Hi" by "Ann" becomes the date
// text followed by "Hi (Ann)".
void TDiaryPage::OnNewFriendDiaryListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::DiarySummary& diary : newFriendDiaryList) {
      rows.push_back(InfoDateText(diary.date) + Wide(diary.title) + QStringLiteral(" (") + Wide(diary.nickname) +
                     QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_MyJuboNewDiary, result, rows);
}

void TDiaryPage::OnDiaryResListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::DiarySummary& diary : diaryResList) {
      // Diaries commented on also show their comment count after the title, as in "Hi(3) (Ann)".
      rows.push_back(InfoDateText(diary.date) + Wide(diary.title) + QStringLiteral("(") +
                     QString::number(diary.commentCount) + QStringLiteral(")") + QStringLiteral(" (") +
                     Wide(diary.nickname) + QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_MyJuboDiaryCommnet, result, rows);
}

void TDiaryPage::OnCommentListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::DiarySummary& diary : commentList) {
      rows.push_back(InfoDateText(diary.date) + Wide(diary.title) + QStringLiteral(" (") + Wide(diary.nickname) +
                     QStringLiteral(")"));
    }
  }
  ShowListResult(StringGrid_DiaryComment, result, rows);
}

void TDiaryPage::OnMyDiaryListRead(int result) {
  std::vector<QString> rows;
  if (result == 1) {
    for (const jubo::DiaryItem& diary : myDiaryList.items) {
      // The own diaries carry separate month, day, hour and minute fields and no nickname; three
      // comments show as "Hi ( 3 )".
      rows.push_back(InfoDateText(diary.month, diary.day, diary.hour, diary.minute) + Wide(diary.title) +
                     QStringLiteral(" ( ") + QString::number(diary.commentCount) + QStringLiteral(" )"));
    }
  }
  ShowListResult(StringGrid_MyDiaryList, result, rows);
}

// Returns an empty path when a row has no entry. The row is used directly as an index into the
// list behind the grid, and while that list's read is pending nothing is returned, because the
// main form refills the vector.
std::string TDiaryPage::EntryPath(const TStringGrid* grid, std::size_t row) const {
  if (grid == StringGrid_MyDiaryList) {
    if (mainForm_.MyDiaryListPending() || row >= myDiaryList.items.size()) return {};
    return DiaryPage(myDiaryList.items[row].diaryId, myDiaryList.ownId);
  }
  // Grids other than the first two fall through to the comment list and its pending flag.
  const bool pending = grid == StringGrid_MyJuboNewDiary      ? mainForm_.NewFriendDiaryListPending()
                       : grid == StringGrid_MyJuboDiaryCommnet ? mainForm_.DiaryResListPending()
                                                               : mainForm_.CommentListPending();
  const std::vector<jubo::DiarySummary>& list = grid == StringGrid_MyJuboNewDiary      ? newFriendDiaryList
                                                : grid == StringGrid_MyJuboDiaryCommnet ? diaryResList
                                                                                        : commentList;
  if (pending || row >= list.size()) return {};
  return DiaryPage(list[row].diaryId, list[row].ownerId);
}

void TDiaryPage::UpdateDiaryDraftGrid() {
  // Without the working state there is nowhere to keep the index, so the grid is left unchanged.
  if (!TempInfoContainer) return;
  std::vector<jubo::DiaryDraftIndex>& drafts = TempInfoContainer->DiaryDraftIndexes;
  // ReadIndex refills the shared vector in place. The mouse-up handler maps grid row r to entry
  // r-1, so the grid is rebuilt right away with one row per draft plus the header; two drafts give
  // three rows.
  jubo::DiaryDraftTable::ReadIndex(drafts);
  TStringGrid* grid = StringGrid_DiaryDraft;
  grid->SetRowCount(static_cast<int>(drafts.size()) + 1);
  int row = 1;
  for (const jubo::DiaryDraftIndex& draft : drafts) {
    char date[48];
    // Month 3, day 7 at 9:05 gives "03月07日09:05"; the year is not shown.
    std::snprintf(date, sizeof date, "%02d月%02d日%02d:%02d", draft.date.month, draft.date.day, draft.date.hour,
                  draft.date.minute);
    grid->SetRow(row++, {Text(date), Wide(draft.title), Text("削除")});
  }
  // Widths are recomputed because the date column is fitted to the new contents.
  ApplyColumnWidths();
  grid->Repaint();
}

// The header row is drawn bold in black. Data rows are blue, and the hot row is marked in every
// column except the delete column.
void TDiaryPage::StringGrid_DiaryDraftDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  const QString text = StringGrid_DiaryDraft->Cells(column, row);
  if (row == 0) {
    DrawCellText(painter, rect, text, Qt::white, Qt::black, true, false);
  } else {
    DrawCellText(painter, rect, text, Qt::white, Qt::blue, false, row == hotRow && column != 2);
  }
}

// Row 0 is the header and is ignored. A click in column 2 asks before deleting that draft; a click
// in any other column opens the draft in the publisher.
void TDiaryPage::StringGrid_DiaryDraftMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_DiaryDraft->MouseToCell(x, y, column, row);
  if (row <= 0 || !TempInfoContainer) return;
  const auto index = static_cast<std::size_t>(row - 1);
  if (index < TempInfoContainer->DiaryDraftIndexes.size()) {
    const jubo::DiaryDraftIndex draft = TempInfoContainer->DiaryDraftIndexes[index];
    if (column == 2) {
      const std::string question = Wide(draft.title).toStdString() + "を削除します。よろしいですか？";
      // The answer comes later; until then the question keeps the window from input.
      const QPointer<TDiaryPage> self(this);
      platform::Ask(
          question, "確認",
          [self, id = draft.id](platform::MessageBoxResult answer) {
            if (!self || answer != platform::MessageBoxResult::Yes) return;
            // After deleting, the index is reread so the grid rows and DiaryDraftIndexes match
            // again.
            jubo::DiaryDraftTable::Delete(id);
            self->UpdateDiaryDraftGrid();
          },
          window());
    } else {
      mainForm_.OpenDiaryPublisherWithText(draft.id);
    }
  }
  UserActed();
}

void TDiaryPage::Panel_WriteDiaryClick() {
  mainForm_.PM_WriteDiaryClick();
  UserActed();
}
