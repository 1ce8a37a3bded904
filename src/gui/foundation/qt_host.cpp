#include "foundation/qt_host.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/screen_view.h"
#include "foundation/view_support.h"
#include "settings/quota_notice_dialog.h"

namespace dk {

QtHost::QtHost(QWidget* parent) : m_parent(parent) {}

QtHost::~QtHost() {
  if (m_notice && m_notice->parent() == nullptr) delete m_notice;
}

QuotaNoticeDialog* QtHost::QuotaNoticeWindow() { return m_notice; }

bool QtHost::AskYesNo(const std::string& caption, const std::string& text) {
  return QMessageBox::question(m_parent, L1(caption), L1(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int QtHost::AskChoice(const std::string& caption, const std::string& text,
                      const std::vector<std::string>& buttons, int defaultButton) {
  QMessageBox box(QMessageBox::Question, L1(caption), L1(text), QMessageBox::NoButton, m_parent);
  std::vector<QPushButton*> made;
  for (const auto& b : buttons) made.push_back(box.addButton(L1(b), QMessageBox::ActionRole));
  if (defaultButton >= 0 && defaultButton < static_cast<int>(made.size()))
    box.setDefaultButton(made[static_cast<size_t>(defaultButton)]);
  box.exec();
  for (size_t i = 0; i < made.size(); ++i)
    if (box.clickedButton() == made[i]) return static_cast<int>(i);
  return defaultButton;
}

void QtHost::Inform(const std::string& caption, const std::string& text) {
  QMessageBox::information(m_parent, L1(caption), L1(text));
}

void QtHost::ShowQuotaNotice(const std::string& message) {
  if (!m_notice) m_notice = new QuotaNoticeDialog(m_parent);
  m_notice->SetMessage(message);
  m_notice->exec();
}

std::optional<std::string> QtHost::ChooseOpenFile(const std::string& caption,
                                                  const std::string& folder,
                                                  const std::string& filter) {
  const QString path = QFileDialog::getOpenFileName(m_parent, L1(caption),
                                                    QString::fromStdString(folder), L1(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtHost::ChooseSaveFile(const std::string& caption,
                                                  const std::string& proposedPath,
                                                  const std::string& filter) {
  // The program asks about overwriting itself, so the dialog must not ask too.
  const QString path =
      QFileDialog::getSaveFileName(m_parent, L1(caption), QString::fromStdString(proposedPath),
                                   L1(filter), nullptr, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<int> QtHost::ChooseItem(const std::string& caption, const std::string& text,
                                      const std::vector<std::string>& items) {
  QStringList entries;
  for (const auto& item : items) entries << L1(item);
  bool chosen = false;
  const QString entry =
      QInputDialog::getItem(m_parent, L1(caption), L1(text), entries, 0, false, &chosen);
  if (!chosen) return std::nullopt;
  const qsizetype index = entries.indexOf(entry);
  if (index < 0) return std::nullopt;
  return static_cast<int>(index);
}

std::optional<uint32_t> QtHost::ChooseColour(uint32_t initialRgb) {
  const QColor chosen = QColorDialog::getColor(QColor::fromRgb(initialRgb), m_parent);
  if (!chosen.isValid()) return std::nullopt;
  return static_cast<uint32_t>(chosen.rgb() & 0xFFFFFF);
}

void QtHost::ShowModal(ScreenId screen) {
  const auto it = m_views.find(screen);
  if (it == m_views.end() || it->second == nullptr) return;
  it->second->LoadFromLogic();
  it->second->exec();
}

void QtHost::ProcessEvents() { QApplication::processEvents(); }

}  // namespace dk
