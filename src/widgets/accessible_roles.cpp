/*
 * Hands Qt a factory that picks an accessible role by a widget's class name, and separately copies
 * status tips into accessible descriptions.
 */
#include "widgets/accessible_roles.h"

#include <QAccessibleWidget>

#include "widgets/box_meter.h"
#include "widgets/brace_widget.h"
#include "widgets/case_indicator.h"

namespace widgets {

namespace {

QAccessibleInterface* RoleFor(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  // The names must match what Q_OBJECT records, namespace included: a renamed class would still
  // compile but lose its role.
  if (className == QLatin1StringView("widgets::BoxMeter"))
    return new QAccessibleWidget(widget, QAccessible::ProgressBar);
  if (className == QLatin1StringView("widgets::CaseIndicator"))
    return new QAccessibleWidget(widget, QAccessible::Indicator);
  if (className == QLatin1StringView("widgets::BraceWidget"))
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(&RoleFor);
    return true;
  }();
  (void)installed;
}

void DescribeByHints(QWidget* window) {
  // The tip is copied as it stands now; once a description is set, a later call does not refresh
  // it.
  for (QWidget* widget : window->findChildren<QWidget*>())
    if (!widget->statusTip().isEmpty() && widget->accessibleDescription().isEmpty())
      widget->setAccessibleDescription(widget->statusTip());
}

}  // namespace widgets
