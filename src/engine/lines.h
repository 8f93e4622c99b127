// The one place that knows what a line break is: CR LF, a lone CR or a lone LF. Each
// reader keeps its own rules on top (where a Ctrl-Z ends the text, how long a line may be,
// whether a last line end is kept), so they all agree on where lines end.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

inline constexpr char kCtrlZ = '\x1A';

struct Line {
  std::string_view text;  // without its line end
  std::string_view end;   // "\r\n", "\r", "\n", or empty for a last line without one
  std::size_t Length() const { return text.size() + end.size(); }
};

// The first CR or LF in [p, end), or end: sixteen bytes a step where the machine can.
inline const char* FindLineBreak(const char* p, const char* const end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// The line that starts at `from` (from <= bytes.size()). Inline: a table load runs it once
// per line.
inline Line LineAt(std::string_view bytes, std::size_t from) {
  const char* const data = bytes.data();
  const std::size_t n = bytes.size();
  const std::size_t end = static_cast<std::size_t>(FindLineBreak(data + from, data + n) - data);
  std::size_t endLength = 0;
  if (end < n) endLength = (data[end] == '\r' && end + 1 < n && data[end + 1] == '\n') ? 2 : 1;
  return Line{std::string_view(data + from, end - from), std::string_view(data + end, endLength)};
}

// Calls fn(Line) for each line of bytes, in order, while fn returns true (a fn returning
// void sees every line). A line end at the very end opens no further line.
template <class Fn>
void ForEachLineBreak(std::string_view bytes, Fn&& fn) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Line line = LineAt(bytes, pos);
    pos += line.Length();
    if constexpr (std::is_void_v<decltype(fn(line))>) {
      fn(line);
    } else if (!fn(line)) {
      return;
    }
  }
}

// Every line of bytes with its line end, as ForEachLineBreak sees them: for readers that
// write the text back with each line's own end.
std::vector<Line> LinesOf(std::string_view bytes);

// The text up to its first Ctrl-Z, the end-of-text mark of old editors.
inline std::string_view TextBeforeCtrlZ(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kCtrlZ));
}

// True when a Ctrl-Z ends the text before its last byte, so a reader stopping there
// leaves something unread. A single Ctrl-Z as the last byte is only the old end mark.
inline bool CtrlZCutsText(std::string_view bytes) {
  const std::size_t at = bytes.find(kCtrlZ);
  return at != std::string_view::npos && at + 1 < bytes.size();
}

}  // namespace engine
