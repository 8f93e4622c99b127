/*
 * Cuts, trims and searches 8-bit text and reads integers out of it, with no state kept between
 * calls. The text helpers take views and return fresh strings that pass through one length cap, so
 * a result never points into its input. Number reading is layered: a caller settles sign and base,
 * one digit loop builds an unsigned magnitude against a limit, and the sign goes on last. The
 * strict table form reports a bad number as nullopt, while the inquiry form turns it into 0.
 */
#include "engine/text.h"

#include <limits>

namespace engine {

std::string Cut(std::string_view s) {
  return std::string(s.substr(0, kMaxText));
}

std::string StripText(std::string_view s) {
  // Exactly enough room: StripInto stops at kMaxText bytes and writes no terminator, so the
  // returned length must be used.
  char buf[kMaxText];
  return std::string(buf, StripInto(s, buf));
}

// An empty delimiter never occurs, as a substring search for nothing finds nothing.
static std::size_t FindDelimiter(std::string_view s, std::string_view d) {
  // find would report an empty d at position 0, making TextBefore empty and TextAfter the whole of
  // s.
  if (d.empty()) return std::string_view::npos;
  return s.find(d);
}

std::string TextBefore(std::string_view s, std::string_view d) {
  std::size_t at = FindDelimiter(s, d);
  return Cut(at == std::string_view::npos ? s : s.substr(0, at));
}

std::string TextAfter(std::string_view s, std::string_view d) {
  std::size_t at = FindDelimiter(s, d);
  if (at == std::string_view::npos) return {};
  return Cut(s.substr(at + d.size()));
}

std::string TrimText(std::string_view s) {
  // Blanks and controls go; bytes from 0x80 are Latin-1 letters and signs, and stay.
  auto trimmed = [](unsigned char c) { return c < 0x80 && !IsPrintable(c); };
  std::size_t b = 0, e = s.size();
  while (b < e && trimmed(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && trimmed(static_cast<unsigned char>(s[e - 1]))) --e;
  // Cut comes after trimming, so leading blanks don't use up the 255 bytes.
  return Cut(s.substr(b, e - b));
}

int LastPos(char needle, std::string_view text) {
  std::string_view t = text.substr(0, kMaxText);
  std::size_t at = t.rfind(needle);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string TextBetween(std::string_view text, char left, char right) {
  std::string before = TextBefore(text, std::string_view(&right, 1));
  // Searching only the part before the first right delimiter finds the innermost left one:
  // "a(b(c)d" gives before "a(b(c", p 4 and a 5, hence "c".
  int p = LastPos(left, before);
  std::size_t a = text.find(right);
  if (p <= 0 || a == std::string_view::npos) return {};
  std::size_t from = static_cast<std::size_t>(p);  // just after the left delimiter
  if (from > a) return {};
  return Cut(text.substr(from, a - from));
}

std::string AsciiUpper(std::string_view s) {
  std::string out = Cut(s);
  // A char argument selects the single-character overload, so this does not recurse.
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string AsciiLower(std::string_view s) {
  std::string out = Cut(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits of the given base making up all of s, as a magnitude; nullopt when s is empty,
// holds another character, or exceeds limit (unless saturate: then held at limit).
static std::optional<std::uint64_t> ReadMagnitude(std::string_view s, int base, std::uint64_t limit,
                                                  bool saturate = false) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    // Letters count as 10 to 15 whatever the base; the next test rejects them in decimal.
    int d = HexDigit(c);
    if (d < 0 || d >= base) return std::nullopt;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (v > limit) {
      if (!saturate) return std::nullopt;
      v = limit;
    }
  }
  return v;
}

static std::int32_t Signed(std::uint64_t magnitude, bool negative) {
  // Widened before negating, so magnitude 2147483648 can become -2147483648.
  std::int64_t v = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -v : v);
}

std::optional<std::int32_t> ParseTableValue(std::string_view s) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Short plain numbers, as nearly every table holds, without the general reading.
  if (!s.empty() && s.size() <= 9) {
    // Nine digits reach at most 999,999,999, so v cannot overflow. On any other character v is
    // dropped and the general reading starts afresh.
    std::int32_t v = 0;
    bool digits = true;
    for (char c : s) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      v = v * 10 + (c - '0');
    }
    if (digits) return v;
  }
  if (!s.empty() && s[0] == '$') {
    // Hex is a magnitude, not a bit pattern: "$7FFFFFFF" is the largest accepted and "$80000000"
    // gives nullopt. A sign before "$" fails in the decimal reading below.
    auto m = ReadMagnitude(s.substr(1), 16, kMax);
    if (!m) return std::nullopt;
    return static_cast<std::int32_t>(*m);
  }
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // The negative range reaches one further than the positive.
  auto m = ReadMagnitude(s, 10, negative ? kMax + 1 : kMax);
  if (!m) return std::nullopt;
  return Signed(*m, negative);
}

// The lenient form's prefix: leading blanks, a sign, "$" or "0x"; what is left are the
// digits.
static std::string_view LenientDigits(std::string_view s, bool& negative, int& base) {
  while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
  negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // " -0x1F" leaves "1F" with negative set and base 16; a bare "0x" leaves nothing, which
  // ReadMagnitude refuses.
  base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  return s;
}

std::int32_t ReadInteger(std::string_view s) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
  bool negative = false;
  int base = 10;
  const std::string_view digits = LenientDigits(s, negative, base);
  auto m = ReadMagnitude(digits, base, negative ? kMax + 1 : kMax);
  // A real zero and unreadable text look the same to the caller here.
  return m ? Signed(*m, negative) : 0;
}

std::optional<std::int64_t> ReadWideInteger(std::string_view s) {
  constexpr std::uint64_t kCap = std::uint64_t{1} << 62;
  bool negative = false;
  int base = 10;
  const std::string_view digits = LenientDigits(s, negative, base);
  const auto m = ReadMagnitude(digits, base, kCap, true);
  if (!m) return std::nullopt;
  const auto magnitude = static_cast<std::int64_t>(*m);
  return negative ? -magnitude : magnitude;
}

}  // namespace engine
