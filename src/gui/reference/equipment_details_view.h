#pragma once
// The Equipment Details window: a view over EquipmentDetailsScreen. Leaving the name runs its
// check; the type list picks by typing; "Save" and "Back" run the logic; closing the window is
// Back.

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/screen_view.h"
#include "reference/equipment_details_screen.h"

namespace dk {

class EquipmentDetailsView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; the set details screen loads it before it is shown.
  explicit EquipmentDetailsView(EquipmentDetailsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the name.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 private:
  QLineEdit* AddField(QFormLayout* form, const char* name, const char* caption);
  QPushButton* AddButton(const char* name, const char* text,
                         void (EquipmentDetailsScreen::*action)());
  void Sync();
  void CopyIn();
  void Run(void (EquipmentDetailsScreen::*action)());

  EquipmentDetailsScreen& m_logic;
  QLabel* m_title = nullptr;
  QLineEdit* m_fName = nullptr;
  QLineEdit* m_fMake = nullptr;
  QLineEdit* m_fModel = nullptr;
  QComboBox* m_fType = nullptr;
  QLabel* m_lErrorMsg = nullptr;
  QPushButton* m_button1 = nullptr;
  QPushButton* m_button2 = nullptr;
  // Set while the window closes, so that the name losing focus runs no check.
  bool m_closing = false;
};

}  // namespace dk
