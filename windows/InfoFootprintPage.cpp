/*
 * Builds the visitor page: an access-count caption, a two-column grid of visit time and visitor
 * name, and a refresh link. RequestFootprintList resets the caption and grid to a waiting state
 * and asks the main form to read. OnFootprintListRead then fills both from
 * TempInfoContainer->Footprints. A click on a row goes to the base class's OpenEntry, and
 * EntryPath turns that row into a profile path.
 */
#include "windows/InfoFootprintPage.h"

#include "common/IntToString.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/InfoControls.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Wide(const std::wstring& text) { return QString::fromStdWString(text); }

// Four-digit year, then two-digit month, day, hour and minute; month 3, day 7 at 9:05 ends in
// "03月07日09:05".
QString VisitText(const jubo::FootprintUser& visit) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d年%02d月%02d日%02d:%02d", visit.year, visit.month, visit.day, visit.hour,
                visit.minute);
  return Text(text);
}

}  // namespace

TFootprintPage::TFootprintPage(windows::IMainFormServices& mainForm)
    : TInfoPage(Text("足跡"), Text("足あとを表示します。"), mainForm) {
  Panel_AccessCount = new TPanel(this, Text("アクセス数 : "));
  Panel_AccessCount->SetBold(true);
  // At least as high as a line of its bold font (the desktop's Japanese font may be taller).
  Panel_AccessCount->setFixedHeight(std::max(12, Panel_AccessCount->fontMetrics().height()));
  StringGrid_Footprint = new TStringGrid(this, 2);
  StringGrid_Footprint->SetHint(Text("足あと"));
  Panel_UpdateFootprint = new TPanel(this);
  QHBoxLayout* row = GridWithLabelRow(this, Panel_AccessCount, StringGrid_Footprint, Panel_UpdateFootprint);
  Label_UpdateFootprint = LinkLabel(Panel_UpdateFootprint, "一覧更新");
  row->addWidget(Label_UpdateFootprint, 1);
  StringGrid_Footprint->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_FootprintDrawCell(painter, column, row, rect);
  });
  StringGrid_Footprint->SetOnMouseMove([this](int x, int y) { TrackHotRow(StringGrid_Footprint, x, y); });
  StringGrid_Footprint->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_FootprintMouseUp(button, x, y); });
  Label_UpdateFootprint->SetOnClick([this] { Label_UpdateFootprintClick(); });
}

void TFootprintPage::ApplyColumnWidths() {
  // The time column is fitted and the name column takes the rest of the client width.
  const int time = StringGrid_Footprint->FittedWidth(0, 120);
  StringGrid_Footprint->SetColWidth(0, time);
  StringGrid_Footprint->SetColWidth(1, StringGrid_Footprint->ClientWidth() - time);
}

// This grid has no header row: row 0 holds the first visit, which is why EntryPath uses the row
// directly as the visit index.
void TFootprintPage::ShowHeader() { StringGrid_Footprint->setCurrentCell(0, 0); }

void TFootprintPage::MouseLeft() {
  TInfoPage::MouseLeft();
  StringGrid_Footprint->SetHint(Text("足あと"));
  StringGrid_Footprint->Repaint();
}

void TFootprintPage::RequestFootprintList() {
  Panel_AccessCount->SetCaption(Text("アクセス数 : "));
  // While waiting, the grid holds one row with the waiting text and is marked as not showing
  // entries.
  SetShowsEntries(StringGrid_Footprint, false);
  StringGrid_Footprint->SetRowCount(1);
  StringGrid_Footprint->SetRow(0, {Text("リスト取得中"), QString()});
  StringGrid_Footprint->Repaint();
  mainForm_.StartReadFootprintForInfo();
}

void TFootprintPage::OnFootprintListRead(int result) {
  std::vector<QStringList> rows;
  if (result == 1) {
    // An empty list used when TempInfoContainer is null, so the caption shows 0 and no rows are
    // built.
    static const jubo::FootprintList none;
    const jubo::FootprintList& visitors = TempInfoContainer ? TempInfoContainer->Footprints : none;
    Panel_AccessCount->SetCaption(Text("アクセス数 : ") + QString::number(visitors.totalAccesses));
    for (const jubo::FootprintUser& visit : visitors.visits) rows.push_back({VisitText(visit), Wide(visit.name)});
  }
  // A read without visits shows an empty row, not the waiting text of before.
  ShowListResult(StringGrid_Footprint, result, rows,
                 {{QString(), QString()}, {Text("Error:"), Text("データ取得失敗")}, {Text("リスト取得中"), QString()}});
  if (result == 1) ApplyColumnWidths();  // for the rows shown
}

void TFootprintPage::StringGrid_FootprintDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  // Only the name column is blue and marked as hot, since only a name leads to a page.
  DrawCellText(painter, rect, StringGrid_Footprint->Cells(column, row), Qt::white,
               column == 1 ? QColor(Qt::blue) : QColor(Qt::black), false, column == 1 && row == hotRow);
}

void TFootprintPage::StringGrid_FootprintMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_Footprint->MouseToCell(x, y, column, row);
  // With no header row, only clicks outside the rows (negative row) are ignored.
  if (row < 0) return;
  OpenEntry(StringGrid_Footprint, row);
  UserActed();
}

std::string TFootprintPage::EntryPath(const TStringGrid* /*grid*/, std::size_t row) const {
  // The rows come from the working state, which only the read's result handler replaces: a
  // visitor read under way (the visitor-log cycle's, every few minutes) leaves them usable.
  if (!TempInfoContainer || row >= TempInfoContainer->Footprints.visits.size()) return {};
  const int userId = TempInfoContainer->Footprints.visits[row].userId;
  // A user id of 0 gives no path; id 1234 gives "/show_friend.pl?id=1234".
  return userId != 0 ? "/show_friend.pl?id=" + IntToStdString(userId) : std::string();
}

void TFootprintPage::Label_UpdateFootprintClick() {
  RequestFootprintList();
  UserActed();
}
