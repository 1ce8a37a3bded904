/*
 * Edits one country's name and colour in a modal window, with example labels drawn in the chosen
 * colour. CountryColoursScreen holds the state: CopyIn brings the typed name to it, its methods
 * act, and Sync shows the result. Typing runs the name check at once, and buttons or closing go
 * through Run. m_closing keeps the focus changes of a closing window from starting further checks.
 */
#include "settings/country_colours_view.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

void SetInk(QLabel* label, const LabelState& state, uint32_t rgb) {
  label->setText(L1(state.caption));
  label->setVisible(state.visible);
  QPalette palette = label->palette();
  // Only the text colour changes. The value is read as 0xRRGGBB, so 0xFF8000 gives red 255, green
  // 128 and blue 0; a higher byte is ignored.
  palette.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
  label->setPalette(palette);
}
}  // namespace

CountryColoursView::CountryColoursView(CountryColoursScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TCCForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  auto* form = new QFormLayout;
  m_fCountry = new QLineEdit(this);
  m_fCountry->setObjectName("fCountry");
  auto* countryCaption = new QLabel("Country Name:", this);
  countryCaption->setBuddy(m_fCountry);
  form->addRow(countryCaption, m_fCountry);
  m_fColour = new QLineEdit(this);
  m_fColour->setObjectName("fColour");
  m_fColour->setReadOnly(true);
  auto* colourCaption = new QLabel("Colour:", this);
  colourCaption->setBuddy(m_fColour);
  m_choose = AddButton("Button1", "Choose", &CountryColoursScreen::Choose);
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(m_fColour, 1);
  colourRow->addWidget(m_choose);
  form->addRow(colourCaption, colourRow);
  layout->addLayout(form);

  m_label4 = new QLabel(this);
  m_label4->setObjectName("Label4");
  layout->addWidget(m_label4);
  m_label5 = new QLabel(this);
  m_label5->setObjectName("Label5");
  QFont bold = m_label5->font();
  bold.setBold(true);
  m_label5->setFont(bold);
  layout->addWidget(m_label5);
  layout->addStretch(1);

  m_save = AddButton("Button3", "Save", &CountryColoursScreen::Save);
  m_back = AddButton("Button2", "Back", &CountryColoursScreen::Back);
  m_reset = AddButton("Button4", "R", &CountryColoursScreen::Reset);
  m_reset->setAccessibleName("Reset");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_reset);
  buttons->addStretch(1);
  buttons->addWidget(m_back);
  buttons->addWidget(m_save);
  layout->addLayout(buttons);

  // Save follows the name while it is typed, not only once the cursor leaves it.
  const auto check = [this] {
    // Hiding the window takes the focus from the field, which emits editingFinished; nothing is
    // checked then or before the window is shown.
    if (m_closing || !isVisible()) return;
    CopyIn();
    m_logic.OnCountryExit();
    Sync();
  };
  // textEdited comes only from the user's typing, so text written back by Sync does not start the
  // check again.
  connect(m_fCountry, &QLineEdit::textEdited, this, check);
  connect(m_fCountry, &QLineEdit::editingFinished, this, check);
  resize(420, 260);
}

QPushButton* CountryColoursView::AddButton(const char* name, const char* text,
                                           void (CountryColoursScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void CountryColoursView::LoadFromLogic() {
  // Allows the same window to be shown again after an earlier close.
  m_closing = false;
  Sync();
  // Sync has run first, so the test sees the field's present state; a disabled field cannot take
  // the focus.
  if (m_fCountry->isEnabled())
    m_fCountry->setFocus();
  else
    m_choose->setFocus();
}

void CountryColoursView::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  SetEdit(m_fCountry, m_logic.fCountry);
  SetEdit(m_fColour, m_logic.fColour);
  SetInk(m_label4, m_logic.Label4, m_logic.exampleRgb);
  SetInk(m_label5, m_logic.Label5, m_logic.exampleRgb);
  SetButton(m_choose, m_logic.Button1);
  SetButton(m_save, m_logic.Button3);
  SetButton(m_reset, m_logic.Button4);
  SetButton(m_back, m_logic.Button2);
}

void CountryColoursView::CopyIn() {
  // The screen keeps Latin-1, one byte per character, so "Perú" becomes four bytes. The colour
  // field is read-only and needs no copying back.
  m_logic.fCountry.text = m_fCountry->text().toLatin1().toStdString();
}

void CountryColoursView::Run(void (CountryColoursScreen::*action)()) {
  // Escape reaches this point without the field losing the focus, so the name is copied here too.
  CopyIn();
  (m_logic.*action)();
  if (m_logic.closeRequested) {
    // Must be set before accept, which hides the window and moves the focus.
    m_closing = true;
    QDialog::accept();
    return;
  }
  // Sync rather than LoadFromLogic, so the cursor stays where the user left it.
  Sync();
}

void CountryColoursView::reject() {
  // A second request during closing must not run Close again.
  if (m_closing) return;
  Run(&CountryColoursScreen::Close);
}

}  // namespace dk
