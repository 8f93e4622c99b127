#include "platform/latin1.h"

#include <QFile>

namespace platform {

std::string FromQt(const QString& s) {
  std::string out(static_cast<std::size_t>(s.size()), '?');
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c <= 0xFF) out[static_cast<std::size_t>(i)] = static_cast<char>(c);
  }
  return out;
}

QString PathToQt(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQt(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace platform
