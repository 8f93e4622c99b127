// A push button whose mnemonic (Alt+letter) clicks it at once. Qt's own button animates a
// click over 100 ms, so the keys typed straight after the mnemonic would reach the focused
// field before the command runs.
#pragma once

#include <QPushButton>

namespace platform {

// No Q_OBJECT: the button stays a QPushButton to styles, tests and assistive tools.
class ImmediateButton : public QPushButton {
 public:
  ImmediateButton(const QString& text, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
};

}  // namespace platform
