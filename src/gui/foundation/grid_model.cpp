#include "foundation/grid_model.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <algorithm>

#include "foundation/grid_columns.h"
#include "foundation/view_support.h"

namespace dk {

GridModel::GridModel(const GridState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state) {
  m_bold.setBold(true);
}

void GridModel::Reload() {
  beginResetModel();
  endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_state.rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_state.headers.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(m_state.rows.size())) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const auto& cells = m_state.rows[static_cast<size_t>(index.row())];
      const auto column = static_cast<size_t>(index.column());
      return column < cells.size() ? L1(cells[column]) : QString();
    }
    case Qt::FontRole:
      if (m_look && m_look(index.row() + 1).bold) return m_bold;
      return {};
    case Qt::ForegroundRole:
      if (m_look) {
        const GridRowLook look = m_look(index.row() + 1);
        if (look.rgb) return QBrush(QColor::fromRgb(*look.rgb));
      }
      return {};
    case Qt::TextAlignmentRole:
      if (std::find(m_right.begin(), m_right.end(), index.column()) != m_right.end())
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default: return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(m_state.headers.size()))
    return QAbstractTableModel::headerData(section, orientation, role);
  return L1(m_state.headers[static_cast<size_t>(section)]);
}

QTableView* MakeRecordView(QWidget* parent, const char* name, GridModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->verticalHeader()->setVisible(false);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Tab leaves the grid for the next control; the arrows move inside it.
  view->setTabKeyNavigation(false);
  FitColumns(view);
  return view;
}

int SelectedRowOf(const QTableView* view) {
  const QModelIndex current = view->currentIndex();
  return current.isValid() && view->model()->rowCount() > 0 ? current.row() + 1 : -1;
}

void SelectRowOf(QTableView* view, int row) {
  if (row >= 1 && row <= view->model()->rowCount()) {
    const int column = std::max(0, view->currentIndex().column());
    if (view->currentIndex().row() != row - 1)
      view->setCurrentIndex(view->model()->index(row - 1, column));
    view->selectRow(row - 1);
  } else {
    view->setCurrentIndex({});
    view->clearSelection();
  }
}

}  // namespace dk
