/*
 * Picks one font family from a preference list by asking Qt's font database which are installed.
 */
#include "platform/font_family.h"

#include <QFontDatabase>

namespace platform {

QString installedFamily(const QStringList& preferred) {
  if (preferred.isEmpty()) return {};
  const QStringList installed = QFontDatabase::families();
  // Order in preferred decides; the match ignores case and returns preferred's spelling.
  for (const QString& family : preferred)
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return preferred.front();
}

QFont interfaceFont(int pointSize) {
  return QFont(installedFamily({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}),
               pointSize);
}

}  // namespace platform
