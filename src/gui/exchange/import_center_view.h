#pragma once
// The Import Center window: a view over ImportCenterScreen, one row per category. A button copies
// the file names and "Unique Records Only:" into the logic, runs its action and shows the logic's
// state again; while an import runs, the count boxes follow the logic's counts record by record.
// Closing the window (Escape included) is "Back". Its Please Wait window is a child, so that its
// "OK" can be pressed while this window is modal.

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <functional>

#include "exchange/import_center_screen.h"
#include "foundation/screen_view.h"
#include "maintenance/wait_view.h"

namespace dk {

class ImportCenterView : public ScreenView {
  Q_OBJECT

 public:
  // logic and wait must outlive the window; the window becomes logic's WaitDisplay and progress
  // listener until it goes. Whoever shows the window runs logic.Activate() first.
  ImportCenterView(ImportCenterScreen& logic, WaitScreen& wait, QWidget* parent = nullptr);
  ~ImportCenterView() override;

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back" (not while an import runs).
  void reject() override;

  WaitView& WaitWindow() { return *m_wait; }

 private:
  struct RowWidgets {
    QLineEdit* fileName = nullptr;
    QLineEdit* records = nullptr;
    QLineEdit* broken = nullptr;  // null where the category counts no broken links
    QPushButton* browse = nullptr;
    QPushButton* import = nullptr;
  };
  void AddTexts(QVBoxLayout* layout);
  QGridLayout* BuildRows();
  RowWidgets AddRow(QGridLayout* grid, int line, const ImportCenterScreen::RowInfo& info);
  QLineEdit* AddCountBox(const char* name, const QString& accessibleName);
  QPushButton* AddButton(const char* name, const QString& text, std::function<void()> action);
  void ShowCounts();
  void CopyToLogic();
  void Run(const std::function<void()>& action);

  ImportCenterScreen& m_logic;
  WaitView* m_wait = nullptr;
  QLabel* m_title = nullptr;
  QCheckBox* m_unique = nullptr;
  QCheckBox* m_merge = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_done = nullptr;
  std::array<RowWidgets, kImportCategoryCount> m_rows{};
  // Set while an action runs: the event loop turns during an import, and a second action then
  // would start on a staging store that is being filled.
  bool m_running = false;
};

}  // namespace dk
