// From the command line's text to what a table evaluates: the decoding of arguments and input
// lines, the conversion to the table's bytes and the cut, as the entry box does them.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "engine/evaluation_table.h"
#include "platform/script_conversion.h"

namespace cli {

// UTF-8 when the bytes are valid UTF-8, else Latin-1: a script may hand over either.
QString DecodeInput(std::string_view bytes);

// A table file written in UTF-8: valid UTF-8 with at least one byte beyond ASCII.
bool IsUtf8Table(std::string_view tableBytes);

// One entry as the command line got it. Plain ASCII stays bytes: every conversion leaves it
// as it is, so a line of it needs no decoding (the bulk of what a script pipes in).
struct InputEntry {
  explicit InputEntry(std::string_view bytes);
  explicit InputEntry(QString decoded) : text(std::move(decoded)) {}
  std::string_view ascii;  // the bytes, when isAscii
  QString text;            // else the decoded text
  bool isAscii = false;
};

// The entry text in the table's bytes, cut to 255 bytes (never inside a UTF-8 character of a
// UTF-8 table). dropped, when given, receives how many characters the table cannot hold;
// kept, when the cut left out more than blanks, how many characters came before it.
std::string EntryBytes(const QString& text, platform::TableForm form, int* dropped = nullptr,
                       std::optional<int>* kept = nullptr);
std::string EntryBytes(const InputEntry& entry, platform::TableForm form, int* dropped = nullptr,
                       std::optional<int>* kept = nullptr);

// The entry Add stores for it under table, as the window's Add stores it.
platform::StoredTableEntry StoredEntryOf(const InputEntry& entry,
                                         const engine::EvaluationTable& table);

// The table's bytes shown to the user: UTF-8 tables as they are, 8-bit ones as Latin-1.
std::string DisplayText(std::string_view tableBytes, bool utf8Table);

}  // namespace cli
