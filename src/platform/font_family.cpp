#include "platform/font_family.h"

#include <QFontDatabase>

namespace platform {

QString installedFamily(const QStringList& preferred) {
  if (preferred.isEmpty()) return {};
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : preferred)
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return preferred.front();
}

QFont interfaceFont(const QStringList& preferred, int pointSize) {
  return QFont(installedFamily(preferred), pointSize);
}

}  // namespace platform
