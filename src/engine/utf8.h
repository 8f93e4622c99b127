// UTF-8 as the engine meets it: in table files written by an editor, and in the entries
// of a UTF-8 table's word list. Everything stays bytes; nothing here decodes to wide text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace engine {

// True when bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing
// beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// A table file is a UTF-8 table when its bytes are valid UTF-8 and hold at least one
// byte of 0x80 or more; every other table is an 8-bit table.
bool IsUtf8Table(std::string_view bytes);
// The same over a table's lines as read.
bool IsUtf8Table(const std::vector<std::string>& lines);

// What a table file's bytes make: IsUtf8Table, and for an 8-bit table that looks like UTF-8
// (it holds a well-formed character of two bytes or more, and bytes that are not UTF-8) the
// first line (1-based; CR LF, a lone CR and a lone LF each end a line) that is not UTF-8.
// nonUtf8Line is 0 for every other file: ASCII, UTF-8, or 8-bit text without a UTF-8
// character (Latin-1). An ASCII or a UTF-8 file costs what IsUtf8Table costs.
struct TableEncoding {
  bool utf8 = false;
  std::size_t nonUtf8Line = 0;
};
TableEncoding TableEncodingOf(std::string_view bytes);
// The same over a table's lines as read.
TableEncoding TableEncodingOf(const std::vector<std::string>& lines);
// TableEncodingOf(bytes).nonUtf8Line.
std::size_t FirstNonUtf8Line(std::string_view bytes);

// The warning that a table which looks like UTF-8 is read as 8-bit, naming it (tableName,
// without its folder) and its first line that is not UTF-8.
std::string NonUtf8TableMessage(std::string_view tableName, std::size_t line);
// The same for a custom pad's file: "... is read as an 8-bit pad: ...".
std::string NonUtf8PadMessage(std::string_view padName, std::size_t line);

// The longest prefix of s of at most maxBytes bytes that does not end inside a UTF-8
// character (a cut never leaves a lead byte without its continuation bytes).
std::string_view CutUtf8(std::string_view s, std::size_t maxBytes = kMaxText);

// TrimText for UTF-8 text: the ASCII bytes outside "!".."~" go from both ends, bytes of
// 0x80 and more stay; the result is cut to kMaxText bytes with CutUtf8.
std::string TrimUtf8Text(std::string_view s);

// StripInto for the lines of a UTF-8 table: bytes of 0x80 and more are kept as printable
// ones are, so the keys keep their letters. out has room for kMaxText bytes.
std::size_t StripUtf8Into(std::string_view s, char* out);

// line without the byte-order mark (EF BB BF) an editor may begin a UTF-8 file with: for the
// first line of a table, whose first key the mark is no part of.
std::string_view WithoutByteOrderMark(std::string_view line);

// True when text (UTF-8) holds a Hebrew or Greek letter or mark (U+0370-U+03FF,
// U+0590-U+05FF, U+1F00-U+1FFF, U+FB1D-U+FB4F): a table key written in those scripts.
bool HoldsHebrewOrGreek(std::string_view text);

// c as UTF-8, appended to out. Surrogates and values beyond U+10FFFF append nothing.
void AppendUtf8(std::string& out, char32_t c);

// The entry Add stores for text under a table of this kind: MakeWordEntry for an 8-bit
// table; for a UTF-8 table the same (control bytes as spaces) with TrimUtf8Text and a cut
// that keeps characters whole.
std::string MakeTableWordEntry(std::int16_t value, std::string_view text, bool utf8Table);

}  // namespace engine
