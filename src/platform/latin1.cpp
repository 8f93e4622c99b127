/*
 * Narrows UTF-16 text to one byte per code unit, so positions carry over.
 */
#include "platform/latin1.h"

namespace platform {

std::string fromQt(const QString& s) {
  std::string out(static_cast<std::size_t>(s.size()), '?');
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    // Skipped units keep the prefilled '?'; a surrogate pair gives two.
    if (c <= 0xFF) out[static_cast<std::size_t>(i)] = static_cast<char>(c);
  }
  return out;
}

}  // namespace platform
