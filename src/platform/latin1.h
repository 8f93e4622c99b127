// The windows hold text as QString; the engine as 8-bit bytes. Latin-1 keeps every byte.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

inline QString toQt(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
// Characters beyond Latin-1 become "?".
std::string fromQt(const QString& s);

// File names are not text: platform/file_path.h converts them.

}  // namespace platform
