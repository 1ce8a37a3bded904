#include "reference/equipment_details_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

// Type names hold blanks ("Antenna (Loop)"): a Space typed while the operator spells a name
// belongs to the name, so the list opens on Space only when nothing was typed just before.
class SpaceInTypeAhead : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* combo = static_cast<QComboBox*>(watched);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool spelling =
        m_typed.isValid() && m_typed.elapsed() < QApplication::keyboardInputInterval();
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && spelling) {
      // The list's own search goes on with the blank, as it does with the letters before it.
      QAbstractItemView* list = combo->view();
      list->setCurrentIndex(combo->model()->index(combo->currentIndex(), 0));
      list->keyboardSearch(" ");
      if (list->currentIndex().row() != combo->currentIndex())
        combo->setCurrentIndex(list->currentIndex().row());
      m_typed.restart();
      return true;
    }
    if (!key->text().isEmpty() && key->text()[0].isPrint())
      m_typed.restart();
    else
      m_typed.invalidate();
    return false;
  }

 private:
  QElapsedTimer m_typed;
};

}  // namespace

EquipmentDetailsView::EquipmentDetailsView(EquipmentDetailsScreen& logic, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TEquipmentDetailsForm");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  auto* form = new QFormLayout;
  m_fName = AddField(form, "fName", "Equipment Name:");
  connect(m_fName, &QLineEdit::editingFinished, this, [this] {
    if (m_closing || !isVisible()) return;
    CopyIn();
    m_logic.OnNameExit();
    Sync();
  });
  m_fMake = AddField(form, "fMake", "Equipment Make:");
  m_fModel = AddField(form, "fModel", "Equipment Model:");
  // A list-only box: typing the first letters of a type picks it.
  m_fType = new QComboBox(this);
  m_fType->setObjectName("fType");
  m_fType->installEventFilter(new SpaceInTypeAhead(m_fType));
  for (const std::string& item : m_logic.fType.items) m_fType->addItem(L1(item));
  auto* typeLabel = new QLabel("Equipment Type:", this);
  typeLabel->setBuddy(m_fType);
  // A list-only box is otherwise named by the type it shows.
  m_fType->setAccessibleName(typeLabel->text());
  form->addRow(typeLabel, m_fType);
  layout->addLayout(form);

  m_lErrorMsg = new QLabel(this);
  m_lErrorMsg->setObjectName("lErrorMsg");
  m_lErrorMsg->setStyleSheet("color: red; font-weight: bold;");
  m_lErrorMsg->setWordWrap(true);
  layout->addWidget(m_lErrorMsg);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  m_button1 = AddButton("Button1", "Back", &EquipmentDetailsScreen::Back);
  m_button2 = AddButton("Button2", "Save", &EquipmentDetailsScreen::Save);
  SetDefaultButton(m_button2);
  buttons->addStretch(1);
  buttons->addWidget(m_button1);
  buttons->addWidget(m_button2);
  layout->addLayout(buttons);

  setTabOrder(m_fName, m_fMake);
  setTabOrder(m_fMake, m_fModel);
  setTabOrder(m_fModel, m_fType);
  setTabOrder(m_fType, m_button2);
  setTabOrder(m_button2, m_button1);
  resize(420, 260);
}

QLineEdit* EquipmentDetailsView::AddField(QFormLayout* form, const char* name,
                                          const char* caption) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  auto* label = new QLabel(caption, this);
  label->setBuddy(edit);
  form->addRow(label, edit);
  return edit;
}

QPushButton* EquipmentDetailsView::AddButton(const char* name, const char* text,
                                             void (EquipmentDetailsScreen::*action)()) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

void EquipmentDetailsView::LoadFromLogic() {
  m_closing = false;
  Sync();
  m_fName->setFocus();
  m_fName->selectAll();
}

void EquipmentDetailsView::Sync() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  SetEdit(m_fName, m_logic.fName);
  SetEdit(m_fMake, m_logic.fMake);
  SetEdit(m_fModel, m_logic.fModel);
  if (m_fType->currentIndex() != m_logic.fType.itemIndex)
    m_fType->setCurrentIndex(m_logic.fType.itemIndex);
  QString messages = L1(m_logic.lErrorMsg.caption);
  messages.replace('\r', '\n');
  m_lErrorMsg->setText(messages);
  m_button1->setEnabled(m_logic.Button1.enabled);
  m_button2->setEnabled(m_logic.Button2.enabled);
}

void EquipmentDetailsView::CopyIn() {
  m_logic.fName.text = m_fName->text().toLatin1().toStdString();
  m_logic.fMake.text = m_fMake->text().toLatin1().toStdString();
  m_logic.fModel.text = m_fModel->text().toLatin1().toStdString();
  m_logic.fType.Select(m_fType->currentIndex());
}

void EquipmentDetailsView::Run(void (EquipmentDetailsScreen::*action)()) {
  CopyIn();
  (m_logic.*action)();
  if (m_logic.closeRequested) {
    m_closing = true;
    QDialog::accept();
    return;
  }
  Sync();
}

void EquipmentDetailsView::reject() {
  if (m_closing) return;
  Run(&EquipmentDetailsScreen::Back);
}

}  // namespace dk
