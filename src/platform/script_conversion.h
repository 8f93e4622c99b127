// The one way entry text becomes the bytes a table is matched against, and back: the entry
// box, the pads' Send, the live value, Compare, the import and the command line all go
// through here, so every path values a text the same way.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/evaluation_table.h"
#include "engine/text.h"
#include "engine/word_entry.h"

namespace platform {

struct TableBytes {
  std::string bytes;
  int dropped = 0;  // characters that this kind of table cannot hold, left out
  // When the cut left out more than blanks: how many characters of the text came before it.
  std::optional<int> keptCharacters;
};

// How a table takes entry text: its kind, and whether Hebrew and Greek stay letters for it
// (a UTF-8 table with keys in those letters) or are spelled as the entry pads spell them
// (every other table, a UTF-8 one with only spelled keys among them).
struct TableForm {
  bool utf8 = false;
  bool scriptLetters = false;
};
inline constexpr TableForm kEightBitForm{false, false};
inline constexpr TableForm kUtf8LettersForm{true, true};
inline constexpr TableForm kUtf8SpelledForm{true, false};
TableForm formOf(const engine::EvaluationTable& table);

// Under a UTF-8 table: canonical composition, then Hebrew and Greek letters decomposed
// (compatibility decomposition for the Hebrew presentation forms) and their marks dropped,
// with the nonspacing marks that follow them, and the letters spelled unless the form keeps
// them; the marks of other letters stay, a mark with no letter before it goes; UTF-8. Under
// an 8-bit table: Latin-1 characters as they are; others decomposed the same way, their marks
// dropped, Hebrew and Greek spelled, what remains in Latin-1 kept; anything else left out and
// counted. Cut to maxBytes after whole characters: a character, or its spelling, goes in
// whole or not at all (under a UTF-8 table a letter with its marks), and what follows the
// cut is not looked at.
TableBytes toTableBytes(const QString& text, TableForm form,
                        std::size_t maxBytes = engine::kMaxText);

// The entry Add stores for typed text under table: engine::MakeStoredEntry over toTableBytes,
// so the stored text ends after a whole character or spelling.
struct StoredTableEntry {
  engine::StoredEntry entry;
  // When the stored text leaves out more than blanks: how many characters of text it keeps.
  std::optional<int> keptCharacters;
};
StoredTableEntry storedEntry(const engine::EvaluationTable& table, const QString& text);

// Typed text cut to the entry's 255 characters, before any conversion: a character outside
// the basic plane goes whole or not at all.
QString cutTypedText(QString text);

// What Calc says of an entry the cut shortened: "Only the first 40 characters of the entry
// fit under this table"; the command line says the same.
QString cutEntryText(int keptCharacters);

// What Add says when the word list stores less of an entry than was valued, and so another
// value: "Only the first 41 characters of the entry are stored in the word list"; the
// command line's Add says the same.
QString storedCutText(int keptCharacters);

// Import's count of such entries: "Only the first characters of 2 entries are stored in the
// word list".
QString storedCutEntriesText(int count);

// What Calc says of the characters left out: "1 character could not be stored under this
// table", "2 characters ..."; the command line says the same.
QString droppedCharactersText(int count);

// Table text for display: UTF-8 for a UTF-8 table (a malformed byte shows as U+FFFD),
// Latin-1 for an 8-bit table.
QString fromTableBytes(const std::string& bytes, bool utf8Table);

}  // namespace platform
