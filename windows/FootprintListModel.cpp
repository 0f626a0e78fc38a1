/*
 * Shows a flat list of jubo::ListItem rows as a table, with an item's caption in column 0 and its
 * sub-items in the later columns. Each column carries its own caption and alignment. SetColumns
 * empties the rows, so columns are set before rows; SetRows replaces all rows by a model reset.
 * Sort reorders rows in place by a three-way comparison and keeps persistent indexes, such as the
 * selection and current row, on the items they pointed to.
 */
#include "windows/FootprintListModel.h"

#include <algorithm>
#include <numeric>

TFootprintListModel::TFootprintListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TFootprintListModel::SetColumns(std::vector<Column> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  rows_.clear();
  rows_.shrink_to_fit();
  endResetModel();
}

void TFootprintListModel::SetRows(jubo::ListItems rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

QString TFootprintListModel::CellText(int row, int column) const {
  const jubo::ListItem& item = Row(row);
  if (column == 0) return QString::fromStdWString(item.caption);
  // Column 1 reads subItems[0]; a column past an item's sub-items shows empty, e.g. column 3 of an
  // item with two sub-items.
  const auto sub = static_cast<std::size_t>(column - 1);
  return sub < item.subItems.size() ? QString::fromStdWString(item.subItems[sub]) : QString();
}

void TFootprintListModel::Sort(const std::function<int(const jubo::ListItem& a, const jubo::ListItem& b)>& compare) {
  // compare is three-way; only a negative result puts a first, so items that compare equal keep
  // their order in the stable sort.
  const auto before = [&compare](const jubo::ListItem& a, const jubo::ListItem& b) { return compare(a, b) < 0; };
  // The queries mostly deliver the order asked for already.
  if (std::is_sorted(rows_.begin(), rows_.end(), before)) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Taken after layoutAboutToBeChanged, by which point views have stored their selection and
  // current row as persistent indexes.
  const QModelIndexList kept = persistentIndexList();
  if (kept.isEmpty()) {
    std::stable_sort(rows_.begin(), rows_.end(), before);
  } else {
    // The selected and current rows move with their visitors, not stay at their places.
    std::vector<std::size_t> order(rows_.size());
    // order[position] is the old row that goes to position, and newRow inverts it: rows C,A,B give
    // order 1,2,0 and newRow 2,0,1.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this, &before](std::size_t a, std::size_t b) { return before(rows_[a], rows_[b]); });
    jubo::ListItems sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRow(rows_.size());
    for (std::size_t position = 0; position < order.size(); ++position) {
      newRow[order[position]] = static_cast<int>(position);
      sorted.push_back(std::move(rows_[order[position]]));
    }
    rows_ = std::move(sorted);
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (const QModelIndex& index : kept) {
      // Each valid index moves to its item's new row in the same column; invalid ones pass through
      // unchanged.
      moved.append(index.isValid() ? createIndex(newRow[static_cast<std::size_t>(index.row())], index.column())
                                   : index);
    }
    changePersistentIndexList(kept, moved);
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TFootprintListModel::rowCount(const QModelIndex& parent) const {
  // Flat list: only the root has rows and columns, and no item has children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TFootprintListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TFootprintListModel::data(const QModelIndex& index, int role) const {
  // Guards against indexes left over from before a reset that point past the current rows or
  // columns.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].alignment | Qt::AlignVCenter);
  }
  // UserRole hands callers the item's own data value, not its text.
  if (role == Qt::UserRole) return Row(index.row()).data;
  return {};
}

QVariant TFootprintListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const Column& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return column.caption;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
  return {};
}
