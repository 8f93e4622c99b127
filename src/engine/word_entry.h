// Word entries: "%.5d=" and the entry text, as stored in word-list files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/evaluation_table.h"

namespace engine {

// "00054", "-00007": at least five digits, the sign in front.
std::string FormatValueField(std::int32_t value);

// s with every control byte (below 0x20, and 0x7F) turned into a space: a line end
// inside an entry would split its stored line, a Ctrl-Z end the file's text there.
std::string ControlsToSpaces(std::string_view s);

// The entry that Add stores: value field, "=", TrimText of the entry text with its
// control bytes as spaces; cut to 255.
std::string MakeWordEntry(std::int16_t value, std::string_view entryText);

// One entry split as a recalculation and the inquiries read it.
struct EntryParts {
  std::string entryText;  // after the first "="; the whole entry when it has none
  std::string word;       // entryText before its first ":"
};
EntryParts SplitEntry(std::string_view entry);

// The entry re-formed with its value under table: value field, "=", the entry text
// unchanged, cut to 255. value receives the new value (0: the entry is to be dropped).
// Throws EngineError as EvaluateText does.
std::string RecalcEntry(const EvaluationTable& table, std::string_view entry, std::int16_t& value);

}  // namespace engine
