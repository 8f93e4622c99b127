#include "platform/keyboard_rules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include "platform/dialogs.h"

namespace platform {

namespace {

// An editable combo box (the entry box) has the focus for its line edit.
bool TakesText(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

class KeyboardRulesFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    // Once, for the focused widget: the filter sees the key again as it goes up to parents.
    QWidget* focus = QApplication::focusWidget();
    if (watched != focus || QApplication::activePopupWidget()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
      // Where the menu key puts it: at the text cursor, else in the middle of the control.
      const QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      const QPoint at = cursor.isValid() ? cursor.center() : focus->rect().center();
      QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
      QCoreApplication::sendEvent(focus, &request);
      return true;
    }
    // A shortcut or mnemonic would have taken the key before it came here as a key press.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
        key->text().at(0).isPrint() && TakesText(focus)) {
      beep();
      return true;
    }
    return false;
  }
};

}  // namespace

void installKeyboardRules(QApplication& app) {
  static QPointer<KeyboardRulesFilter> filter;  // dies with the application
  if (filter) return;
  filter = new KeyboardRulesFilter(&app);
  app.installEventFilter(filter);
}

}  // namespace platform
