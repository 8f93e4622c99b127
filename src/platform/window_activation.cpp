/*
 * An event filter on the application sees widgets being hidden and, when one is a window with a
 * parent, activates the parent's window. It only watches: eventFilter returns false on every path,
 * so the event still reaches its receiver.
 */
#include "platform/window_activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

bool TakesActivation(const QWidget* window) {
  switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
      return false;  // never active: the window under them stays so
    default:
      return true;
  }
}

class OwnerActivationFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !TakesActivation(window) || !window->parentWidget()) return false;
    QWidget* owner = window->parentWidget()->window();
    QWidget* active = QApplication::activeWindow();
    // Another active window means that activation has already moved on, and it is left there.
    if (owner->isVisible() && (active == window || active == nullptr)) owner->activateWindow();
    return false;
  }
};

}  // namespace

void installOwnerActivation(QApplication& app) {
  // The pointer clears itself when the filter is destroyed, so a later application gets a new one.
  static QPointer<OwnerActivationFilter> filter;  // dies with the application
  if (filter) return;
  filter = new OwnerActivationFilter(&app);
  app.installEventFilter(filter);
}

}  // namespace platform
