/*
 * Builds the inbox page: a three-column grid of sender, subject and date above a row of previous,
 * update and next links that page through the inbox. inboxPage and inboxHasNext are shared with
 * the main form's read: RequestInboxList hands them over with inboxList, and OnInboxListRead shows
 * the result and sets the links' visibility. While a read is pending the links are disabled and
 * their clicks are ignored, so the page number only changes between reads. A click on a message
 * row starts a read of that message.
 */
#include "windows/InfoInboxPage.h"

#include "windows/InfoControls.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QHBoxLayout>

#include <cstdio>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Wide(const std::wstring& text) { return QString::fromStdWString(text); }

QString MonthDayText(int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d月%02d日", month, day);
  return Text(text);
}

}  // namespace

TInboxPage::TInboxPage(windows::IMainFormServices& mainForm)
    : TInfoPage(Text("受信"), Text("メッセージ受信箱を表示します"), mainForm) {
  StringGrid_ReceiveMessages = new TStringGrid(this, 3);
  StringGrid_ReceiveMessages->SetHint(Text("受信メッセージ一覧"));
  // Two rows: the header and one status row, which later shows the waiting or error text.
  StringGrid_ReceiveMessages->SetRowCount(2);
  Panel_MessageCtrl = new TPanel(this);
  QHBoxLayout* row = GridWithLabelRow(this, nullptr, StringGrid_ReceiveMessages, Panel_MessageCtrl);
  Label_InBoxPrev = LinkLabel(Panel_MessageCtrl, "前を表示");
  Label_InBoxUpdate = LinkLabel(Panel_MessageCtrl, "一覧更新 ( TOP )");
  Label_InBoxNext = LinkLabel(Panel_MessageCtrl, "次を表示");
  Label_InBoxPrev->setFixedWidth(42);
  Label_InBoxNext->setFixedWidth(42);
  row->addWidget(Label_InBoxPrev);
  row->addWidget(Label_InBoxUpdate, 1);
  row->addWidget(Label_InBoxNext);
  SetOnShow([this] { TabSheet_ReceiveMessagesShow(); });
  StringGrid_ReceiveMessages->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_ReceiveMessagesDrawCell(painter, column, row, rect);
  });
  StringGrid_ReceiveMessages->SetOnMouseMove([this](int x, int y) { StringGrid_ReceiveMessagesMouseMove(x, y); });
  StringGrid_ReceiveMessages->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_ReceiveMessagesMouseUp(button, x, y); });
  Label_InBoxPrev->SetOnClick([this] { Label_InBoxPrevClick(); });
  Label_InBoxUpdate->SetOnClick([this] { Label_InBoxUpdateClick(); });
  Label_InBoxNext->SetOnClick([this] { Label_InBoxNextClick(); });
  for (TPanel* label : {Label_InBoxPrev, Label_InBoxNext}) KeepPlaceWhenHidden(label);
}

void TInboxPage::Chosen() {
  // A read under way keeps its page and flag; the new request only shows it is waiting.
  if (!mainForm_.InboxListPending()) {
    // When no read is running, choosing the page starts again at page 1.
    inboxPage = 1;
    inboxHasNext = false;
  }
  RequestInboxList();
}

void TInboxPage::ApplyColumnWidths() {
  TStringGrid* grid = StringGrid_ReceiveMessages;
  // The sender column is a fixed 55 pixels, the date column is fitted and the subject takes the
  // rest; a width of 300 with a date width of 50 leaves 195.
  const int date = grid->FittedWidth(2, 50);
  grid->SetColWidth(0, 55);
  grid->SetColWidth(1, grid->ClientWidth() - 55 - date);
  grid->SetColWidth(2, date);
}

void TInboxPage::MouseLeft() {
  TInfoPage::MouseLeft();
  StringGrid_ReceiveMessages->SetHint(Text("受信メッセージ一覧"));
  StringGrid_ReceiveMessages->Repaint();
}

void TInboxPage::ShowHeader() {
  StringGrid_ReceiveMessages->SetRow(0, {Text("差出人"), Text("件名"), Text("日付")});
  StringGrid_ReceiveMessages->setCurrentCell(0, 0);
}

void TInboxPage::TabSheet_ReceiveMessagesShow() {
  // The previous link shows only past page 1. The next link is only updated when no read is
  // pending, because that read may still change inboxHasNext.
  Label_InBoxPrev->setVisible(inboxPage > 1);
  if (!mainForm_.InboxListPending()) Label_InBoxNext->setVisible(inboxHasNext);
}

void TInboxPage::SetInboxLabelsEnabled(bool enabled) {
  for (TPanel* label : {Label_InBoxPrev, Label_InBoxUpdate, Label_InBoxNext}) label->setEnabled(enabled);
}

void TInboxPage::RequestInboxList() {
  SetShowsEntries(StringGrid_ReceiveMessages, false);
  StringGrid_ReceiveMessages->SetRowCount(2);
  StringGrid_ReceiveMessages->SetRow(1, {QString(), Text("リスト取得中"), QString()});
  StringGrid_ReceiveMessages->Repaint();
  // The links are disabled only when the main form takes the request; OnInboxListRead enables them
  // again on a final result.
  if (mainForm_.StartReadInboxMessageList(inboxList, inboxPage, inboxHasNext)) {
    SetInboxLabelsEnabled(false);
  }
}

// A result of 1 shows the messages, and -1 shows the error row and clears inboxHasNext so the next
// link hides; any other value keeps the waiting row.
void TInboxPage::OnInboxListRead(int result) {
  TStringGrid* grid = StringGrid_ReceiveMessages;
  if (result == 1) {
    grid->SetRowCount(static_cast<int>(inboxList.size()) + 1);
    int row = 1;
    for (const jubo::MessageListItem& message : inboxList) {
      grid->SetRow(row++, {Wide(message.sender), Wide(message.subject), MonthDayText(message.month, message.day)});
    }
    ApplyColumnWidths();
  } else if (result == -1) {
    grid->SetRowCount(2);
    grid->SetRow(1, {Text("Error:"), Text("データ取得失敗"), QString()});
    inboxHasNext = false;
  } else {
    grid->SetRowCount(2);
    grid->SetRow(1, {QString(), Text("リスト取得中"), QString()});
  }
  SetShowsEntries(grid, result == 1);
  grid->Repaint();
  Label_InBoxPrev->setVisible(inboxPage > 1);
  // Only final results enable the links again; other values leave them as they are.
  if (result == 1 || result == -1) {
    Label_InBoxNext->setVisible(inboxHasNext);
    SetInboxLabelsEnabled(true);
  }
}

void TInboxPage::StringGrid_ReceiveMessagesDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  const QString text = StringGrid_ReceiveMessages->Cells(column, row);
  if (row == 0) {
    DrawCellText(painter, rect, text, Qt::white, Qt::black, true, false);
  } else {
    DrawCellText(painter, rect, text, Qt::white, Qt::blue, false, row == hotRow);
  }
}

void TInboxPage::StringGrid_ReceiveMessagesMouseMove(int x, int y) {
  int column = -1;
  int row = -1;
  StringGrid_ReceiveMessages->MouseToCell(x, y, column, row);
  const bool overRow = row >= 0 && row < StringGrid_ReceiveMessages->RowCount();
  // Over the date column or outside the rows the hot row becomes 0, the header, which is never
  // drawn as hot.
  SetHotRow(StringGrid_ReceiveMessages, column == 2 || !overRow ? 0 : row, overRow);
}

void TInboxPage::StringGrid_ReceiveMessagesMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_ReceiveMessages->MouseToCell(x, y, column, row);
  // Header clicks are ignored, and so are all clicks while a list read is pending, because
  // inboxList is being refilled.
  if (row <= 0 || mainForm_.InboxListPending()) return;
  const std::size_t index = static_cast<std::size_t>(row - 1);
  // Grid row r maps to inboxList[r-1]; the status rows are rejected by ShowsEntries, and a message
  // without an id is not opened.
  if (ShowsEntries(StringGrid_ReceiveMessages) && index < inboxList.size() && !inboxList[index].messageId.empty()) {
    mainForm_.StartReadMessage(inboxList[index].messageId);
  }
  UserActed();
}

void TInboxPage::Label_InBoxPrevClick() {
  if (mainForm_.InboxListPending()) return;
  // On page 1 the page stays at 1 but the list is still reread.
  if (inboxPage > 1) --inboxPage;
  RequestInboxList();
  UserActed();
}

void TInboxPage::Label_InBoxNextClick() {
  if (mainForm_.InboxListPending()) return;
  // Without a next page the current page is reread instead of advancing.
  if (inboxHasNext) ++inboxPage;
  RequestInboxList();
  UserActed();
}

void TInboxPage::Label_InBoxUpdateClick() {
  if (mainForm_.InboxListPending()) return;
  RequestInboxList();
  UserActed();
}
