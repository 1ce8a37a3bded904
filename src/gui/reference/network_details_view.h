#pragma once
// The Network Details window: a view over NetworkDetailsScreen. Leaving a field runs its check;
// the buttons run Save, Back and "R"; closing the window is Back, with its question.

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "foundation/screen_view.h"
#include "reference/network_details_screen.h"

namespace dk {

class NetworkDetailsView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; the manager loads it before the window is shown.
  explicit NetworkDetailsView(NetworkDetailsScreen& logic, QWidget* parent = nullptr);

  // Fills the window from the logic and puts the cursor in the abbreviation.
  void LoadFromLogic() override;
  // Escape and the window's close button act as "Back".
  void reject() override;

 private:
  QLineEdit* AddField(QFormLayout* form, const char* name, const char* caption);
  QPushButton* AddButton(const char* name, const char* text,
                         void (NetworkDetailsScreen::*action)());
  // Copies the logic's state into the widgets without moving the cursor.
  void Sync();
  void CopyIn();
  void Run(void (NetworkDetailsScreen::*action)());

  NetworkDetailsScreen& m_logic;
  QLabel* m_title = nullptr;
  QLineEdit* m_fAbbreviation = nullptr;
  QLineEdit* m_fName = nullptr;
  QPlainTextEdit* m_mErrors = nullptr;
  QPushButton* m_button1 = nullptr;
  QPushButton* m_button2 = nullptr;
  QPushButton* m_button3 = nullptr;
  // Set while the window closes, so that the fields losing focus run no checks.
  bool m_closing = false;
};

}  // namespace dk
