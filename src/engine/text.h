// Text helpers shared by the table, word-list and inquiry code. All work on 8-bit
// strings; every result is cut to kMaxText bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxText = 255;

// The first kMaxText bytes of s.
std::string Cut(std::string_view s);

// True for "!" (0x21) through "~" (0x7E).
inline bool IsPrintable(unsigned char c) {
  return c >= 0x21 && c <= 0x7E;
}

// s without the bytes outside "!".."~" that stand outside single quotes. A quote
// directly after a backslash neither opens nor closes a quoted stretch.
std::string StripText(std::string_view s);
// StripText into out (room for kMaxText bytes); returns the length written. Inline, as
// loading a table runs it once per line.
inline std::size_t StripInto(std::string_view s, char* out) {
  std::size_t len = 0;
  bool quoted = false;
  for (std::size_t k = 0; k < s.size() && len < kMaxText; ++k) {
    const char c = s[k];
    if (quoted || IsPrintable(static_cast<unsigned char>(c))) out[len++] = c;
    // The flag flips after the copy, so both quote characters stay in the result.
    if (c == '\'' && (k == 0 || s[k - 1] != '\\')) quoted = !quoted;
  }
  return len;
}
// The part of s before the first occurrence of d; all of s when d does not occur.
std::string TextBefore(std::string_view s, std::string_view d);
// The part of s after the first occurrence of d; empty when d does not occur.
std::string TextAfter(std::string_view s, std::string_view d);
// s without its leading and trailing ASCII bytes outside "!".."~" (blanks and controls);
// bytes from 0x80 stay.
std::string TrimText(std::string_view s);
// 1-based position of the last `needle` in the first kMaxText bytes of text, 0 if none.
int LastPos(char needle, std::string_view text);
// The text between the last `left` that lies before the first `right`, and that `right`.
std::string TextBetween(std::string_view text, char left, char right);

// "a".."z" to "A".."Z" (AsciiUpper) and back (AsciiLower); every other byte as it is.
// The one case folding of the engine: the tables' case rule, the word-list order and
// the file-name checks all go through it.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr unsigned char AsciiUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr unsigned char AsciiLower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
// The whole of s so, cut to kMaxText bytes.
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
// a and b are the same bytes once "a".."z" and "A".."Z" count as one. Inline: a case-blind
// table compares its keys so.
inline bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// A table value: optional "+"/"-" and decimal digits, or "$" and hex digits, within
// 32 bits. Nothing else is allowed (no blanks, nothing after the digits).
std::optional<std::int32_t> ParseTableValue(std::string_view s);

// The lenient reading used by inquiries: leading blanks, a sign, "$" or "0x" hex; nothing
// may follow the digits. Anything that does not read as a number gives 0. The result
// must fit 32 bits signed, else 0.
std::int32_t ReadInteger(std::string_view s);
// The same reading of any size (the magnitude held at 2^62), so a number past 32 bits is
// seen rather than read as 0; nullopt when the text does not read as a number.
std::optional<std::int64_t> ReadWideInteger(std::string_view s);

}  // namespace engine
