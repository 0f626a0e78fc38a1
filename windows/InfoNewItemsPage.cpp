#include "windows/InfoNewItemsPage.h"

#include "windows/Colors.h"
#include "windows/StringGrid.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <iterator>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr const char* kNewItemHint = "新着情報";

}  // namespace

TNewItemsPage::TNewItemsPage(windows::IMainFormServices& mainForm)
    : TInfoPage(Text("新着"), Text("未読の新着情報を表示します"), mainForm) {
  StringGridNewItem = new TStringGrid(this, 3);
  StringGridNewItem->SetHint(Text(kNewItemHint));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(StringGridNewItem);
  StringGridNewItem->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGridNewItemDrawCell(painter, column, row, rect);
  });
  StringGridNewItem->SetOnMouseMove([this](int x, int y) { StringGridNewItemMouseMove(x, y); });
  StringGridNewItem->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGridNewItemMouseUp(button, x, y); });
}

void TNewItemsPage::ApplyColumnWidths() {
  TStringGrid* grid = StringGridNewItem;
  // The kind's mark, 3 pixels and 1 before the cell's edge, after the date.
  const int date = grid->FittedWidth(0, 55, 4);
  grid->SetColWidth(0, date);
  grid->SetColWidth(1, grid->ClientWidth() - date - 20);
  grid->SetColWidth(2, 20);
}

void TNewItemsPage::MouseLeft() {
  TInfoPage::MouseLeft();
  StringGridNewItem->SetHint(Text(kNewItemHint));
  StringGridNewItem->Repaint();
}

void TNewItemsPage::ShowHeader() {
  StringGridNewItem->SetRow(0, {Text("  月  日"), Text("タイトル"), QString()});
  StringGridNewItem->setCurrentCell(0, 0);
}

void TNewItemsPage::AddNewItem(std::unique_ptr<jubo::INewItem> item) {
  if (!item) return;
  for (const std::unique_ptr<jubo::INewItem>& entry : newItems) {
    if (entry->Merge(*item)) return;  // the listed entry keeps its place with the newer data
  }
  newItems.push_back(std::move(item));
}

void TNewItemsPage::UpdateNewItemGrid() {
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
  ApplyColumnWidths();
  grid->Repaint();
}

void TNewItemsPage::ClearNewItems() {
  newItems.clear();
  newItemColors.clear();
}

void TNewItemsPage::StringGridNewItemDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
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

void TNewItemsPage::StringGridNewItemMouseMove(int x, int y) {
  TStringGrid* grid = StringGridNewItem;
  int column = -1;
  int row = -1;
  grid->MouseToCell(x, y, column, row);
  const bool overRow = row >= 0 && row < grid->RowCount();
  if (!SetHotRow(grid, column == 2 || !overRow ? 0 : row, overRow)) return;
  grid->SetHint(hotRow == 0 ? Text(kNewItemHint) : grid->Cells(1, hotRow));
}

// The list may have changed while the page was opening: the entry is found by its page.
void TNewItemsPage::RemoveNewItem(const std::string& url) {
  for (auto entry = newItems.begin(); entry != newItems.end(); ++entry) {
    std::string entryUrl;
    (*entry)->GetURL(entryUrl);
    if (entryUrl != url) continue;
    newItems.erase(entry);
    UpdateNewItemGrid();
    return;
  }
}

void TNewItemsPage::StringGridNewItemMouseUp(Qt::MouseButton button, int x, int y) {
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
    // The cross removes the entry; elsewhere the row opens its page and goes, acknowledging
    // the alert, once the page is known to have opened: when it did not, the entry and the
    // alert stay.
    if (column == 2) {
      newItems.erase(entry);
    } else {
      std::string url;
      (*entry)->GetURL(url);
      OpenURL(url, [page = QPointer<TNewItemsPage>(this), url](bool opened) {
        if (!page || !opened) return;
        page->RemoveNewItem(url);
        page->mainForm_.AcknowledgeNotification();
      });
    }
    UpdateNewItemGrid();
  }
  UserActed();
}
