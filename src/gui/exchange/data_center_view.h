#pragma once
// The Data Center window: a view over DataCenterScreen. Choosing a kind enables its dates and
// filter lists; leaving a list (or Return in the location and format lists) resolves typed text;
// the buttons run the logic's events. Each date picker shows "-" while it holds no date: Delete
// clears it, stepping from "-" starts at today, and a whole date may be typed as YYYY-MM-DD.
// Closing the window is Back.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <utility>
#include <vector>

#include "exchange/data_center_screen.h"
#include "foundation/field_exit_view.h"
#include "foundation/view_support.h"

namespace dk {

class DataCenterView : public FieldExitView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit DataCenterView(DataCenterScreen& logic, QWidget* parent = nullptr);

  // Shows the logic's state and puts the cursor on the chosen kind.
  void LoadFromLogic() override;

 private:
  using Screen = DataCenterScreen;

  QLayout* BuildKinds();
  QLayout* BuildChoices();
  QLayout* BuildButtons();
  // A picker named name; a date typed into it goes to the logic, whose messages name caption.
  QDateEdit* AddPicker(const char* name, const char* caption, DatePickerState Screen::*state);
  QComboBox* AddList(const char* name, ComboState Screen::*state, void (Screen::*exit)(),
                     bool returnLeaves);
  QPushButton* AddButton(const char* name, const char* text, ButtonState Screen::*state,
                         void (Screen::*action)());

  void Sync() override;
  void CopyIn() override;
  bool CloseRequested() const override;
  void Back() override;

  DataCenterScreen& m_logic;
  QLabel* m_title = nullptr;
  QLabel* m_giveMe = nullptr;
  QCheckBox* m_condensed = nullptr;
  // RadioButtonN at index N - 1.
  std::array<std::pair<QRadioButton*, CheckState Screen::*>, 8> m_radios{};
  std::vector<std::pair<QDateEdit*, DatePickerState Screen::*>> m_pickers;
  ComboLinks<Screen> m_lists;
  ButtonLinks<Screen> m_buttons;
};

}  // namespace dk
