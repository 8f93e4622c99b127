#include "cli/entry_text.h"

#include <utility>

#include "engine/text.h"
#include "engine/utf8.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"

namespace cli {

QString DecodeInput(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return engine::IsValidUtf8(bytes) ? QString::fromUtf8(bytes.data(), size)
                                    : QString::fromLatin1(bytes.data(), size);
}

bool IsUtf8Table(std::string_view tableBytes) {
  return engine::IsUtf8Table(tableBytes);
}

namespace {

bool IsAscii(std::string_view bytes) {
  unsigned char any = 0;
  for (const char c : bytes) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

}  // namespace

InputEntry::InputEntry(std::string_view bytes) {
  if (IsAscii(bytes)) {
    ascii = bytes;
    isAscii = true;
  } else {
    text = DecodeInput(bytes);
  }
}

std::string EntryBytes(const InputEntry& entry, bool utf8Table, int* dropped) {
  if (!entry.isAscii) return EntryBytes(entry.text, utf8Table, dropped);
  if (dropped) *dropped = 0;
  return std::string(entry.ascii.substr(0, engine::kMaxText));
}

std::string EntryBytes(const QString& text, bool utf8Table, int* dropped) {
  // The entry box's own conversion, so a script values a text as the window does.
  platform::TableBytes converted = platform::toTableBytes(text, utf8Table, engine::kMaxText);
  if (dropped) *dropped = converted.dropped;
  return std::move(converted.bytes);
}

std::string DisplayText(std::string_view tableBytes, bool utf8Table) {
  if (utf8Table) return std::string(tableBytes);
  const QByteArray utf8 = platform::toQt(tableBytes).toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace cli
