#pragma once
// Small pieces every view uses: Latin-1 text both ways (records hold Latin-1 bytes), a validator
// that keeps other characters out of record fields, and copying button states.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QValidator>
#include <string>

#include "foundation/control_states.h"

namespace dk {

// A record text (Latin-1 bytes) as a QString, and back.
QString L1(const std::string& text);
std::string Latin1(const QString& text);

// Records keep Latin-1 texts: a character Latin-1 cannot hold cannot be typed, so that what the
// field shows is what is stored.
class Latin1Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override;
};

void SetButton(QPushButton* button, const ButtonState& state);
// The limit first: a stored text longer than the old limit must not be cut on its way in.
void SetEdit(QLineEdit* edit, const EditState& state);
// Items, the chosen item or the typed text, enabled and visible.
void SetCombo(QComboBox* combo, const ComboState& state);
// The logic's view of a box: a text that is not the current item's was typed (item -1).
void CopyCombo(const QComboBox* combo, ComboState& state);

// Keys that move about a grid rather than act on its row.
bool IsNavigationKey(int key);

}  // namespace dk
