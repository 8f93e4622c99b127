#include "cli/entry_text.h"

#include <utility>

#include "engine/text.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"

namespace cli {

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1, min = 0x80, cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, min = 0x800, cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, min = 0x10000, cp = c & 0x07u;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    for (int k = 1; k <= more; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += more + 1;
  }
  return true;
}

QString DecodeInput(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return IsValidUtf8(bytes) ? QString::fromUtf8(bytes.data(), size)
                            : QString::fromLatin1(bytes.data(), size);
}

bool IsUtf8Table(std::string_view tableBytes) {
  bool beyondAscii = false;
  for (const char c : tableBytes)
    beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
  return beyondAscii && IsValidUtf8(tableBytes);
}

std::string EntryBytes(const QString& text, bool utf8Table, int* dropped) {
  // The entry box's own conversion, so a script values a text as the window does.
  platform::TableBytes converted = platform::toTableBytes(text, utf8Table);
  if (dropped) *dropped = converted.dropped;
  std::string bytes = std::move(converted.bytes);
  if (bytes.size() <= engine::kMaxText) return bytes;
  std::size_t cut = engine::kMaxText;
  // Back to the first byte of the character that the cut would split.
  if (utf8Table)
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
  bytes.resize(cut);
  return bytes;
}

std::string DisplayText(std::string_view tableBytes, bool utf8Table) {
  if (utf8Table) return std::string(tableBytes);
  const QByteArray utf8 = platform::toQt(tableBytes).toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace cli
