#pragma once
// The rows of the log browser's table: the visitor log queries' list items (caption, data
// value, sub-items) under the columns of the mode shown. Read-only; a view shows it as a
// report list.
#include "service/tables/ListItems.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class TFootprintListModel : public QAbstractTableModel {
 public:
  struct Column {
    QString caption;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft;
  };

  explicit TFootprintListModel(QObject* parent = nullptr);

  // Empties the table and sets its columns.
  void SetColumns(std::vector<Column> columns);
  const std::vector<Column>& Columns() const noexcept { return columns_; }

  // Replaces the rows, in one reset.
  void SetRows(jubo::ListItems rows);
  const jubo::ListItems& Rows() const noexcept { return rows_; }
  const jubo::ListItem& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  // The text of a cell: column 0 the caption, column k the sub-item k - 1 (empty when none).
  QString CellText(int row, int column) const;

  // Orders the rows by a comparison (negative: a before b), keeping equal rows in order; the
  // selected and current rows of a view go with their rows.
  void Sort(const std::function<int(const jubo::ListItem& a, const jubo::ListItem& b)>& compare);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<Column> columns_;
  jubo::ListItems rows_;
};
