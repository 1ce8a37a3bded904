#pragma once
// The Search/Replace window: a view over SearchReplaceScreen. A Submit copies the eight boxes'
// choices into the logic, runs the row's Submit and shows the logic's state again; closing the
// window (Escape included) is "Back".

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "foundation/screen_view.h"
#include "maintenance/search_replace_screen.h"

namespace dk {

class SearchReplaceView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit SearchReplaceView(SearchReplaceScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 private:
  struct RowWidgets {
    SearchReplaceScreen::Row row;
    QComboBox* search = nullptr;
    QComboBox* replace = nullptr;
    QPushButton* submit = nullptr;
  };
  QLayout* BuildWarning();
  QGridLayout* BuildRows();
  RowWidgets AddRow(QGridLayout* grid, int line, const SearchReplaceScreen::RowNames& names);
  QComboBox* AddBox(const char* name, const char* caption, const QString& rowCaption,
                    QGridLayout* grid, int line, int column);
  void CopyToLogic();
  template <class Action>
  void Run(Action action);

  SearchReplaceScreen& m_logic;
  QLabel* m_title = nullptr;
  QLabel* m_warning = nullptr;
  QLabel* m_warningText = nullptr;
  QLabel* m_heading = nullptr;
  QPushButton* m_back = nullptr;
  std::array<RowWidgets, 4> m_rows{};
};

}  // namespace dk
