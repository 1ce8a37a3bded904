#include "maintenance/wait_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/view_support.h"

namespace dk {

WaitView::WaitView(WaitScreen& logic, QWidget* parent) : ScreenView(parent), m_logic(logic) {
  setObjectName("TWaitForm");
  setModal(false);
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  layout->addWidget(m_title);

  m_message = new QLabel(this);
  m_message->setObjectName("lMessage");
  layout->addWidget(m_message);

  // The status is read out as it changes, so that the progress reaches a screen reader too.
  m_status = new QLabel(this);
  m_status->setObjectName("lStatus");
  m_status->setAccessibleName("Status");
  m_status->setMinimumWidth(
      m_status->fontMetrics().horizontalAdvance("Generating Data... 00000 of 00000 items"));
  layout->addWidget(m_status);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_ok = new QPushButton("OK", this);
  m_ok->setObjectName("Button1");
  connect(m_ok, &QPushButton::clicked, this, [this] { OK(); });
  buttons->addWidget(m_ok);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  LoadFromLogic();
}

void WaitView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  m_title->setText(L1(m_logic.lTitle.caption));
  m_message->setText(L1(m_logic.lMessage.caption));
  m_status->setText(L1(m_logic.lStatus.caption));
  SetButton(m_ok, m_logic.Button1);
}

void WaitView::ShowWaitWindow() {
  LoadFromLogic();
  show();
  raise();
}

void WaitView::RefreshWaitWindow() { LoadFromLogic(); }

void WaitView::OK() {
  m_logic.OK();
  LoadFromLogic();
  if (m_logic.closeRequested) QDialog::accept();
}

void WaitView::reject() {
  if (m_logic.Button1.enabled) OK();
}

}  // namespace dk
