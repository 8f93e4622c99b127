#include "engine/word_entry.h"

#include <algorithm>
#include <cstdio>

#include "engine/text.h"
#include "engine/utf8.h"

namespace engine {

std::string FormatValueField(std::int32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.5d", value);
  return buf;
}

std::string ControlsToSpaces(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

std::string MakeWordEntry(std::int16_t value, std::string_view entryText) {
  return Cut(FormatValueField(value) + "=" +
             TrimText(ControlsToSpaces(entryText.substr(0, kMaxText))));
}

namespace {

std::string StoredText(std::string_view text, std::size_t maxBytes, bool utf8Table) {
  return utf8Table ? TrimUtf8Text(ControlsToSpaces(CutUtf8(text, maxBytes)))
                   : TrimText(ControlsToSpaces(text.substr(0, maxBytes)));
}

}  // namespace

StoredEntry MakeStoredEntry(const EvaluationTable& table,
                            const std::function<std::string(std::size_t maxBytes)>& textWithin) {
  std::size_t budget = kMaxText;
  for (;;) {
    const std::string raw = textWithin(budget);
    const std::string text = StoredText(raw, budget, table.Utf8());
    StoredEntry stored;
    stored.value = table.EvaluateText(TextBefore(text, ":"));
    stored.line = FormatValueField(stored.value) + "=" + text;
    stored.keptBytes = std::min(raw.size(), budget);
    if (stored.line.size() <= kMaxText) return stored;
    // Each round asks for fewer bytes than the last gave, so it ends (at worst empty); the
    // new value may change the field's length, so the line is measured again.
    const std::size_t over = stored.line.size() - kMaxText;
    budget = stored.keptBytes > over ? stored.keptBytes - over : 0;
  }
}

StoredEntry MakeStoredEntry(const EvaluationTable& table, std::string_view text) {
  return MakeStoredEntry(table, [&](std::size_t maxBytes) {
    return std::string(table.Utf8() ? CutUtf8(text, maxBytes) : text.substr(0, maxBytes));
  });
}

EntryParts SplitEntry(std::string_view entry) {
  EntryParts parts;
  std::string_view e = entry.substr(0, kMaxText);
  parts.entryText = e.find('=') == std::string_view::npos ? std::string(e) : TextAfter(e, "=");
  parts.word = TextBefore(parts.entryText, ":");
  return parts;
}

std::string RecalcEntry(const EvaluationTable& table, std::string_view entry, std::int16_t& value) {
  EntryParts parts = SplitEntry(entry);
  value = table.EvaluateText(parts.word);
  std::string entryLine = FormatValueField(value) + "=" + parts.entryText;
  if (entryLine.size() <= kMaxText) return entryLine;
  // Too long for its line with the field (a line typed in without one, a field grown a
  // byte): cut as Add cuts, with the value of the text kept, so a second Recalc keeps it.
  StoredEntry stored = MakeStoredEntry(table, parts.entryText);
  value = stored.value;
  return std::move(stored.line);
}

}  // namespace engine
