#include "engine/word_entry.h"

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
  const std::string entryLine = FormatValueField(value) + "=" + parts.entryText;
  // A longer value field must not leave half a character at the end of a UTF-8 entry.
  return table.Utf8() ? std::string(CutUtf8(entryLine)) : Cut(entryLine);
}

}  // namespace engine
