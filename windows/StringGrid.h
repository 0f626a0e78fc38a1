#pragma once
// The string grids of the windows: rows of text cells drawn by the window's own handler
// (a delegate hands each cell to it), mouse moves and releases handed over with the
// position, and the grid's hint. Cells are addressed column first, as the windows' code
// reads them; what is shown is readable from the model (Cells, RowCount, ColWidth).
//
// Text in the cells is plain text: the draw handlers write it with QPainter::drawText.
//
// Keys: Tab reaches the grid and leaves it; the arrow keys move the current row, which is marked
// while the grid has the focus, and Enter is a click on the current row (its first cell).
#include <QFont>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

class TStringGrid : public QTableWidget {
 public:
  static constexpr int kRowHeight = 15;
  using DrawHandler = std::function<void(QPainter& painter, int column, int row, const QRect& rect)>;
  using MouseMoveHandler = std::function<void(int x, int y)>;
  using MouseUpHandler = std::function<void(Qt::MouseButton button, int x, int y)>;

  TStringGrid(QWidget* parent, int columns);

  int RowCount() const { return rowCount(); }
  // At least one row: a grid never has none.
  void SetRowCount(int rows);
  int ColCount() const { return columnCount(); }
  QString Cells(int column, int row) const;
  void SetCells(int column, int row, const QString& text);
  // Sets the cells of one row from the left.
  void SetRow(int row, const QStringList& texts);
  int ColWidth(int column) const { return columnWidth(column); }
  void SetColWidth(int column, int width);
  int ClientWidth() const;
  // The width that shows the column's widest text whole in the cell font (DrawCellText's indent
  // and a gap after it included), and `reserved` pixels more for what the row draws beside
  // the text; at least `designed`.
  int FittedWidth(int column, int designed, int reserved = 0) const;
  // The cell under a position of the viewport; -1 and -1 outside the cells.
  void MouseToCell(int x, int y, int& column, int& row) const;
  // The middle of a cell, in viewport coordinates (tests click there).
  QPoint CellCentre(int column, int row) const;
  int CurrentRow() const { return currentRow(); }
  void SetCurrentRow(int row);

  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);

  void SetOnDrawCell(DrawHandler handler) { onDrawCell_ = std::move(handler); }
  void SetOnMouseMove(MouseMoveHandler handler) { onMouseMove_ = std::move(handler); }
  void SetOnMouseUp(MouseUpHandler handler) { onMouseUp_ = std::move(handler); }
  // After every change of size (the window keeps its column widths to the client width).
  void SetOnResize(std::function<void()> handler) { onResize_ = std::move(handler); }
  bool DrawCell(QPainter& painter, int column, int row, const QRect& rect);

  // Repaints every cell.
  void Repaint();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  QString hint_;
  DrawHandler onDrawCell_;
  MouseMoveHandler onMouseMove_;
  MouseUpHandler onMouseUp_;
  std::function<void()> onResize_;
  // The widths FittedWidth measured, for the font and screen they were measured on: the texts
  // (dates, times) come back at every check, and measuring a text shapes it anew.
  struct MeasuredFor {
    QFont font;
    int dpi = 0;
    qreal pixelRatio = 0;
    bool operator==(const MeasuredFor&) const = default;
  };
  mutable MeasuredFor measuredFor_;
  mutable QHash<QString, int> textWidths_;
};

// Draws a grid's cells through the grid's draw handler.
class TStringGridDelegate : public QStyledItemDelegate {
 public:
  explicit TStringGridDelegate(TStringGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TStringGrid& grid_;
};

// The font of the cells: the grid's own at 8 points, bold or underlined as asked.
QFont CellFont(QFont font, bool bold, bool underline);

// The cell look most grids share: the background filled, the cell font in the colour, bold or
// underlined as asked, and the text 2 pixels right of and below the corner; a text longer
// than the cell ends in "…".
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, const QColor& background,
                  const QColor& color, bool bold, bool underline);
