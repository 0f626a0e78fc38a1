// The instant window's new-item list: what the checks, the community scan and the visitor
// reads found new, one row per entry with its colour mark. A click on a row opens the
// entry's page and acknowledges the alert, a click on its " ×" only removes it; either way
// the entry leaves the list.
#include "windows/Colors.h"
#include "windows/InfoUnit.h"
#include "windows/StringGrid.h"

#include <QPainter>

#include <iterator>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr const char* kNewItemHint = "新着情報";

}  // namespace

void TForm_Info::ConnectNewItemGrid() {
  StringGridNewItem->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGridNewItemDrawCell(painter, column, row, rect);
  });
  StringGridNewItem->SetOnMouseMove([this](int x, int y) { StringGridNewItemMouseMove(x, y); });
  StringGridNewItem->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGridNewItemMouseUp(button, x, y); });
}

void TForm_Info::AddNewItem(std::unique_ptr<jubo::INewItem> item) {
  if (!item) return;
  for (const std::unique_ptr<jubo::INewItem>& entry : newItems) {
    if (entry->Merge(*item)) return;  // the listed entry keeps its place with the newer data
  }
  newItems.push_back(std::move(item));
}

void TForm_Info::UpdateNewItemGrid() {
  TStringGrid* grid = StringGridNewItem;
  grid->SetRowCount(static_cast<int>(newItems.size()) + 1);
  newItemColors.clear();
  newItemColors.reserve(newItems.size() + 1);
  newItemColors.push_back(0);
  int row = 1;
  for (const std::unique_ptr<jubo::INewItem>& entry : newItems) {
    std::string date;
    std::wstring title;
    entry->GetDate(date);
    entry->GetTitle(title);
    grid->SetRow(row++, {QString::fromStdString(date), QString::fromStdWString(title), Text(" ×")});
    newItemColors.push_back(entry->GetColor());
  }
  FitColumnWidths(grid);
  grid->Repaint();
}

void TForm_Info::ClearNewItems() {
  newItems.clear();
  newItemColors.clear();
}

void TForm_Info::StringGridNewItemDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  const QString text = StringGridNewItem->Cells(column, row);
  if (row == 0) {
    DrawCellText(painter, rect, text, Qt::white, Qt::black, true, false);
    return;
  }
  DrawCellText(painter, rect, text, Qt::white, Qt::blue, false, row == hotRow && column != 2);
  if (column == 0 && static_cast<std::size_t>(row) < newItemColors.size()) {
    // The kind's mark at the right end of the date cell: 3 pixels, 1 before the cell's edge.
    const QRect mark(rect.right() - 3, rect.top() + 2, 3, rect.height() - 4);
    if (rect.width() > 4 && mark.height() > 0) {
      painter.fillRect(mark, BgrColor(newItemColors[static_cast<std::size_t>(row)]));
    }
  }
}

void TForm_Info::StringGridNewItemMouseMove(int x, int y) {
  TStringGrid* grid = StringGridNewItem;
  int column = -1;
  int row = -1;
  grid->MouseToCell(x, y, column, row);
  const bool overRow = row >= 0 && row < grid->RowCount();
  if (!SetHotRow(grid, column == 2 || !overRow ? 0 : row, overRow)) return;
  grid->SetHint(hotRow == 0 ? Text(kNewItemHint) : grid->Cells(1, hotRow));
}

void TForm_Info::StringGridNewItemMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGridNewItem->MouseToCell(x, y, column, row);
  // Outside the cells is below the last row (the columns fill the width): no entry there.
  if (row < 0) row = StringGridNewItem->RowCount();
  if (row < 1) return;
  const auto index = static_cast<std::size_t>(row - 1);
  if (index < newItems.size()) {
    const auto entry = std::next(newItems.begin(), static_cast<std::ptrdiff_t>(index));
    std::string url;
    (*entry)->GetURL(url);
    // The cross removes the entry; elsewhere the row opens its page and goes, acknowledging
    // the alert, unless no browser started: then the entry and the alert stay.
    if (column == 2 || OpenURL(url)) {
      newItems.erase(entry);
      if (column != 2) mainForm_.AcknowledgeNotification();
    }
    UpdateNewItemGrid();
  }
  ShowNextCMItem();
}
