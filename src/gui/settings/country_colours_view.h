#pragma once
// The Custom Country Colour window: a view over CountryColoursScreen. The name is checked as it is
// typed and when it is left; "Choose" opens the colour dialog through the host; both examples are
// drawn in the chosen colour; closing the window runs the logic's Close.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/screen_view.h"
#include "settings/country_colours_screen.h"

namespace dk {

class CountryColoursView : public ScreenView {
  Q_OBJECT

 public:
  // logic must outlive the window; the list screen loads it before the window is shown.
  explicit CountryColoursView(CountryColoursScreen& logic, QWidget* parent = nullptr);

  void LoadFromLogic() override;
  // Escape and the window's close button close through the logic's Close.
  void reject() override;

 private:
  QPushButton* AddButton(const char* name, const char* text,
                         void (CountryColoursScreen::*action)());
  void Sync();
  void CopyIn();
  void Run(void (CountryColoursScreen::*action)());

  CountryColoursScreen& m_logic;
  QLabel* m_title = nullptr;
  QLineEdit* m_fCountry = nullptr;
  QLineEdit* m_fColour = nullptr;
  QLabel* m_label4 = nullptr;
  QLabel* m_label5 = nullptr;
  QPushButton* m_choose = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_reset = nullptr;
  QPushButton* m_back = nullptr;
  // Set while the window closes, so that the name losing focus runs no check.
  bool m_closing = false;
};

}  // namespace dk
