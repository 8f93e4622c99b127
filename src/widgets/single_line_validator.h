// Keeps a one-line box to one line: a pasted or dropped line break (CR LF, CR, LF and the
// Unicode line separators) or any other control character becomes a single space, so the
// box shows what will be stored.
#pragma once

#include <QValidator>

namespace widgets {

// The text with each line break and control character turned into one space; position, a
// cursor position in text, follows the characters it stood after.
QString SingleLineText(const QString& text, int* position = nullptr);

class SingleLineValidator : public QValidator {
  Q_OBJECT
 public:
  explicit SingleLineValidator(QObject* parent = nullptr) : QValidator(parent) {}
  State validate(QString& input, int& position) const override;
};

}  // namespace widgets
