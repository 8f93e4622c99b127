// One geometry check per window: the client area has its designed size and every visible
// control lies inside it, so nothing is cut off or drawn past the edge.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace testing_support {

// The visible controls of client (at any depth, other windows left out) that reach past its
// rectangle, by objectName (class name when it has none).
inline QStringList ControlsOutside(const QWidget* client) {
  QStringList outside;
  const QRect area = client->rect();
  for (const QWidget* control : client->findChildren<QWidget*>()) {
    if (control->isWindow() || !control->isVisibleTo(client)) continue;
    const QRect placed(control->mapTo(client, QPoint(0, 0)), control->size());
    if (area.contains(placed)) continue;
    outside << (control->objectName().isEmpty()
                    ? QString::fromLatin1(control->metaObject()->className())
                    : control->objectName());
  }
  return outside;
}

// Empty when client has the designed size and holds every control; else what is wrong.
inline QStringList GeometryFaults(const QWidget* client, QSize designed) {
  QStringList faults;
  if (client->size() != designed)
    faults << QStringLiteral("client %1x%2, designed %3x%4")
                  .arg(client->width())
                  .arg(client->height())
                  .arg(designed.width())
                  .arg(designed.height());
  for (const QString& name : ControlsOutside(client))
    faults << QStringLiteral("%1 outside").arg(name);
  return faults;
}

}  // namespace testing_support
