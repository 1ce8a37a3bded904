#include "reference/network_details_view.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {}  // namespace

NetworkDetailsView::NetworkDetailsView(NetworkDetailsScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TNetworkDetailsForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  auto* form = new QFormLayout;
  m_fAbbreviation = AddField(form, "fAbbreviation", "Network Abbreviation:");
  m_fName = AddField(form, "fName", "Network Name:");
  layout->addLayout(form);

  auto* errorsCaption = new QLabel("Error Messages:", this);
  m_mErrors = MakeErrorMemo(this, "mErrors");
  errorsCaption->setBuddy(m_mErrors);
  layout->addWidget(errorsCaption);
  layout->addWidget(m_mErrors, 1);

  auto* buttons = new QHBoxLayout;
  m_button3 = AddButton("Button3", "R", &NetworkDetailsScreen::Reset);
  m_button3->setAccessibleName("Reset");
  m_button1 = AddButton("Button1", "Back", &NetworkDetailsScreen::Back);
  m_button2 = AddButton("Button2", "Save/Back", &NetworkDetailsScreen::Save);
  SetDefaultButton(m_button2);
  buttons->addWidget(m_button3);
  buttons->addStretch(1);
  buttons->addWidget(m_button1);
  buttons->addWidget(m_button2);
  layout->addLayout(buttons);

  setTabOrder(m_fAbbreviation, m_fName);
  setTabOrder(m_fName, m_button2);
  setTabOrder(m_button2, m_button1);
  setTabOrder(m_button1, m_button3);
  setTabOrder(m_button3, m_mErrors);
  resize(460, 320);
}

QLineEdit* NetworkDetailsView::AddField(QFormLayout* form, const char* name, const char* caption) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  auto* label = new QLabel(caption, this);
  label->setBuddy(edit);
  form->addRow(label, edit);
  const bool abbreviation = edit->objectName() == "fAbbreviation";
  connect(edit, &QLineEdit::editingFinished, this, [this, abbreviation] {
    if (m_closing || !isVisible()) return;
    CopyIn();
    if (abbreviation)
      m_logic.OnAbbreviationExit();
    else
      m_logic.OnNameExit();
    Sync();
  });
  return edit;
}

QPushButton* NetworkDetailsView::AddButton(const char* name, const char* text,
                                           void (NetworkDetailsScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void NetworkDetailsView::LoadFromLogic() {
  m_closing = false;
  Sync();
  m_fAbbreviation->setFocus();
  m_fAbbreviation->selectAll();
}

void NetworkDetailsView::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  SetEdit(m_fAbbreviation, m_logic.fAbbreviation);
  SetEdit(m_fName, m_logic.fName);
  ShowErrors(m_mErrors, m_logic.mErrors.text);
  SetButton(m_button1, m_logic.Button1);
  SetButton(m_button2, m_logic.Button2);
  SetButton(m_button3, m_logic.Button3);
}

void NetworkDetailsView::CopyIn() {
  m_logic.fAbbreviation.text = m_fAbbreviation->text().toLatin1().toStdString();
  m_logic.fName.text = m_fName->text().toLatin1().toStdString();
}

void NetworkDetailsView::Run(void (NetworkDetailsScreen::*action)()) {
  CopyIn();
  (m_logic.*action)();
  if (m_logic.closeRequested) {
    m_closing = true;
    QDialog::accept();
    return;
  }
  Sync();
}

void NetworkDetailsView::reject() {
  if (m_closing) return;
  Run(&NetworkDetailsScreen::Back);
}

}  // namespace dk
