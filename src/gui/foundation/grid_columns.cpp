#include "foundation/grid_columns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <algorithm>
#include <map>
#include <vector>

namespace dk {

namespace {

constexpr const char* kFitterName = "dkColumnFitter";
constexpr int kCellPadding = 16;

bool SettingsInUse() { return !QCoreApplication::organizationName().isEmpty(); }

QString GridKey(const QTableView* grid) {
  return "grids/" + grid->window()->objectName() + "." + grid->objectName();
}

// Keeps one grid's columns fitted, spreads its spare width and notes the widths the operator
// drags. Lives as the grid's child.
class ColumnFitter : public QObject {
 public:
  explicit ColumnFitter(QTableView* grid) : QObject(grid), m_grid(grid) {
    setObjectName(kFitterName);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->viewport()->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { OnDragged(column, width); });
    Load();
  }

  int nameColumn = -1;

  void Fit() {
    const QAbstractItemModel* model = m_grid->model();
    const int columns = model->columnCount();
    m_fitted.assign(static_cast<size_t>(columns), 0);
    const int limit = m_grid->fontMetrics().averageCharWidth() * kMaxFittedChars;
    const int rows = std::min(model->rowCount(), kFitSampleRows);
    for (int c = 0; c < columns; ++c)
      m_fitted[static_cast<size_t>(c)] = m_grid->horizontalHeader()->sectionSizeHint(c);
    // Row by row: a model that makes its rows when read makes each once.
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const QModelIndex cell = model->index(r, c);
        const QString text = cell.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        int& width = m_fitted[static_cast<size_t>(c)];
        width = std::max(width, TextWidth(text, cell.data(Qt::FontRole)) + kCellPadding);
      }
    }
    for (int& width : m_fitted) width = std::min(width, limit);
    Spread();
  }

  void Forget() {
    m_widths.clear();
    m_dragged.clear();
    if (SettingsInUse()) QSettings().remove(GridKey(m_grid));
    Fit();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && !m_fitted.empty()) Spread();
    return false;
  }

 private:
  int NameColumn() const {
    if (nameColumn >= 0) return nameColumn;
    const QAbstractItemModel* model = m_grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->headerData(c, Qt::Horizontal).toString().contains("Name")) return c;
    return model->columnCount() - 1;
  }

  // Dragged widths first, fitted widths else; the name column also takes what is left over.
  void Spread() {
    const int columns = std::min(m_grid->model()->columnCount(), static_cast<int>(m_fitted.size()));
    const int name = NameColumn();
    std::vector<int> widths(static_cast<size_t>(columns));
    int used = 0;
    for (int c = 0; c < columns; ++c) {
      const auto dragged = m_dragged.find(c);
      widths[static_cast<size_t>(c)] =
          dragged != m_dragged.end() ? dragged->second : m_fitted[static_cast<size_t>(c)];
      used += widths[static_cast<size_t>(c)];
    }
    const int spare = m_grid->viewport()->width() - used;
    if (name >= 0 && name < columns && spare > 0 && !m_dragged.contains(name))
      widths[static_cast<size_t>(name)] += spare;
    m_spreading = true;
    for (int c = 0; c < columns; ++c) m_grid->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    m_spreading = false;
  }

  // Only a width changed while a mouse button is held is the operator's: the views' own
  // settings of widths are not.
  void OnDragged(int column, int width) {
    if (m_spreading || m_fitted.empty() || QGuiApplication::mouseButtons() == Qt::NoButton) return;
    m_dragged[column] = width;
    if (!SettingsInUse()) return;
    QStringList saved;
    for (const auto& [c, w] : m_dragged) saved << QString("%1:%2").arg(c).arg(w);
    QSettings().setValue(GridKey(m_grid), saved);
  }

  void Load() {
    if (!SettingsInUse()) return;
    for (const QString& entry : QSettings().value(GridKey(m_grid)).toStringList()) {
      bool columnOk = false, widthOk = false;
      const int column = entry.section(':', 0, 0).toInt(&columnOk);
      const int width = entry.section(':', 1, 1).toInt(&widthOk);
      // A hand-edited or foreign entry is ignored rather than trusted.
      if (columnOk && widthOk && column >= 0 && width > 0 && width < 10000)
        m_dragged[column] = width;
    }
  }

  // The width of a cell's text in its font. Measuring is the costly part of a fit, and a grid
  // refilled at every keystroke shows mostly texts it showed before, so widths are kept by font
  // and text (forgotten when there are many).
  int TextWidth(const QString& text, const QVariant& fontData) {
    const QFont font = fontData.isValid() ? fontData.value<QFont>() : m_grid->font();
    const QString key = font.key() + QChar(0) + text;
    if (const auto known = m_widths.constFind(key); known != m_widths.cend()) return *known;
    if (m_widths.size() > 100000) m_widths.clear();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    m_widths.insert(key, width);
    return width;
  }

  QTableView* m_grid;
  QHash<QString, int> m_widths;
  std::vector<int> m_fitted;
  std::map<int, int> m_dragged;
  bool m_spreading = false;
};

ColumnFitter* FitterOf(QTableView* grid) {
  auto* fitter = grid->findChild<ColumnFitter*>(kFitterName, Qt::FindDirectChildrenOnly);
  return fitter != nullptr ? fitter : new ColumnFitter(grid);
}

// Restores a window's geometry on its first showing and saves it on every hiding.
class GeometryKeeper : public QObject {
 public:
  GeometryKeeper(QWidget* window, QSize defaultSize)
      : QObject(window), m_window(window), m_default(defaultSize) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !m_restored) {
      m_restored = true;
      const QByteArray saved =
          SettingsInUse() ? QSettings().value(Key()).toByteArray() : QByteArray();
      if (saved.isEmpty() || !m_window->restoreGeometry(saved)) {
        if (m_default.isValid())
          m_window->resize(m_default.expandedTo(m_window->minimumSizeHint()));
      }
    } else if (event->type() == QEvent::Hide && m_restored && SettingsInUse()) {
      QSettings().setValue(Key(), m_window->saveGeometry());
    }
    return false;
  }

 private:
  QString Key() const { return "windows/" + m_window->objectName(); }

  QWidget* m_window;
  QSize m_default;
  bool m_restored = false;
};

}  // namespace

void SetNameColumn(QTableView* grid, int column) { FitterOf(grid)->nameColumn = column; }

void FitColumns(QTableView* grid) { FitterOf(grid)->Fit(); }

void ForgetColumnWidths(QTableView* grid) { FitterOf(grid)->Forget(); }

void RememberGeometry(QWidget* window, QSize defaultSize) {
  new GeometryKeeper(window, defaultSize);
}

}  // namespace dk
