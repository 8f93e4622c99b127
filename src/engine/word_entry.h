// Word entries: "%.5d=" and the entry text, as stored in word-list files.
#pragma once

#include <cstdint>
#include <functional>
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

// The entry Add stores, consistent with itself: RecalcEntry gives the same line.
struct StoredEntry {
  std::string line;           // value field, "=", the stored text: at most 255 bytes
  std::int16_t value = 0;     // the value of the stored text's word (before ":")
  std::size_t keptBytes = 0;  // bytes of the entry's text (untrimmed) the stored text came from
};

// textWithin(maxBytes) gives the entry's text in the table's bytes, cut to at most maxBytes
// after whole characters and spellings. The stored text is that with its control bytes as
// spaces, trimmed, cut so that the whole line with its value field fits in 255 bytes (the
// field is a byte longer for a negative value); its value is the stored word's, which a cut
// may make other than the value of the entry's first 255 bytes.
StoredEntry MakeStoredEntry(const EvaluationTable& table,
                            const std::function<std::string(std::size_t maxBytes)>& textWithin);
// The same for text already in the table's bytes: cut after whole characters under a UTF-8
// table, after any byte under an 8-bit one (and within bytes that are not UTF-8).
StoredEntry MakeStoredEntry(const EvaluationTable& table, std::string_view text);

// One entry split as a recalculation and the inquiries read it.
struct EntryParts {
  std::string entryText;  // after the first "="; the whole entry when it has none
  std::string word;       // entryText before its first ":"
};
EntryParts SplitEntry(std::string_view entry);

// The entry re-formed with its value under table: value field, "=", the entry text
// unchanged; where that passes 255 bytes, the line MakeStoredEntry makes of the text, cut
// to fit with its field and carrying the value of what it keeps. value receives the new
// value (0: the entry is to be dropped). Throws EngineError as EvaluateText does.
std::string RecalcEntry(const EvaluationTable& table, std::string_view entry, std::int16_t& value);

}  // namespace engine
