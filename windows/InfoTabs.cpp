// The instant window's feature pages: page switching, the inbox, the favourites' last
// logins and the visitors. Each list is read through the main form and shown by its result
// operation; while its read is pending the window leaves its list, page and flag alone.
#include "app/TempInfoContainerUnit.h"
#include "common/IntToString.h"
#include "windows/InfoUnit.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Text builds a QString from a UTF-8 literal; Wide builds one from a wide string, as the list
// items carry their names and subjects.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Wide(const std::wstring& text) { return QString::fromStdWString(text); }

// Both numbers are zero-padded to two digits, so month 3 and day 7 give "03月07日"; the 32-byte
// buffer holds the result.
QString MonthDayText(int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d月%02d日", month, day);
  return Text(text);
}

// The year takes four digits and the other fields two each, so 2 minutes past 9 reads "09:02"; the
// 64-byte buffer holds the whole text.
QString VisitText(const jubo::FootprintUser& visit) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d年%02d月%02d日%02d:%02d", visit.year, visit.month, visit.day, visit.hour,
                visit.minute);
  return Text(text);
}

// A page of a grid with a row of labels under it.
QHBoxLayout* GridWithLabelRow(TTabSheet* page, QWidget* top, TStringGrid* grid, TPanel* labelRow) {
  // The page owns the new vertical layout. The optional top widget comes first, then the grid,
  // whose stretch of 1 takes all spare height. The label row is fixed at 12 pixels, and the
  // horizontal layout returned is the one the caller fills with its labels.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (top) layout->addWidget(top);
  layout->addWidget(grid, 1);
  labelRow->setFixedHeight(12);
  layout->addWidget(labelRow);
  auto* row = new QHBoxLayout(labelRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  return row;
}

// A hidden widget keeps its share of the row, so hiding one label does not shift the others.
void KeepPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

}  // namespace

// The label is blue text at 11 pixels. While the pointer is over it, it shows a pointing cursor
// and an underline, and both go again when the pointer leaves. The caller attaches the click
// handler.
TPanel* TForm_Info::LinkLabel(QWidget* parent, const char* caption) {
  auto* label = new TPanel(parent, Text(caption));
  label->SetFontColor(Qt::blue);
  label->SetPixelSize(11);
  label->SetOnMouseEnter([label] {
    label->setCursor(Qt::PointingHandCursor);
    label->SetUnderline(true);
  });
  label->SetOnMouseLeave([label] {
    label->unsetCursor();
    label->SetUnderline(false);
  });
  return label;
}

// Builds the inbox, last-login and visitor pages, wires each grid and label to its handler, and
// adds the pages to PageControl_Center in that order. The inbox grid has three columns with row 0
// as a header. The two-column login and visitor grids use row 0 for their first entry.
void TForm_Info::BuildFeaturePages() {
  TabSheet_ReceiveMessages = new TTabSheet(Text("受信"), Text("メッセージ受信箱を表示します"));
  StringGrid_ReceiveMessages = new TStringGrid(TabSheet_ReceiveMessages, 3);
  StringGrid_ReceiveMessages->SetHint(Text("受信メッセージ一覧"));
  // Two rows: the header plus one row for the waiting, error or empty text.
  StringGrid_ReceiveMessages->SetRowCount(2);
  Panel_MessageCtrl = new TPanel(TabSheet_ReceiveMessages);
  QHBoxLayout* inboxRow = GridWithLabelRow(TabSheet_ReceiveMessages, nullptr, StringGrid_ReceiveMessages,
                                           Panel_MessageCtrl);
  Label_InBoxPrev = LinkLabel(Panel_MessageCtrl, "前を表示");
  Label_InBoxUpdate = LinkLabel(Panel_MessageCtrl, "一覧更新 ( TOP )");
  Label_InBoxNext = LinkLabel(Panel_MessageCtrl, "次を表示");
  // Prev and Next are fixed at 42 pixels each, and the update label's stretch of 1 takes the rest
  // of the row between them.
  Label_InBoxPrev->setFixedWidth(42);
  Label_InBoxNext->setFixedWidth(42);
  inboxRow->addWidget(Label_InBoxPrev);
  inboxRow->addWidget(Label_InBoxUpdate, 1);
  inboxRow->addWidget(Label_InBoxNext);
  // Showing the page brings the Prev/Next visibility up to date with the current page and next
  // flag.
  TabSheet_ReceiveMessages->SetOnShow([this] { TabSheet_ReceiveMessagesShow(); });
  StringGrid_ReceiveMessages->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_ReceiveMessagesDrawCell(painter, column, row, rect);
  });
  StringGrid_ReceiveMessages->SetOnMouseMove([this](int x, int y) { StringGrid_ReceiveMessagesMouseMove(x, y); });
  StringGrid_ReceiveMessages->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_ReceiveMessagesMouseUp(button, x, y); });
  Label_InBoxPrev->SetOnClick([this] { Label_InBoxPrevClick(); });
  Label_InBoxUpdate->SetOnClick([this] { Label_InBoxUpdateClick(); });
  Label_InBoxNext->SetOnClick([this] { Label_InBoxNextClick(); });
  PageControl_Center->AddPage(TabSheet_ReceiveMessages);

  TabSheet_LoginTime = new TTabSheet(Text("時間"), Text("お気に入りからログイン時間を取得して表示します。"));
  StringGrid_LastLoginTime = new TStringGrid(TabSheet_LoginTime, 2);
  StringGrid_LastLoginTime->SetHint(Text("最終ログイン時間"));
  Panel_UpdateLastLoginTime = new TPanel(TabSheet_LoginTime);
  QHBoxLayout* loginRow =
      GridWithLabelRow(TabSheet_LoginTime, nullptr, StringGrid_LastLoginTime, Panel_UpdateLastLoginTime);
  Label_UpdateLastLoginTimePrev = LinkLabel(Panel_UpdateLastLoginTime, "前を表示");
  Label_UpdateLastLoginTime = LinkLabel(Panel_UpdateLastLoginTime, "一覧更新");
  Label_UpdateLastLoginTimeNext = LinkLabel(Panel_UpdateLastLoginTime, "次を表示");
  Label_UpdateLastLoginTimePrev->setFixedWidth(42);
  Label_UpdateLastLoginTimeNext->setFixedWidth(42);
  loginRow->addWidget(Label_UpdateLastLoginTimePrev);
  loginRow->addWidget(Label_UpdateLastLoginTime, 1);
  loginRow->addWidget(Label_UpdateLastLoginTimeNext);
  TabSheet_LoginTime->SetOnShow([this] { TabSheet_LoginTimeShow(); });
  StringGrid_LastLoginTime->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_LastLoginTimeDrawCell(painter, column, row, rect);
  });
  StringGrid_LastLoginTime->SetOnMouseMove([this](int x, int y) { StringGrid_LastLoginTimeMouseMove(x, y); });
  StringGrid_LastLoginTime->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_LastLoginTimeMouseUp(button, x, y); });
  Label_UpdateLastLoginTimePrev->SetOnClick([this] { Label_UpdateLastLoginTimePrevClick(); });
  Label_UpdateLastLoginTime->SetOnClick([this] { Label_UpdateLastLoginTimeClick(); });
  Label_UpdateLastLoginTimeNext->SetOnClick([this] { Label_UpdateLastLoginTimeNextClick(); });
  PageControl_Center->AddPage(TabSheet_LoginTime);

  TabSheet_Footprint = new TTabSheet(Text("足跡"), Text("足あとを表示します。"));
  // Shows only the label until a visitor read succeeds and appends the total.
  Panel_AccessCount = new TPanel(TabSheet_Footprint, Text("アクセス数 : "));
  Panel_AccessCount->setFixedHeight(12);
  Panel_AccessCount->SetBold(true);
  StringGrid_Footprint = new TStringGrid(TabSheet_Footprint, 2);
  StringGrid_Footprint->SetHint(Text("足あと"));
  Panel_UpdateFootprint = new TPanel(TabSheet_Footprint);
  QHBoxLayout* footprintRow =
      GridWithLabelRow(TabSheet_Footprint, Panel_AccessCount, StringGrid_Footprint, Panel_UpdateFootprint);
  Label_UpdateFootprint = LinkLabel(Panel_UpdateFootprint, "一覧更新");
  footprintRow->addWidget(Label_UpdateFootprint, 1);
  StringGrid_Footprint->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_FootprintDrawCell(painter, column, row, rect);
  });
  StringGrid_Footprint->SetOnMouseMove([this](int x, int y) { StringGrid_FootprintMouseMove(x, y); });
  StringGrid_Footprint->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_FootprintMouseUp(button, x, y); });
  Label_UpdateFootprint->SetOnClick([this] { Label_UpdateFootprintClick(); });
  PageControl_Center->AddPage(TabSheet_Footprint);

  // Only the Prev/Next labels can be hidden, and they keep their room while hidden so that the
  // update label stays centred.
  for (TPanel* label : {Label_InBoxPrev, Label_InBoxNext, Label_UpdateLastLoginTimePrev,
                        Label_UpdateLastLoginTimeNext}) {
    KeepPlaceWhenHidden(label);
  }
}

// Erasing before pushing keeps at most one entry per grid. A grid in the list holds rows that map
// to list entries, and only then do its clicks act.
void TForm_Info::SetShowsEntries(const TStringGrid* grid, bool shows) {
  std::erase(gridsShowingEntries_, grid);
  if (shows) gridsShowingEntries_.push_back(grid);
}

// True only after SetShowsEntries(grid, true) and no later call with false.
bool TForm_Info::ShowsEntries(const TStringGrid* grid) const {
  return std::find(gridsShowingEntries_.begin(), gridsShowingEntries_.end(), grid) != gridsShowingEntries_.end();
}

// ---- Page switching

void TForm_Info::PageControl_CenterChange() {
  // The inbox and login pages start from page 1 with no next page, unless their read is still
  // pending. Either way a new request is made, which at least shows the waiting row.
  TTabSheet* page = PageControl_Center->ActivePage();
  if (page == TabSheet_ReceiveMessages) {
    // A read under way keeps its page and flag; the new request only shows it is waiting.
    if (!mainForm_.InboxListPending()) {
      inboxPage = 1;
      inboxHasNext = false;
    }
    RequestInboxList();
  } else if (page == TabSheet_LoginTime) {
    if (!mainForm_.LastLoginPending()) {
      lastLoginPage = 1;
      lastLoginHasNext = false;
    }
    RequestLastLoginList();
  } else if (page == TabSheet_Footprint) {
    RequestFootprintList();
  } else if (page == TabSheet_DiaryDraft) {
    RefreshDiaryTab();
  } else if (page == TabSheet_Community) {
    RefreshCommunityTab();
  }
  // Every page change, whichever page is chosen, moves the ranking panel on.
  ShowNextCMItem();
}

void TForm_Info::TabSheet_ReceiveMessagesShow() {
  // Prev shows from page 2 on. Next keeps its state while a read is pending, because the next flag
  // is only settled once the result has arrived.
  Label_InBoxPrev->setVisible(inboxPage > 1);
  if (!mainForm_.InboxListPending()) Label_InBoxNext->setVisible(inboxHasNext);
}

void TForm_Info::TabSheet_LoginTimeShow() {
  Label_UpdateLastLoginTimePrev->setVisible(lastLoginPage > 1);
  if (!mainForm_.LastLoginPending()) Label_UpdateLastLoginTimeNext->setVisible(lastLoginHasNext);
}

// ---- Inbox

void TForm_Info::SetInboxLabelsEnabled(bool enabled) {
  for (TPanel* label : {Label_InBoxPrev, Label_InBoxUpdate, Label_InBoxNext}) label->setEnabled(enabled);
}

// The grid stops counting as showing entries and is repainted with the waiting row before the read
// starts. The labels are disabled only if the read did start; otherwise they keep their state. The
// result comes back through OnInboxListRead.
void TForm_Info::RequestInboxList() {
  SetShowsEntries(StringGrid_ReceiveMessages, false);
  StringGrid_ReceiveMessages->SetRowCount(2);
  StringGrid_ReceiveMessages->SetRow(1, {QString(), Text("リスト取得中"), QString()});
  StringGrid_ReceiveMessages->Repaint();
  if (mainForm_.StartReadInboxMessageList(inboxList, inboxPage, inboxHasNext)) {
    SetInboxLabelsEnabled(false);
  }
}

// Result 1 fills the rows, -1 shows the error row and clears the next flag, and any other value
// shows the waiting row again. Labels come back only on 1 or -1, so after any other value they
// stay disabled and Next is left as it was.
void TForm_Info::OnInboxListRead(int result) {
  TStringGrid* grid = StringGrid_ReceiveMessages;
  if (result == 1) {
    // One row per message plus the header: 5 messages give 6 rows. An empty list leaves only the
    // header.
    grid->SetRowCount(static_cast<int>(inboxList.size()) + 1);
    int row = 1;
    for (const jubo::MessageListItem& message : inboxList) {
      grid->SetRow(row++, {Wide(message.sender), Wide(message.subject), MonthDayText(message.month, message.day)});
    }
    // Column widths are fitted to the new text only on success.
    FitColumnWidths(grid);
  } else if (result == -1) {
    grid->SetRowCount(2);
    grid->SetRow(1, {Text("Error:"), Text("データ取得失敗"), QString()});
    inboxHasNext = false;
  } else {
    grid->SetRowCount(2);
    grid->SetRow(1, {QString(), Text("リスト取得中"), QString()});
  }
  // Only a successful read makes the rows clickable.
  SetShowsEntries(grid, result == 1);
  grid->Repaint();
  Label_InBoxPrev->setVisible(inboxPage > 1);
  if (result == 1 || result == -1) {
    Label_InBoxNext->setVisible(inboxHasNext);
    SetInboxLabelsEnabled(true);
  }
}

// Row 0 is drawn with black text and the other flags of a header. Data rows are blue, with the
// last flag set on the hot row.
void TForm_Info::StringGrid_ReceiveMessagesDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  const QString text = StringGrid_ReceiveMessages->Cells(column, row);
  if (row == 0) {
    DrawCellText(painter, rect, text, Qt::white, Qt::black, true, false);
  } else {
    DrawCellText(painter, rect, text, Qt::white, Qt::blue, false, row == hotRow);
  }
}

// hotRow is one member shared by every grid. An unchanged row returns false without a repaint.
// When the pointer is over a row, that row also becomes the grid's current row.
bool TForm_Info::SetHotRow(TStringGrid* grid, int row, bool overRow) {
  if (row == hotRow) return false;
  hotRow = row;
  if (overRow) grid->SetCurrentRow(row);
  grid->Repaint();
  return true;
}

// MouseToCell may leave -1 when the pointer is off the cells.
void TForm_Info::StringGrid_ReceiveMessagesMouseMove(int x, int y) {
  int column = -1;
  int row = -1;
  StringGrid_ReceiveMessages->MouseToCell(x, y, column, row);
  const bool overRow = row >= 0 && row < StringGrid_ReceiveMessages->RowCount();
  // The date column (2) and anything outside the rows set the hot row to 0, which the header
  // drawing never highlights. Over column 1 of row 3, the hot row becomes 3.
  SetHotRow(StringGrid_ReceiveMessages, column == 2 || !overRow ? 0 : row, overRow);
}

void TForm_Info::StringGrid_ReceiveMessagesMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_ReceiveMessages->MouseToCell(x, y, column, row);
  // The header, places outside the cells and clicks during a pending list read are ignored; during
  // a read, inboxList may not match the rows shown.
  if (row <= 0 || mainForm_.InboxListPending()) return;
  // Row 1 maps to inboxList[0] because of the header row.
  const std::size_t index = static_cast<std::size_t>(row - 1);
  // A message is opened only when the grid shows entries, the index lies inside the list and the
  // item has a message id.
  if (ShowsEntries(StringGrid_ReceiveMessages) && index < inboxList.size() && !inboxList[index].messageId.empty()) {
    mainForm_.StartReadMessage(inboxList[index].messageId);
  }
  ShowNextCMItem();
}

void TForm_Info::Label_InBoxPrevClick() {
  if (mainForm_.InboxListPending()) return;
  // On page 1 the page stays at 1, so Prev then just reloads it.
  if (inboxPage > 1) --inboxPage;
  RequestInboxList();
  ShowNextCMItem();
}

void TForm_Info::Label_InBoxNextClick() {
  if (mainForm_.InboxListPending()) return;
  // Without a next page the same page is reloaded.
  if (inboxHasNext) ++inboxPage;
  RequestInboxList();
  ShowNextCMItem();
}

void TForm_Info::Label_InBoxUpdateClick() {
  if (mainForm_.InboxListPending()) return;
  RequestInboxList();
  ShowNextCMItem();
}

// ---- Favourites' last logins

void TForm_Info::SetLastLoginLabelsEnabled(bool enabled) {
  for (TPanel* label : {Label_UpdateLastLoginTimePrev, Label_UpdateLastLoginTime, Label_UpdateLastLoginTimeNext}) {
    label->setEnabled(enabled);
  }
}

// This grid has no header: row 0 carries the waiting text, with a 50-pixel first column and the
// rest of the client width for the second.
void TForm_Info::RequestLastLoginList() {
  TStringGrid* grid = StringGrid_LastLoginTime;
  SetShowsEntries(grid, false);
  grid->SetRowCount(1);
  grid->SetRow(0, {QString(), Text("リスト取得中")});
  grid->SetColWidth(0, 50);
  grid->SetColWidth(1, grid->ClientWidth() - 50);
  grid->Repaint();
  // The entries themselves are not passed here: on success they are read from
  // TempInfoContainer->LastLoginTimes.
  if (mainForm_.StartReadLastLoginTimes(lastLoginPage, lastLoginHasNext)) {
    SetLastLoginLabelsEnabled(false);
  }
}

// Success fills one row per entry from row 0. An empty result shows the no-one-registered text.
// Error and other results work as they do for the inbox, and only 1 or -1 re-enable the labels.
void TForm_Info::OnLastLoginListRead(int result) {
  TStringGrid* grid = StringGrid_LastLoginTime;
  const int client = grid->ClientWidth();
  if (result == 1) {
    // Used when TempInfoContainer is null, so the read then counts as empty.
    static const std::vector<jubo::LastLoginTime> none;
    const std::vector<jubo::LastLoginTime>& logins = TempInfoContainer ? TempInfoContainer->LastLoginTimes : none;
    grid->SetRowCount(static_cast<int>(logins.size()));
    int row = 0;
    for (const jubo::LastLoginTime& login : logins) grid->SetRow(row++, {Wide(login.name), Wide(login.lastLogin)});
    SetShowsEntries(grid, !logins.empty());
    if (!logins.empty()) {
      // With entries, the name column takes all but 100 pixels: a client width of 300 gives 200
      // and 100.
      grid->SetColWidth(0, client - 100);
      grid->SetColWidth(1, 100);
    } else {
      grid->SetRow(0, {QString(), Text("誰も登録されていません。")});
      grid->SetColWidth(0, 50);
      grid->SetColWidth(1, client - 50);
    }
  } else if (result == -1) {
    SetShowsEntries(grid, false);
    grid->SetRowCount(1);
    grid->SetRow(0, {Text("Error:"), Text("データ取得失敗")});
    grid->SetColWidth(0, client - 100);
    grid->SetColWidth(1, 100);
  } else {
    SetShowsEntries(grid, false);
    grid->SetRowCount(1);
    grid->SetRow(0, {QString(), Text("リスト取得中")});
    grid->SetColWidth(0, 50);
    grid->SetColWidth(1, client - 50);
  }
  grid->Repaint();
  Label_UpdateLastLoginTimePrev->setVisible(lastLoginPage > 1);
  if (result == 1 || result == -1) {
    Label_UpdateLastLoginTimeNext->setVisible(lastLoginHasNext);
    SetLastLoginLabelsEnabled(true);
  }
}

// Rows whose second cell is exactly that text take recentLoginColor across both columns; all
// others are white.
QColor TForm_Info::LastLoginRowColor(int row) const {
  return StringGrid_LastLoginTime->Cells(1, row) == Text("5分以内") ? recentLoginColor : QColor(Qt::white);
}

void TForm_Info::StringGrid_LastLoginTimeDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  // Only the name column is blue, and only it is flagged as hot.
  DrawCellText(painter, rect, StringGrid_LastLoginTime->Cells(column, row), LastLoginRowColor(row),
               column == 0 ? QColor(Qt::blue) : QColor(Qt::black), false, column == 0 && row == hotRow);
}

void TForm_Info::StringGrid_LastLoginTimeMouseMove(int x, int y) { TrackHotRow(StringGrid_LastLoginTime, x, y); }

void TForm_Info::StringGrid_LastLoginTimeMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_LastLoginTime->MouseToCell(x, y, column, row);
  // Row 0 is the first entry here, so only places outside the cells and clicks during a pending
  // read are dropped.
  if (row < 0 || mainForm_.LastLoginPending()) return;
  // The grid row indexes TempInfoContainer->LastLoginTimes directly, so the rows must stay in that
  // vector's order.
  if (ShowsEntries(StringGrid_LastLoginTime) && TempInfoContainer &&
      static_cast<std::size_t>(row) < TempInfoContainer->LastLoginTimes.size()) {
    const int userId = TempInfoContainer->LastLoginTimes[static_cast<std::size_t>(row)].userId;
    // A user id of 0 opens nothing; any other id opens that user's page on the service.
    if (userId != 0) OpenURL(ServicePage("/show_friend.pl?id=" + IntToStdString(userId)));
  }
  ShowNextCMItem();
}

void TForm_Info::Label_UpdateLastLoginTimePrevClick() {
  if (mainForm_.LastLoginPending()) return;
  if (lastLoginPage > 1) --lastLoginPage;
  RequestLastLoginList();
  ShowNextCMItem();
}

void TForm_Info::Label_UpdateLastLoginTimeNextClick() {
  if (mainForm_.LastLoginPending()) return;
  // Without a next page the same page is reloaded.
  if (lastLoginHasNext) ++lastLoginPage;
  RequestLastLoginList();
  ShowNextCMItem();
}

void TForm_Info::Label_UpdateLastLoginTimeClick() {
  if (mainForm_.LastLoginPending()) return;
  RequestLastLoginList();
  ShowNextCMItem();
}

// ---- Visitors

void TForm_Info::RequestFootprintList() {
  // The caption drops its old total while the read runs. The start call's result is not checked,
  // and no labels are disabled here.
  Panel_AccessCount->SetCaption(Text("アクセス数 : "));
  SetShowsEntries(StringGrid_Footprint, false);
  StringGrid_Footprint->SetRowCount(1);
  StringGrid_Footprint->SetRow(0, {Text("リスト取得中"), QString()});
  StringGrid_Footprint->Repaint();
  mainForm_.StartReadFootprintForInfo();
}

// On success the caption gets the total, so 42 accesses give the label followed by 42. The grid
// gets one row per visit, date then name. Error and other results show a single status row and
// leave the caption as it was.
void TForm_Info::OnFootprintListRead(int result) {
  TStringGrid* grid = StringGrid_Footprint;
  if (result == 1) {
    static const jubo::FootprintList none;
    const jubo::FootprintList& visitors = TempInfoContainer ? TempInfoContainer->Footprints : none;
    Panel_AccessCount->SetCaption(Text("アクセス数 : ") + QString::number(visitors.totalAccesses));
    grid->SetRowCount(static_cast<int>(visitors.visits.size()));
    // A read without visits shows an empty row, not the waiting text of before.
    if (visitors.visits.empty()) grid->SetRow(0, {QString(), QString()});
    int row = 0;
    for (const jubo::FootprintUser& visit : visitors.visits) grid->SetRow(row++, {VisitText(visit), Wide(visit.name)});
    // Widths are fitted only after a successful read.
    FitColumnWidths(grid);
    SetShowsEntries(grid, !visitors.visits.empty());
  } else if (result == -1) {
    SetShowsEntries(grid, false);
    grid->SetRowCount(1);
    grid->SetRow(0, {Text("Error:"), Text("データ取得失敗")});
  } else {
    SetShowsEntries(grid, false);
    grid->SetRowCount(1);
    grid->SetRow(0, {Text("リスト取得中"), QString()});
  }
  grid->Repaint();
}

void TForm_Info::StringGrid_FootprintDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  // Only the name column (1) is blue and carries the hot flag.
  DrawCellText(painter, rect, StringGrid_Footprint->Cells(column, row), Qt::white,
               column == 1 ? QColor(Qt::blue) : QColor(Qt::black), false, column == 1 && row == hotRow);
}

void TForm_Info::StringGrid_FootprintMouseMove(int x, int y) { TrackHotRow(StringGrid_Footprint, x, y); }

void TForm_Info::StringGrid_FootprintMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_Footprint->MouseToCell(x, y, column, row);
  // The rows come from the working state, which only the read's result handler replaces: a
  // visitor read under way (the visitor-log cycle's, every few minutes) leaves them usable.
  if (row < 0) return;
  // The row maps straight to TempInfoContainer->Footprints.visits, the list the grid was filled
  // from.
  if (ShowsEntries(StringGrid_Footprint) && TempInfoContainer &&
      static_cast<std::size_t>(row) < TempInfoContainer->Footprints.visits.size()) {
    const int userId = TempInfoContainer->Footprints.visits[static_cast<std::size_t>(row)].userId;
    // A user id of 0 opens nothing.
    if (userId != 0) OpenURL(ServicePage("/show_friend.pl?id=" + IntToStdString(userId)));
  }
  ShowNextCMItem();
}

// No pending check here: a click during a visitor read starts another read.
void TForm_Info::Label_UpdateFootprintClick() {
  RequestFootprintList();
  ShowNextCMItem();
}
