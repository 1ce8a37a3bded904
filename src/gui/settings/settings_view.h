#pragma once
// The Settings window: a view over SettingsScreen. Every button copies the fields into the logic,
// runs its action and shows the logic's state again, so that typed edits survive a visit to a
// manager; closing the window is Back.

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>
#include <vector>

#include "foundation/screen_view.h"
#include "settings/settings_screen.h"

class QFormLayout;
class QGridLayout;

namespace dk {

class SettingsView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; whoever shows the window runs logic.Activate() first.
  explicit SettingsView(SettingsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the first name.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 private:
  QLineEdit* AddEdit(QFormLayout* form, EditState SettingsScreen::*state, const char* name,
                     const char* caption);
  QDateTimeEdit* AddPicker(QFormLayout* form, DateTimePickerState SettingsScreen::*state,
                           const char* name, const char* caption);
  QPushButton* AddButton(const char* name, const char* text, ButtonState SettingsScreen::*state,
                         void (SettingsScreen::*action)());
  QLabel* AddLabel(const char* name, LabelState SettingsScreen::*state);
  void AddManagerRow(QGridLayout* grid, int row, QLabel* line, QPushButton* button);
  void Sync();
  void CopyIn();
  void Run(void (SettingsScreen::*action)());

  SettingsScreen& m_logic;
  std::vector<std::pair<QLineEdit*, EditState SettingsScreen::*>> m_edits;
  std::vector<std::pair<QDateTimeEdit*, DateTimePickerState SettingsScreen::*>> m_pickers;
  std::vector<std::pair<QPushButton*, ButtonState SettingsScreen::*>> m_buttons;
  std::vector<std::pair<QLabel*, LabelState SettingsScreen::*>> m_labels;
  QCheckBox* m_fAPRR = nullptr;
};

}  // namespace dk
