/*
 * Shared machinery for the window's pages: hot-row tracking, the list of grids currently showing
 * real entries, drawing list results, and opening an entry's page. A grid joins
 * gridsShowingEntries_ only when ShowListResult gets result 1 with rows. OpenEntry and
 * ListGridMouseUp check that list before asking the page's EntryPath, so waiting, error and empty
 * rows never open anything.
 */
#include "windows/InfoPage.h"

#include "service/http/ServiceHost.h"
#include "windows/PageControl.h"
#include "windows/StringGrid.h"

#include <QPainter>

#include <algorithm>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TInfoPage::TInfoPage(const QString& caption, const QString& hint, windows::IMainFormServices& mainForm)
    : TTabSheet(caption, hint), mainForm_(mainForm) {}

// Each grid gets the page's pixel size, the resize callback, and the watcher on both the grid and
// its viewport().
void TInfoPage::WatchGrids(QObject* watcher, const std::function<void()>& onResize) {
  for (TStringGrid* grid : Grids()) {
    QFont face = grid->font();
    face.setPixelSize(GridPixelSize());
    grid->setFont(face);
    grid->SetOnResize(onResize);
    grid->installEventFilter(watcher);
    grid->viewport()->installEventFilter(watcher);
  }
}

void TInfoPage::DrawTabsOf(TPageControl* control) {
  control->Tabs()->SetOnDrawTab([this, control](QPainter& painter, int index, const QRect& rect, bool active) {
    DrawPageTab(painter, rect, control->tabText(index), active ? tabColor_ : QColor(Qt::white));
  });
}

void TInfoPage::UserActed() const {
  if (onUserAction_) onUserAction_();
}

// The paths come with a leading slash, such as "/show_friend.pl?id=42", which is appended directly
// to the site.
std::string TInfoPage::ServicePage(const std::string& path) { return jubo::ServiceSite() + path; }

bool TInfoPage::SetHotRow(TStringGrid* grid, int row, bool overRow) {
  // Returning false when nothing changed lets callers skip their repaint and hint update.
  if (row == hotRow) return false;
  hotRow = row;
  if (overRow) grid->SetCurrentRow(row);
  grid->Repaint();
  return true;
}

void TInfoPage::TrackHotRow(TStringGrid* grid, int x, int y) {
  int column = -1;
  int row = -1;
  grid->MouseToCell(x, y, column, row);
  const bool overRow = row >= 0 && row < grid->RowCount();
  // Outside the rows the hot row becomes 0 and the current row stays where it was.
  SetHotRow(grid, overRow ? row : 0, overRow);
}

void TInfoPage::SetShowsEntries(const TStringGrid* grid, bool shows) {
  // Any earlier record of the grid is removed first, so each grid is listed at most once.
  std::erase(gridsShowingEntries_, grid);
  if (shows) gridsShowingEntries_.push_back(grid);
}

bool TInfoPage::ShowsEntries(const TStringGrid* grid) const {
  return std::find(gridsShowingEntries_.begin(), gridsShowingEntries_.end(), grid) != gridsShowingEntries_.end();
}

void TInfoPage::ShowListLoading(TStringGrid* grid) {
  SetShowsEntries(grid, false);
  grid->SetColWidth(0, grid->ClientWidth());
  grid->SetRowCount(1);
  grid->SetCells(0, 0, Text("リスト取得中"));
  grid->Repaint();
}

// The one-column form stretches column 0 to the full width and makes each text a one-cell row,
// using the default none, error and waiting texts.
void TInfoPage::ShowListResult(TStringGrid* grid, int result, const std::vector<QString>& rows) {
  grid->SetColWidth(0, grid->ClientWidth());
  std::vector<QStringList> cells;
  cells.reserve(rows.size());
  for (const QString& text : rows) cells.push_back({text});
  ShowListResult(grid, result, cells,
                 {{Text("見付かりませんでした")}, {Text("Error : データ取得失敗")}, {Text("リスト取得中")}});
}

void TInfoPage::ShowListResult(TStringGrid* grid, int result, const std::vector<QStringList>& rows,
                               const ListTexts& texts) {
  // Only a read with entries lets clicks open pages; an empty list, an error or waiting all clear
  // the flag.
  SetShowsEntries(grid, result == 1 && !rows.empty());
  if (result == 1) {
    grid->SetRowCount(static_cast<int>(rows.size()));
    if (rows.empty()) grid->SetRow(0, texts.none);
    int row = 0;
    for (const QStringList& cells : rows) grid->SetRow(row++, cells);
  } else {
    grid->SetRowCount(1);
    // Any result other than 1 or -1 shows the waiting row.
    grid->SetRow(0, result == -1 ? texts.error : texts.waiting);
  }
  grid->Repaint();
}

bool TInfoPage::OpenEntry(const TStringGrid* grid, int row) {
  if (row < 0 || !ShowsEntries(grid)) return false;
  const std::string path = EntryPath(grid, static_cast<std::size_t>(row));
  if (path.empty()) return false;
  // No opened-handler is passed, so true means only that a path was found, not that a browser
  // opened it.
  OpenURL(ServicePage(path));
  return true;
}

void TInfoPage::ConnectListGrid(TStringGrid* grid) {
  grid->SetOnDrawCell([this, grid](QPainter& painter, int column, int row, const QRect& rect) {
    DrawListCell(grid, painter, column, row, rect);
  });
  grid->SetOnMouseMove([this, grid](int x, int y) { TrackHotRow(grid, x, y); });
  grid->SetOnMouseUp([this, grid](Qt::MouseButton button, int x, int y) { ListGridMouseUp(grid, button, x, y); });
}

void TInfoPage::ListGridMouseUp(TStringGrid* grid, Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  grid->MouseToCell(x, y, column, row);
  if (row < 0 || !ShowsEntries(grid)) return;
  const std::string path = EntryPath(grid, static_cast<std::size_t>(row));
  if (path.empty()) return;
  // The action is reported only for a click that leads to a page, and before the page is opened.
  UserActed();
  OpenURL(ServicePage(path));
}

void TInfoPage::DrawListCell(TStringGrid* grid, QPainter& painter, int column, int row, const QRect& rect) {
  const QString text = grid->Cells(column, row);
  const bool hot = row == hotRow;
  // The hint is set from the hot cell while drawing, and only when it differs, so unchanged paints
  // do not reset it.
  if (hot && grid->Hint() != text) grid->SetHint(text);
  DrawCellText(painter, rect, text, Qt::white, Qt::blue, false, hot);
}
