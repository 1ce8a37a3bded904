#include "catalogue/t_form1.h"

#include <QVBoxLayout>

#include "foundation/context.h"

namespace dk {

TForm1::TForm1(Context& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
  setObjectName("TForm1");
  setWindowTitle("Dialkeeper Desktop: Main Screen");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  m_lNoStations = new QLabel("0 Stations and Counting", central);
  m_lNoStations->setObjectName("lNoStations");
  m_lNoStations->setAlignment(Qt::AlignHCenter);
  QFont bold = m_lNoStations->font();
  bold.setBold(true);
  m_lNoStations->setFont(bold);
  layout->addWidget(m_lNoStations);
  layout->addStretch(1);
  setCentralWidget(central);
  resize(900, 600);
}

}  // namespace dk
