#pragma once
// The Location Details window: a view over LocationDetailsScreen. Leaving a field (or pressing
// Return in it) runs its check, choosing a hemisphere refreshes the decimal display, the buttons
// run Save, Back and "R"; closing the window is Back, with its question.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>
#include <vector>

#include "foundation/field_exit_view.h"
#include "foundation/view_support.h"
#include "reference/location_details_screen.h"

namespace dk {

class LocationDetailsView : public FieldExitView {
  Q_OBJECT

 public:
  // logic must outlive the window; the manager loads it before the window is shown.
  explicit LocationDetailsView(LocationDetailsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the name.
  void LoadFromLogic() override;

 private:
  using Screen = LocationDetailsScreen;

  QLineEdit* AddEdit(const char* name, EditState Screen::*state, Action exit);
  QListWidget* AddHemisphereList(const char* name, ComboState Screen::*state, Axis axis);
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         void (Screen::*action)());
  QLayout* BuildTexts();
  QLayout* BuildCoordinates();
  void AddCoordinateRow(QGridLayout* grid, int row, Axis axis);
  void Sync() override;
  void CopyIn() override;
  bool CloseRequested() const override;
  void Back() override;

  LocationDetailsScreen& m_logic;
  QLabel* m_title = nullptr;
  QPlainTextEdit* m_mErrors = nullptr;
  EditLinks<Screen> m_edits;
  std::vector<std::pair<QListWidget*, ComboState Screen::*>> m_lists;
  ButtonLinks<Screen> m_buttons;
};

}  // namespace dk
