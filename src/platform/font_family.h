// Which installed family a window's text is drawn in.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// The first of preferred that is installed, else the first (the font system then takes its
// nearest). A font of one family rather than the list: Qt matches every family of a list
// and sets up fallbacks for each, which cost start-up 3% of its instructions.
QString installedFamily(const QStringList& preferred);

// The face the windows draw their text in, at pointSize: Liberation Sans, which has the
// designed faces' widths, else DejaVu Sans.
QFont interfaceFont(int pointSize);

}  // namespace platform
