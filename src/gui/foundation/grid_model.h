#pragma once
// The rows of a long record grid for a QTableView, read where the screen logic keeps them: the
// view holds no copy of them, and a cell's text, font, colour and alignment are made only when
// the view paints or measures that cell. After the logic refilled its rows, Reload tells the view
// (one reset, however many rows changed).

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/control_states.h"

namespace dk {

// How a row is drawn: bold or regular, in a colour (0xRRGGBB) or the view's own text colour.
struct GridRowLook {
  bool bold = false;
  std::optional<uint32_t> rgb;
};

class GridModel : public QAbstractTableModel {
 public:
  // state (the logic's grid: headers and rows) must outlive the model.
  GridModel(const GridState& state, QObject* parent);

  // The look of row (from 1, as the screens count rows); without one every row is regular.
  void SetRowLook(std::function<GridRowLook(int row)> look) { m_look = std::move(look); }
  // Numbers line up on the right in these columns.
  void SetRightAligned(std::vector<int> columns) { m_right = std::move(columns); }
  // The logic's rows changed: the view reads them again.
  void Reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const GridState& m_state;
  std::function<GridRowLook(int)> m_look;
  std::vector<int> m_right;
  QFont m_bold;
};

// A record grid over model: whole rows selected one at a time, no editing, no row numbers, rows
// of one height (so that ten thousand rows lay out at once), and Tab leaving the grid.
QTableView* MakeRecordView(QWidget* parent, const char* name, GridModel* model);
// The selected row (from 1) of the view, or -1.
int SelectedRowOf(const QTableView* view);
// Selects row (from 1) and makes it current; any other row clears the selection.
void SelectRowOf(QTableView* view, int row);

}  // namespace dk
