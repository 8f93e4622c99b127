#include "engine/utf8.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/word_entry.h"

namespace engine {

namespace {

inline bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the well-formed character of two bytes or more that starts at p[i] (a byte
// of 0x80 or more), or 0 when none does.
inline std::size_t CharacterLength(const unsigned char* p, std::size_t i, std::size_t n) {
  const unsigned char c = p[i];
  std::size_t extra;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (n - i <= extra) return 0;
  if (p[i + 1] < lo || p[i + 1] > hi) return 0;
  for (std::size_t k = 2; k <= extra; ++k)
    if (!IsContinuation(p[i + k])) return 0;
  return extra + 1;
}

#if defined(__SSE2__)
// Bytes of p[0..16) in [lo, hi], as a bit each.
inline unsigned InRange(__m128i v, unsigned char lo, unsigned char hi) {
  const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
  const __m128i limit = _mm_set1_epi8(static_cast<char>(hi - lo));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(shifted, limit), shifted)));
}

// How far from p[0] the text is ASCII and two-byte characters only (Hebrew, Greek,
// Cyrillic), well formed, checked sixteen bytes a step; a whole character always ends there.
// Stops before the first block that holds anything else, or a break it cannot judge.
std::size_t TwoByteRun(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  unsigned carry = 0;  // the block before ended in a lead byte
  while (n - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (high == 0 && carry == 0) {
      i += 16;
      continue;
    }
    const unsigned lead = InRange(v, 0xC2, 0xDF);
    const unsigned continuation = InRange(v, 0x80, 0xBF);
    // Every high byte a lead or a continuation, each continuation right after a lead.
    if ((high & ~(lead | continuation)) != 0 || continuation != (((lead << 1) | carry) & 0xFFFF))
      break;
    carry = lead >> 15;
    i += 16;
  }
  return carry ? i - 1 : i;
}
#endif

// The length of the longest prefix of bytes that is well-formed UTF-8.
std::size_t ValidUtf8Length(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    i += TwoByteRun(p + i, n - i);
    // A block the fast check could not take is gone through a byte at a time.
    const std::size_t slowUntil = std::min(n, i + 16);
#else
    const std::size_t slowUntil = n;
#endif
    while (i < slowUntil) {
      if (p[i] < 0x80) {
        ++i;
        continue;
      }
      const std::size_t length = CharacterLength(p, i, n);
      if (length == 0) return i;
      i += length;
    }
  }
  return n;
}

bool HasHighByte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether s holds a well-formed character of two bytes or more, among any bytes.
bool HoldsUtf8Character(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (std::size_t i = 0; i < s.size(); ++i)
    if (p[i] >= 0x80 && CharacterLength(p, i, s.size()) > 0) return true;
  return false;
}

// 1 + the line ends in s, counted as SplitLines counts them.
std::size_t LineNumberAtEnd(std::string_view s) {
  if (s.empty()) return 1;
  // Without branches, so the compiler counts many bytes a step.
  std::size_t ends = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const std::size_t lf = s[i] == '\n', cr = s[i] == '\r', noLf = s[i + 1] != '\n';
    ends += lf + cr * noLf;
  }
  return 1 + ends + static_cast<std::size_t>(s.back() == '\n' || s.back() == '\r');
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  return ValidUtf8Length(bytes) == bytes.size();
}

bool IsUtf8Table(std::string_view bytes) {
  bool high = false;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      high = true;
      break;
    }
  }
  return high && IsValidUtf8(bytes);
}

bool IsUtf8Table(const std::vector<std::string>& lines) {
  // Most tables are plain ASCII: looked for a high byte first, validated only then.
  bool high = false;
  for (const std::string& line : lines)
    for (char c : line) high |= static_cast<unsigned char>(c) >= 0x80;
  return high && std::all_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return IsValidUtf8(line); });
}

TableEncoding TableEncodingOf(std::string_view bytes) {
  // What IsUtf8Table does, and where it stopped: only an 8-bit table is looked at further.
  const std::size_t high = static_cast<std::size_t>(
      std::find_if(bytes.begin(), bytes.end(),
                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
      bytes.begin());
  TableEncoding encoding;
  if (high == bytes.size()) return encoding;
  const std::size_t stray = high + ValidUtf8Length(bytes.substr(high));
  encoding.utf8 = stray == bytes.size();
  if (encoding.utf8) return encoding;
  // A high byte before the stray one is part of a character, as the bytes there are UTF-8.
  if (high < stray || HoldsUtf8Character(bytes.substr(stray + 1)))
    encoding.nonUtf8Line = LineNumberAtEnd(bytes.substr(0, stray));
  return encoding;
}

TableEncoding TableEncodingOf(const std::vector<std::string>& lines) {
  TableEncoding encoding;
  bool high = false;  // as IsUtf8Table looks
  for (const std::string& line : lines)
    for (char c : line) high |= static_cast<unsigned char>(c) >= 0x80;
  if (!high) return encoding;
  const auto stray = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return !IsValidUtf8(line); });
  encoding.utf8 = stray == lines.end();
  if (encoding.utf8) return encoding;
  if (std::any_of(lines.begin(), stray, HasHighByte) ||
      std::any_of(stray, lines.end(), HoldsUtf8Character))
    encoding.nonUtf8Line = static_cast<std::size_t>(stray - lines.begin()) + 1;
  return encoding;
}

std::size_t FirstNonUtf8Line(std::string_view bytes) {
  return TableEncodingOf(bytes).nonUtf8Line;
}

namespace {

std::string NonUtf8Message(std::string_view name, std::string_view kind, std::size_t line) {
  return std::string(name) + " is read as an 8-bit " + std::string(kind) + ": line " +
         std::to_string(line) + " is not UTF-8, so its letters beyond ASCII are read as Latin-1.";
}

}  // namespace

std::string NonUtf8TableMessage(std::string_view tableName, std::size_t line) {
  return NonUtf8Message(tableName, "table", line);
}

std::string NonUtf8PadMessage(std::string_view padName, std::size_t line) {
  return NonUtf8Message(padName, "pad", line);
}

std::string_view CutUtf8(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (!IsContinuation(at(maxBytes))) return s.substr(0, maxBytes);
  // The cut falls inside a character when a whole one starts before it and runs past it:
  // cut before its lead byte instead. Bytes that make no character (a Latin-1 "é©") are
  // cut where asked, so a line of an 8-bit file keeps its 255 bytes.
  for (std::size_t lead = maxBytes; lead > 0 && maxBytes - lead < 3;) {
    --lead;
    if (IsContinuation(at(lead))) continue;
    const unsigned char c = at(lead);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length > 0 && lead + length <= s.size() && IsValidUtf8(s.substr(lead, length)))
      return s.substr(0, lead);
    break;
  }
  return s.substr(0, maxBytes);  // not UTF-8 here: cut where asked
}

std::string TrimUtf8Text(std::string_view s) {
  auto trimmed = [](unsigned char c) { return c < 0x80 && !IsPrintable(c); };
  std::size_t b = 0, e = s.size();
  while (b < e && trimmed(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && trimmed(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(CutUtf8(s.substr(b, e - b)));
}

std::size_t StripUtf8Into(std::string_view s, char* out) {
  std::size_t len = 0;
  bool quoted = false;
  for (std::size_t k = 0; k < s.size() && len < kMaxText; ++k) {
    const char c = s[k];
    const auto u = static_cast<unsigned char>(c);
    if (quoted || IsPrintable(u) || u >= 0x80) out[len++] = c;
    if (c == '\'' && (k == 0 || s[k - 1] != '\\')) quoted = !quoted;
  }
  return len;
}

std::string_view WithoutByteOrderMark(std::string_view line) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (line.substr(0, kMark.size()) == kMark) line.remove_prefix(kMark.size());
  return line;
}

bool HoldsHebrewOrGreek(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    // U+0370-U+03FF: CD B0-BF, CE, CF; U+0590-U+05FF: D6 90-BF, D7.
    if ((lead == 0xCD && next >= 0xB0) || lead == 0xCE || lead == 0xCF ||
        (lead == 0xD6 && next >= 0x90) || lead == 0xD7)
      return true;
    if (i + 2 < text.size()) {
      const auto third = static_cast<unsigned char>(text[i + 2]);
      // U+1F00-U+1FFF: E1 BC-BF; U+FB1D-U+FB4F: EF AC 9D-BF, EF AD 80-8F.
      if ((lead == 0xE1 && next >= 0xBC && next <= 0xBF) ||
          (lead == 0xEF && next == 0xAC && third >= 0x9D) ||
          (lead == 0xEF && next == 0xAD && third <= 0x8F))
        return true;
    }
  }
  return false;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    if (c >= 0xD800 && c <= 0xDFFF) return;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string MakeTableWordEntry(std::int16_t value, std::string_view text, bool utf8Table) {
  if (!utf8Table) return MakeWordEntry(value, text);
  // Control bytes become spaces here as for 8-bit tables: no caller can store a line end.
  const std::string entry =
      FormatValueField(value) + "=" + TrimUtf8Text(ControlsToSpaces(CutUtf8(text)));
  return std::string(CutUtf8(entry));
}

}  // namespace engine
