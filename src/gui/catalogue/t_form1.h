#pragma once
// The Main Screen window. For now it shows the station count caption only; the catalogue grid,
// filters and command buttons join it as their logic lands in core.

#include <QLabel>
#include <QMainWindow>

namespace dk {

class Context;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // ctx must outlive the window.
  explicit TForm1(Context& ctx, QWidget* parent = nullptr);

 private:
  Context& m_ctx;
  QLabel* m_lNoStations = nullptr;
};

}  // namespace dk
