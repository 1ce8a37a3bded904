#pragma once
// What a record grid shows, read through its model, so that window tests read grids made of
// items and grids over the logic's rows alike.

#include <QBrush>
#include <QFont>
#include <QTableView>

namespace dk::test {

inline QVariant CellData(const QTableView* grid, int row, int column, int role) {
  return grid->model()->index(row, column).data(role);
}
inline QString CellText(const QTableView* grid, int row, int column) {
  return CellData(grid, row, column, Qt::DisplayRole).toString();
}
// The cell's text colour; an invalid colour when the grid's own is used.
inline QColor CellInk(const QTableView* grid, int row, int column) {
  const QVariant ink = CellData(grid, row, column, Qt::ForegroundRole);
  return ink.isValid() ? ink.value<QBrush>().color() : QColor();
}
inline bool CellBold(const QTableView* grid, int row, int column) {
  const QVariant font = CellData(grid, row, column, Qt::FontRole);
  return font.isValid() && font.value<QFont>().bold();
}
inline int RowCount(const QTableView* grid) { return grid->model()->rowCount(); }
inline int ColumnCount(const QTableView* grid) { return grid->model()->columnCount(); }
inline QString HeaderText(const QTableView* grid, int column) {
  return grid->model()->headerData(column, Qt::Horizontal).toString();
}
// The current row (from 0), or -1.
inline int CurrentRow(const QTableView* grid) { return grid->currentIndex().row(); }

}  // namespace dk::test
