/*
 * A read-only table built on QTableWidget: headers, grid lines, editing and selection are off, and
 * rows have a fixed height. A delegate hands each cell to the owner's draw handler, or else draws
 * its text with DrawCellText in black on white, cut off at the right. Mouse moves, mouse releases
 * and Enter on the current row go to the owner's handlers through platform::RunHandler; Enter acts
 * as a left click in the middle of the row's first cell. With the focus, a mark spans the whole
 * current row, so focus and current-cell changes repaint the viewport. FittedWidth caches measured
 * text widths per font, DPI and pixel ratio.
 */
#include "windows/StringGrid.h"

#include "platform/ExceptionDisplay.h"
#include "windows/FocusMark.h"
#include "windows/Panel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

constexpr int kTextIndent = 2;  // the text's distance from the cell's left and top edges
constexpr int kTextGap = 2;     // at least this much room after a fitted column's text
// The record is cleared only at the start of a FittedWidth call, so one call can grow it past this
// count; the next call then starts it anew.
constexpr qsizetype kKeptWidths = 512;  // measured texts kept; more start the record anew

}  // namespace

// The grid starts with one row.
TStringGrid::TStringGrid(QWidget* parent, int columns) : QTableWidget(1, columns, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  setShowGrid(false);
  setFrameStyle(QFrame::NoFrame);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::StrongFocus);
  setTabKeyNavigation(false);  // Tab goes on to the next control, not the next cell
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setItemDelegate(new TStringGridDelegate(*this));
  QPalette colors = palette();
  colors.setColor(QPalette::Base, Qt::white);
  setPalette(colors);
  // Repaints of the hot row stay flicker-free: Qt paints the viewport double-buffered.
}

// Zero or a negative count still leaves one row.
void TStringGrid::SetRowCount(int rows) { setRowCount(rows < 1 ? 1 : rows); }

QString TStringGrid::Cells(int column, int row) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

// A negative row or an out-of-range column is ignored; a row past the end grows the grid, e.g.
// SetCells(0, 5, text) on a one-row grid makes six rows.
void TStringGrid::SetCells(int column, int row, const QString& text) {
  if (row < 0 || column < 0 || column >= columnCount()) return;
  if (row >= rowCount()) setRowCount(row + 1);
  QTableWidgetItem* cell = item(row, column);
  if (!cell) {
    setItem(row, column, new QTableWidgetItem(text));
  } else {
    cell->setText(text);
  }
}

void TStringGrid::SetRow(int row, const QStringList& texts) {
  // Texts beyond the column count are dropped; columns past the list's end keep their text.
  for (int column = 0; column < texts.size() && column < columnCount(); ++column) SetCells(column, row, texts[column]);
}

void TStringGrid::SetColWidth(int column, int width) { setColumnWidth(column, width < 0 ? 0 : width); }

int TStringGrid::ClientWidth() const { return viewport()->width(); }

// Empty cells measure as empty text. Example: designed 60, widest text 50, reserved 10 gives
// max(60, 2 + 50 + 2 + 10) = 64.
int TStringGrid::FittedWidth(int column, int designed, int reserved) const {
  // The viewport's font is the one its painter starts with.
  MeasuredFor now{CellFont(viewport()->font(), false, false), viewport()->logicalDpiY(),
                  viewport()->devicePixelRatio()};
  // A change of font, DPI or pixel ratio makes every kept width stale, so the record is dropped.
  if (!(now == measuredFor_) || textWidths_.size() >= kKeptWidths) {
    textWidths_.clear();
    measuredFor_ = std::move(now);
  }
  const QFontMetrics metrics(measuredFor_.font);
  int widest = 0;
  for (int row = 0; row < rowCount(); ++row) {
    const QString text = Cells(column, row);
    auto width = textWidths_.constFind(text);
    // Measured with the unbolded cell font, the same one DrawCellText uses for plain cells.
    if (width == textWidths_.cend()) width = textWidths_.insert(text, metrics.horizontalAdvance(text));
    widest = std::max(widest, *width);
  }
  return std::max(designed, kTextIndent + widest + kTextGap + reserved);
}

// Both come back as -1 when the point is on no cell.
void TStringGrid::MouseToCell(int x, int y, int& column, int& row) const {
  const QModelIndex index = indexAt(QPoint(x, y));
  column = index.isValid() ? index.column() : -1;
  row = index.isValid() ? index.row() : -1;
}

QPoint TStringGrid::CellCentre(int column, int row) const { return visualRect(model()->index(row, column)).center(); }

void TStringGrid::SetCurrentRow(int row) {
  // Keeps the current column, or column 0 when there is none; an out-of-range row changes nothing.
  if (row >= 0 && row < rowCount()) setCurrentCell(row, currentColumn() < 0 ? 0 : currentColumn());
}

void TStringGrid::SetHint(const QString& hint) {
  hint_ = hint;
  setToolTip(PlainToolTip(hint));
}

bool TStringGrid::DrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  // Returns true whenever a handler is set, so the delegate then draws no fallback text.
  if (!onDrawCell_) return false;
  platform::RunHandler([&] { onDrawCell_(painter, column, row, rect); });
  return true;
}

void TStringGrid::Repaint() { viewport()->update(); }

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (onMouseMove_) {
    const QPoint at = event->position().toPoint();
    platform::RunHandler([&] { onMouseMove_(at.x(), at.y()); });
  }
  event->accept();
}

// Accepted without calling the base class, so a press does not move the current cell; the click
// acts on release.
void TStringGrid::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  if (onResize_) platform::RunHandler([this] { onResize_(); });
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad modifier is ignored so that the keypad's Enter counts; any other modifier sends the
  // key on to QTableWidget.
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QTableWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  const int row = currentRow();
  // Auto-repeat is dropped so that holding Enter acts once.
  if (event->isAutoRepeat() || row < 0 || !onMouseUp_) return;
  // What a click on the row does: its handler gets the middle of the row's first cell.
  scrollTo(model()->index(row, 0));
  const QPoint at = CellCentre(0, row);
  platform::RunHandler([&] { onMouseUp_(Qt::LeftButton, at.x(), at.y()); });
}

void TStringGrid::paintEvent(QPaintEvent* event) {
  QTableWidget::paintEvent(event);
  const int row = currentRow();
  if (!hasFocus() || row < 0) return;
  const QRect first = visualRect(model()->index(row, 0));
  const QRect last = visualRect(model()->index(row, columnCount() - 1));
  QPainter painter(viewport());
  // The union of the row's first and last cells, clipped to the viewport, covers the whole row.
  windows::DrawFocusMark(painter, (first | last) & viewport()->rect(), Qt::black);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  Repaint();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QTableWidget::focusOutEvent(event);
  Repaint();
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableWidget::currentChanged(current, previous);
  Repaint();  // the mark spans the whole row, not the one cell Qt repaints
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (onMouseUp_) {
    const QPoint at = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    platform::RunHandler([&] { onMouseUp_(button, at.x(), at.y()); });
  }
  event->accept();
}

void TStringGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // Saving and restoring keeps the handler's pen, font and clip from reaching the next cell.
  painter->save();
  const bool drawn = grid_.DrawCell(*painter, index.column(), index.row(), option.rect);
  painter->restore();
  if (!drawn) {
    DrawCellText(*painter, option.rect, index.data().toString(), Qt::white, Qt::black, false, false);
  }
}

QFont CellFont(QFont font, bool bold, bool underline) {
  // Every cell uses 8 points, whatever size the given font had.
  font.setPointSize(8);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, const QColor& background,
                  const QColor& color, bool bold, bool underline) {
  painter.save();
  painter.fillRect(rect, background);
  painter.setFont(CellFont(painter.font(), bold, underline));
  painter.setPen(color);
  painter.setClipRect(rect);
  const QRect textRect = rect.adjusted(kTextIndent, kTextIndent, 0, 0);
  // Elided to the width left after the indent, so a long text ends in an ellipsis instead of
  // running past the cell.
  const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
  painter.restore();
}
