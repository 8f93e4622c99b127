#include "platform/context_menu_key.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

class ContextMenuKeyFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
    // Once, for the focused widget: the filter sees the key again as it goes up to parents.
    QWidget* focus = QApplication::focusWidget();
    if (watched != focus || QApplication::activePopupWidget()) return false;
    // Where the menu key puts it: at the text cursor, else in the middle of the control.
    const QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = cursor.isValid() ? cursor.center() : focus->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QCoreApplication::sendEvent(focus, &request);
    return true;
  }
};

}  // namespace

void installContextMenuKey(QApplication& app) {
  static QPointer<ContextMenuKeyFilter> filter;  // dies with the application
  if (filter) return;
  filter = new ContextMenuKeyFilter(&app);
  app.installEventFilter(filter);
}

}  // namespace platform
