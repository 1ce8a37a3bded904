#pragma once
// The Quota Reached notice, shown modally whenever a record quota stops an insert.

#include <QDialog>
#include <QLabel>
#include <string>

namespace dk {

class QuotaNoticeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit QuotaNoticeDialog(QWidget* parent = nullptr);
  // The caller's specific message, shown in bold.
  void SetMessage(const std::string& message);

 private:
  QLabel* m_lMsg = nullptr;
};

}  // namespace dk
