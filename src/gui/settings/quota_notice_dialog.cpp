#include "settings/quota_notice_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "settings/quota_notice.h"

namespace dk {

namespace {
QString Text(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}
}  // namespace

QuotaNoticeDialog::QuotaNoticeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(Text(kQuotaNoticeClassName));
  setWindowTitle(Text(kQuotaNoticeCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Text(kQuotaNoticeTitle), this);
  title->setObjectName("lTitle");
  QFont big = title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.6);
  title->setFont(big);
  title->setStyleSheet("color: blue;");
  layout->addWidget(title);
  for (std::string_view line : {kQuotaNoticeLine1, kQuotaNoticeLine2, kQuotaNoticeLine3})
    layout->addWidget(new QLabel(Text(line), this));
  m_lMsg = new QLabel(this);
  m_lMsg->setObjectName(Text(kQuotaNoticeMessageName));
  QFont bold = m_lMsg->font();
  bold.setBold(true);
  m_lMsg->setFont(bold);
  m_lMsg->setWordWrap(true);
  layout->addWidget(m_lMsg);
  auto* back = new QPushButton(Text(kQuotaNoticeButtonCaption), this);
  back->setObjectName(Text(kQuotaNoticeButtonName));
  back->setDefault(true);
  connect(back, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(back, 0, Qt::AlignRight);
}

void QuotaNoticeDialog::SetMessage(const std::string& message) {
  m_lMsg->setText(QString::fromLatin1(message.data(), static_cast<int>(message.size())));
}

}  // namespace dk
