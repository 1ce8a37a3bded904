#pragma once
// The Frequency Band Details window: a view over BandDetailsScreen. Leaving a checked field
// (also before any button acts) runs its exit event; choosing a unit from a list runs the unit
// box's exit at once. Closing the window is Back, which never asks.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>
#include <vector>

#include "foundation/field_exit_view.h"
#include "foundation/view_support.h"
#include "reference/band_details_screen.h"

namespace dk {

class BandDetailsView : public FieldExitView {
  Q_OBJECT

 public:
  // logic must outlive the window; the manager loads the band into it before showing.
  explicit BandDetailsView(BandDetailsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the name.
  void LoadFromLogic() override;

 private:
  using Screen = BandDetailsScreen;
  using Event = void (Screen::*)();

  QLineEdit* AddEdit(const char* name, EditState Screen::*state, Event exit);
  QComboBox* AddCombo(const char* name, ComboState Screen::*state, Event exit);
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         Event action);

  void Sync() override;
  void CopyIn() override;
  bool CloseRequested() const override;
  void Back() override;
  // Back, like "R", drops what was typed: only Save leaves the field first.
  bool BackLeavesField() const override { return false; }

  BandDetailsScreen& m_logic;
  EditLinks<Screen> m_edits;
  ComboLinks<Screen> m_combos;
  ButtonLinks<Screen> m_buttons;
  QLabel* m_title = nullptr;
  QPlainTextEdit* m_mErrors = nullptr;
};

}  // namespace dk
