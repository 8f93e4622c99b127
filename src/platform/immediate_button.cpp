#include "platform/immediate_button.h"

#include <QEvent>
#include <QShortcutEvent>

namespace platform {

ImmediateButton::ImmediateButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {}

bool ImmediateButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    // An ambiguous mnemonic only moves the focus, as Qt's button does; other shortcuts are
    // left to it too. Focus stays where it is, as with Qt's own click of an unchecked button.
    if (!shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
      if (isEnabled()) click();
      return true;
    }
  }
  return QPushButton::event(event);
}

}  // namespace platform
