/*
 * Turns the bytes of an argument or input line into the bytes a table evaluates or stores, and
 * table bytes back into output text. InputEntry picks one of two paths once: pure ASCII stays a
 * view of the caller's bytes, other input is decoded to a QString. EntryBytes and StoredEntryOf
 * branch on that choice, handling ASCII directly and leaving decoded text to the platform
 * conversion.
 */
#include "cli/entry_text.h"

#include <algorithm>
#include <utility>

#include "engine/text.h"
#include "engine/utf8.h"
#include "engine/word_entry.h"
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

// ORs the bytes together, so one byte of 0x80 or more sets the top bit of the result; empty input
// counts as ASCII.
bool IsAscii(std::string_view bytes) {
  unsigned char any = 0;
  for (const char c : bytes) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// ASCII text kept to its first kept bytes (a byte a character): said, as the conversion says
// a cut, only when more than blanks and controls go.
std::optional<int> KeptCharacters(std::string_view ascii, std::size_t kept) {
  // The min keeps substr from throwing when the text is shorter than kept. With kept 255, 300
  // letters give 255, but 255 letters and 45 spaces give no value.
  const std::string_view rest = ascii.substr(std::min(ascii.size(), kept));
  const bool more = std::any_of(rest.begin(), rest.end(), [](char c) {
    return static_cast<unsigned char>(c) > 0x20 && c != 0x7F;
  });
  return more ? std::optional<int>(static_cast<int>(kept)) : std::nullopt;
}

}  // namespace

InputEntry::InputEntry(std::string_view bytes) {
  if (IsAscii(bytes)) {
    // Only a view is kept, so the caller's bytes must outlive this entry.
    ascii = bytes;
    isAscii = true;
  } else {
    text = DecodeInput(bytes);
  }
}

std::string EntryBytes(const InputEntry& entry, platform::TableForm form, int* dropped,
                       std::optional<int>* kept) {
  if (!entry.isAscii) return EntryBytes(entry.text, form, dropped, kept);
  if (dropped) *dropped = 0;
  if (kept) *kept = KeptCharacters(entry.ascii, engine::kMaxText);
  return std::string(entry.ascii.substr(0, engine::kMaxText));
}

std::string EntryBytes(const QString& text, platform::TableForm form, int* dropped,
                       std::optional<int>* kept) {
  // The entry box's own conversion, so a script values a text as the window does.
  platform::TableBytes converted = platform::toTableBytes(text, form, engine::kMaxText);
  if (dropped) *dropped = converted.dropped;
  if (kept) *kept = converted.keptCharacters;
  return std::move(converted.bytes);
}

platform::StoredTableEntry StoredEntryOf(const InputEntry& entry,
                                         const engine::EvaluationTable& table) {
  if (!entry.isAscii) return platform::storedEntry(table, entry.text);
  platform::StoredTableEntry stored;
  stored.entry = engine::MakeStoredEntry(table, entry.ascii);
  // The stored entry's own byte count marks the cut here, not kMaxText.
  stored.keptCharacters = KeptCharacters(entry.ascii, stored.entry.keptBytes);
  return stored;
}

std::string DisplayText(std::string_view tableBytes, bool utf8Table) {
  if (utf8Table) return std::string(tableBytes);
  const QByteArray utf8 = platform::toQt(tableBytes).toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace cli
