#pragma once
// The Main Screen window: the station grid with its filters, search box, clock and command
// buttons over the MainScreen logic. The window runs activation when it is shown and whenever it
// becomes the active window (the logic itself runs it after every modal screen it opened), and
// the logic's shut-down when it closes.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "foundation/grid_model.h"

namespace dk {

class MainScreen;
struct ComboState;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // logic must outlive the window.
  explicit MainWindow(MainScreen& logic, QWidget* parent = nullptr);

  // Copies the logic's state into the widgets.
  void LoadFromLogic();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QWidget* MakeFilters(QWidget* parent);
  QWidget* MakeGrid(QWidget* parent);
  QWidget* MakeBottom(QWidget* parent);
  QPushButton* MakeButton(const char* name, const char* text, QWidget* parent);
  void Connect();
  void SetTabOrder();
  // Copies the widget values the actions read into the logic.
  void StoreToLogic();
  // Stores, runs the action, loads, and closes the window when the logic asks for it.
  void Run(void (MainScreen::*action)());
  void LoadClock();
  void LoadGrid();
  void LoadGridSelection();
  static void LoadCombo(QComboBox* box, const ComboState& state);
  static void StoreCombo(const QComboBox* box, ComboState& state);

  MainScreen& m_logic;
  // True while an action runs, so that the activation a closing modal screen causes does not
  // run inside it (the action activates itself when it is done).
  bool m_busy = false;
  bool m_typing = false;  // the grid is refilled for a keystroke in the search box
  bool m_fitted = false;  // the columns were fitted once
  QLabel* m_lNoStations = nullptr;
  QLineEdit* m_edit1 = nullptr;
  QComboBox* m_comboBox3 = nullptr;
  QComboBox* m_comboBox1 = nullptr;
  QComboBox* m_comboBox2 = nullptr;
  QCheckBox* m_checkBox1 = nullptr;
  QTableView* m_grid = nullptr;
  GridModel* m_model = nullptr;  // reads the logic's rows
  QLabel* m_lDate = nullptr;
  QLabel* m_lTime = nullptr;
  QPushButton* m_buttons[9] = {};  // Button1 to Button8 at their numbers
  QTimer* m_timer1 = nullptr;
};

}  // namespace dk
