#pragma once
// Grid columns sized to what they show, and window sizes and column widths kept between runs.
//
// FitColumns gives each column the width of its header and of its widest text among the first
// kFitSampleRows rows (bold texts measured bold), at most kMaxFittedChars average characters, and
// gives the grid's spare width to its name column rather than to the last one. A column the
// operator widened or narrowed by dragging keeps that width (remembered between runs) until
// ForgetColumnWidths; auto-fitting then takes it over again.
//
// What is remembered lives in QSettings under the window's and grid's object names; nothing is
// read or written while the application has no organisation name (as in window tests that do
// not ask for it), so that nothing lands in the operator's own settings by accident.

#include <QTableView>
#include <QWidget>

namespace dk {

inline constexpr int kFitSampleRows = 200;
inline constexpr int kMaxFittedChars = 48;

// The column that takes the spare width; without one set, the first column whose header holds
// "Name", else the last column.
void SetNameColumn(QTableView* grid, int column);
// Sizes the columns as above; call it after the rows were filled. The grid keeps doing so as it
// is resized.
void FitColumns(QTableView* grid);
// Drops the widths the operator set by dragging, here and in the remembered settings.
void ForgetColumnWidths(QTableView* grid);

// The window opens at its remembered place and size (else at defaultSize, when given), and
// remembers them when it is hidden. REQUIRES: window has its object name.
void RememberGeometry(QWidget* window, QSize defaultSize = {});

}  // namespace dk
