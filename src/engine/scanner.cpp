#include "engine/scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/errors.h"
#include "engine/text.h"

namespace engine {

namespace {

// What a position that needs the full search covers in the scan over byte classes.
constexpr std::uint64_t kTrapCover = 0xFFFF;

}  // namespace

// The winner at a position is the longest key that matches there (keys are ordered
// longest first) and, among keys of that spelling, the earliest. So it is decided by the
// spellings of the keys (folded when the table ignores case) that the text continues
// with. Spellings of three bytes or more are kept sorted under their first two bytes and
// searched there; in front of that, one of two dense lookups settles most positions:
// - when the keys use few distinct bytes, a table over the classes of the next three
//   bytes (a class per byte found in keys, one for all others, one past the end), so a
//   position costs one lookup;
// - else a table over the next two raw bytes (both cases filled when folding), with a
//   block over the third byte where longer spellings begin; the blocks are capped.
// Both stay small however many and however long the keys are.
class Scanner {
 public:
  enum Kind : std::uint8_t { kFinal = 0, kLevel3 = 1, kSlow = 2 };
  struct Cell {
    std::uint16_t value;  // low 16 bits of the winner's value; kLevel3: the block
    std::uint8_t length;  // bytes the winner consumes, 1 when nothing matches; 0 in block 0
    std::uint8_t kind;    // kSlow: search in full (longer spellings, or an invalid value)
  };
  struct Level2 {
    std::uint32_t term = 0;        // the two-byte spelling, 0 when there is none
    std::uint32_t lo = 0, hi = 0;  // spellings of three bytes or more with this start
  };
  struct Terminal {
    std::int32_t value;
    std::uint32_t keyIndex;
    bool valid;
  };

  std::array<unsigned char, 256> fold{};
  std::array<std::uint32_t, 256> rootTerm{};  // raw byte -> one-byte spelling, 0 none
  std::vector<Level2> level2;                 // [0]: no entry
  // Folded spellings of three bytes or more, sorted, side by side in deepText.
  std::string deepText;
  std::vector<std::uint32_t> deepOffset;
  std::vector<std::uint8_t> deepLength;  // less one: a key has at most 255 bytes
  std::vector<std::uint32_t> deepTerm;
  std::vector<Terminal> terms;  // [0]: nothing matches

  // The scan over byte classes. A triple word holds the value in its low half and the
  // length less one in its high half, or kTrapCover there (value 0) where the full
  // search is needed.
  static constexpr std::uint32_t kMaxClassBits = 6;
  std::array<std::uint8_t, 256> byteClass{};
  std::uint32_t classBits = 0;
  std::vector<std::uint32_t> triple;         // empty: the walk over raw bytes is used
  std::vector<std::uint32_t> level2ByClass;  // (class << classBits | class) -> level2

  // The walk over raw bytes. A block holds the third byte's 256 results and, last, the
  // result when the text ends after two bytes; block 0 defers to its pair cell.
  static constexpr std::size_t kBlock = 257;
  static constexpr std::size_t kMaxBlocks = 1024;
  std::array<Cell, 256> single{};  // a position on the last byte of a text
  std::vector<Cell> pair;          // (raw byte << 8) | next raw byte
  std::vector<Cell> level3;        // blocks of kBlock cells
  std::vector<std::uint32_t> blockLevel2;

  Cell MakeCell(std::uint32_t term, std::uint8_t length) const {
    if (term == 0) return {0, 1, kFinal};
    const Terminal& t = terms[term];
    return {static_cast<std::uint16_t>(t.value), length, t.valid ? kFinal : kSlow};
  }

  // The level2 entry of a pair cell that is kLevel3 or kSlow.
  std::uint32_t Level2Of(const Cell& cell) const {
    if (cell.kind == kLevel3) return blockLevel2[cell.value];
    return static_cast<std::uint32_t>(cell.value) | static_cast<std::uint32_t>(cell.length) << 16;
  }

  // The full search at t (n bytes left), given the level2 entry of its first two bytes:
  // the winner's terminal (0 none) and its length.
  void Resolve(const unsigned char* t, std::size_t n, std::uint32_t l2index, std::uint32_t& best,
               std::size_t& bestLen) const {
    best = rootTerm[t[0]];
    bestLen = 1;
    if (n < 2 || l2index == 0) return;
    const Level2& l2 = level2[l2index];
    if (l2.term != 0) {
      best = l2.term;
      bestLen = 2;
    }
    if (l2.lo < l2.hi && n > 2) SearchDeep(t, n, l2.lo, l2.hi, best, bestLen);
  }

  // Extends best/bestLen with the longest spelling in [lo, hi) that t (n > 2 bytes)
  // begins with; every spelling there shares t's first two bytes.
  void SearchDeep(const unsigned char* t, std::size_t n, std::uint32_t lo, std::uint32_t hi,
                  std::uint32_t& best, std::size_t& bestLen) const {
    std::size_t d = 2;
    const char* text = deepText.data();
    auto at = [&](std::uint32_t i) { return static_cast<unsigned char>(text[deepOffset[i] + d]); };
    while (lo < hi && d < n) {
      const unsigned char c = fold[t[d]];
      // The range shares the first d bytes and is longer than d: ordered by byte d.
      std::uint32_t a = lo, b = hi;
      while (a < b) {
        std::uint32_t mid = a + (b - a) / 2;
        if (at(mid) < c)
          a = mid + 1;
        else
          b = mid;
      }
      if (a == hi || at(a) != c) return;
      std::uint32_t e = a, f = hi;
      while (e < f) {
        std::uint32_t mid = e + (f - e) / 2;
        if (at(mid) <= c)
          e = mid + 1;
        else
          f = mid;
      }
      lo = a;
      hi = e;
      ++d;
      if (deepLength[lo] + 1u == d) {
        best = deepTerm[lo];
        bestLen = d;
        ++lo;
      }
    }
  }

  // The full search as a value (throwing for an invalid one) and its length << 32, kept
  // out of line so the scans keep their state in registers.
  [[gnu::noinline]] std::uint64_t SlowValue(const unsigned char* t, std::size_t n,
                                            std::uint32_t l2index,
                                            const std::vector<std::string>& values) const {
    std::uint32_t best;
    std::size_t length;
    Resolve(t, n, l2index, best, length);
    std::uint64_t value = 0;
    if (best != 0) {
      const Terminal& term = terms[best];
      if (!term.valid) throw EngineError(InvalidIntegerMessage(values[term.keyIndex]));
      value = static_cast<std::uint16_t>(term.value);
    }
    return value | static_cast<std::uint64_t>(length) << 32;
  }

  static std::shared_ptr<const Scanner> Build(const std::vector<std::string>& keys,
                                              const std::vector<std::string>& values,
                                              bool caseSensitive);
  bool BuildClasses(const std::vector<std::string>& keys,
                    const std::array<std::uint32_t, 256>& term1,
                    const std::vector<std::uint32_t>& level2Of);
  void BuildPairs(const std::array<std::uint32_t, 256>& term1,
                  const std::vector<std::uint32_t>& level2Of);
  // The cells of a two-byte start with longer spellings, by folded third byte.
  void CellsByThird(const Level2& l2, const Cell& upToTwo, std::array<Cell, 256>& out) const {
    out.fill(upToTwo);
    for (std::uint32_t d = l2.lo; d < l2.hi; ++d) {
      const auto c = static_cast<unsigned char>(deepText[deepOffset[d] + 2]);
      if (deepLength[d] + 1u == 3)
        out[c] = MakeCell(deepTerm[d], 3);
      else
        out[c].kind = kSlow;  // a longer spelling goes on
    }
  }

  std::int16_t Evaluate(std::string_view text, const std::vector<std::string>& values) const {
    if (!triple.empty()) return EvaluateByClasses(text, values);
    return WalkFrom(text, 0, 0, values);
  }
  std::int16_t EvaluateByClasses(std::string_view text,
                                 const std::vector<std::string>& values) const;
  std::int16_t WalkFrom(std::string_view text, std::size_t start, std::uint32_t sum,
                        const std::vector<std::string>& values) const;
};

std::shared_ptr<const Scanner> Scanner::Build(const std::vector<std::string>& keys,
                                              const std::vector<std::string>& values,
                                              bool caseSensitive) {
  auto m = std::make_shared<Scanner>();
  for (std::size_t b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    m->fold[b] = caseSensitive ? c : AsciiUpper(c);
  }
  const auto& fold = m->fold;
  auto f = [&](const std::string& k, std::size_t i) {
    return static_cast<std::uint32_t>(fold[static_cast<unsigned char>(k[i])]);
  };
  m->terms.push_back({0, 0, true});
  m->terms.reserve(keys.size() + 1);
  auto addTerm = [&](std::size_t i, std::optional<std::int32_t> v) {
    m->terms.push_back({v.value_or(0), static_cast<std::uint32_t>(i), v.has_value()});
    return static_cast<std::uint32_t>(m->terms.size() - 1);
  };
  auto newTerm = [&](std::size_t i) { return addTerm(i, ParseTableValue(values[i])); };

  // Scratch over the 65536 two-byte starts, kept between builds to spare the allocation
  // and zeroed again after use: first the two-byte spellings and the counts of longer
  // ones, then the level2 entry of each folded start. Only the starts in use are
  // visited, so a small table costs little.
  static thread_local std::vector<std::uint32_t> level2Scratch, groupScratch;
  static thread_local bool scratchClean = false;
  // Plain references, so the loops below do not go through the thread-local access.
  std::vector<std::uint32_t>& level2Of = level2Scratch;
  std::vector<std::uint32_t>& groupEnd = groupScratch;
  if (!scratchClean) {  // first use, or a build that failed half way
    level2Of.assign(65536, 0);
    groupEnd.assign(65536, 0);
  }
  scratchClean = false;
  std::vector<std::uint32_t> starts;  // the two-byte starts in use

  // Keys come in order, so the first key of each spelling claims it.
  std::array<std::uint32_t, 256> term1{};
  std::vector<std::uint32_t> deepKeys;
  deepKeys.reserve(keys.size());
  std::size_t deepBytes = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& k = keys[i];
    if (k.empty()) continue;
    if (k.size() == 1) {
      if (term1[f(k, 0)] == 0) term1[f(k, 0)] = newTerm(i);
      continue;
    }
    const std::uint32_t start = f(k, 0) << 8 | f(k, 1);
    if (level2Of[start] == 0 && groupEnd[start] == 0) starts.push_back(start);
    if (k.size() == 2) {
      if (level2Of[start] == 0) level2Of[start] = newTerm(i);
    } else {
      deepKeys.push_back(static_cast<std::uint32_t>(i));
      deepBytes += k.size();
      ++groupEnd[start];
    }
  }
  std::sort(starts.begin(), starts.end());
  // Group the longer spellings by their first two bytes, keeping key order in a group.
  std::vector<std::uint32_t> groupStart(starts.size());
  std::uint32_t running = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    groupStart[i] = running;
    running += groupEnd[starts[i]];
    groupEnd[starts[i]] = groupStart[i];
  }
  // The longer keys folded side by side, with their values read, in key order (the
  // grouped passes below then touch only these arrays).
  std::string foldedText(deepBytes, '\0');
  std::vector<std::uint32_t> foldedOffset(deepKeys.size());
  std::vector<std::uint8_t> foldedLength(deepKeys.size());
  std::vector<std::optional<std::int32_t>> deepValue(deepKeys.size());
  std::vector<std::uint64_t> head(deepKeys.size());  // first 8 bytes, big-endian, for sorting
  std::size_t filled = 0;
  for (std::size_t j = 0; j < deepKeys.size(); ++j) {
    const std::string& k = keys[deepKeys[j]];
    foldedOffset[j] = static_cast<std::uint32_t>(filled);
    foldedLength[j] = static_cast<std::uint8_t>(k.size());
    char* out = foldedText.data() + filled;
    filled += k.size();
    std::uint64_t h = 0;
    for (std::size_t b = 0; b < k.size(); ++b) {
      const unsigned char c = fold[static_cast<unsigned char>(k[b])];
      out[b] = static_cast<char>(c);
      if (b < 8) h |= static_cast<std::uint64_t>(c) << (56 - 8 * b);
    }
    head[j] = h;
    deepValue[j] = ParseTableValue(values[deepKeys[j]]);
  }
  std::vector<std::uint32_t> grouped(deepKeys.size());
  for (std::uint32_t j = 0; j < deepKeys.size(); ++j) {
    const std::string& k = keys[deepKeys[j]];
    grouped[groupEnd[f(k, 0) << 8 | f(k, 1)]++] = j;
  }
  auto spelling = [&](std::uint32_t j) {
    return std::string_view(foldedText.data() + foldedOffset[j], foldedLength[j]);
  };

  m->level2.reserve(starts.size() + 1);
  m->level2.emplace_back();
  m->deepText.reserve(foldedText.size());
  m->deepOffset.reserve(deepKeys.size());
  m->deepLength.reserve(deepKeys.size());
  m->deepTerm.reserve(deepKeys.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::uint32_t start = starts[i];
    const std::uint32_t lo = groupStart[i], hi = groupEnd[start];
    Level2 l2;
    l2.term = level2Of[start];
    l2.lo = static_cast<std::uint32_t>(m->deepTerm.size());
    // Sorted by spelling, the first key first among equals (j follows key order); each
    // spelling kept once.
    std::sort(grouped.begin() + lo, grouped.begin() + hi, [&](std::uint32_t x, std::uint32_t y) {
      // Zero padding sorts a spelling before those it begins, as the byte order does.
      if (head[x] != head[y]) return head[x] < head[y];
      if (foldedLength[x] > 8 && foldedLength[y] > 8) {
        const int c = spelling(x).substr(8).compare(spelling(y).substr(8));
        if (c != 0) return c < 0;
      } else if (foldedLength[x] != foldedLength[y]) {
        return foldedLength[x] < foldedLength[y];
      }
      return x < y;
    });
    for (std::uint32_t g = lo; g < hi; ++g) {
      const std::string_view sp = spelling(grouped[g]);
      if (g > lo && sp == spelling(grouped[g - 1])) continue;
      m->deepOffset.push_back(static_cast<std::uint32_t>(m->deepText.size()));
      m->deepLength.push_back(static_cast<std::uint8_t>(sp.size() - 1));
      m->deepText.append(sp);
      m->deepTerm.push_back(addTerm(deepKeys[grouped[g]], deepValue[grouped[g]]));
    }
    l2.hi = static_cast<std::uint32_t>(m->deepTerm.size());
    level2Of[start] = static_cast<std::uint32_t>(m->level2.size());
    m->level2.push_back(l2);
  }
  for (std::size_t raw = 0; raw < 256; ++raw) m->rootTerm[raw] = term1[fold[raw]];
  if (!m->BuildClasses(keys, term1, level2Of)) m->BuildPairs(term1, level2Of);
  for (std::uint32_t start : starts) level2Of[start] = groupEnd[start] = 0;
  scratchClean = true;
  return m;
}

bool Scanner::BuildClasses(const std::vector<std::string>& keys,
                           const std::array<std::uint32_t, 256>& term1,
                           const std::vector<std::uint32_t>& level2Of) {
  // One class per folded byte found in some key; every other byte shares class 0.
  std::array<std::uint8_t, 256> classOf{};
  for (const std::string& k : keys)
    for (char c : k) classOf[fold[static_cast<unsigned char>(c)]] = 1;
  std::array<unsigned, 256> rep{};  // the folded byte of each class
  std::uint32_t classes = 1;
  for (std::size_t b = 0; b < 256; ++b) {
    if (!classOf[b]) continue;
    classOf[b] = static_cast<std::uint8_t>(classes);
    rep[classes++] = static_cast<unsigned>(b);
  }
  std::size_t outsider = 256;  // a byte in no key, 256 when every byte is in one
  for (std::size_t b = 0; b < 256 && outsider == 256; ++b)
    if (!classOf[fold[b]]) outsider = b;
  std::uint32_t bits = 1;
  while ((1u << bits) < classes + 1) ++bits;
  if (outsider == 256 || bits > kMaxClassBits) return false;
  const std::uint32_t s = 1u << bits, end = s - 1;  // classes past `classes` never occur
  rep[0] = fold[outsider];
  for (std::size_t b = 0; b < 256; ++b) byteClass[b] = classOf[fold[b]];
  classBits = bits;

  auto word = [](const Cell& c) {
    return c.kind == kSlow ? static_cast<std::uint32_t>(kTrapCover << 16)
                           : c.value | static_cast<std::uint32_t>(c.length - 1) << 16;
  };
  level2ByClass.assign(static_cast<std::size_t>(s) * s, 0);
  triple.assign(static_cast<std::size_t>(s) * s * s, 0);  // nothing matches, one byte on
  for (std::uint32_t a = 1; a < classes; ++a) {
    const Cell lone = MakeCell(term1[rep[a]], 1);
    for (std::uint32_t b = 0; b < s; ++b) {
      std::uint32_t* out = triple.data() + (static_cast<std::size_t>(a) * s + b) * s;
      if (b == end) {
        std::fill(out, out + s, word(lone));
        continue;
      }
      if (b >= classes) continue;
      const std::uint32_t l2index = level2Of[rep[a] << 8 | rep[b]];
      level2ByClass[a << bits | b] = l2index;
      if (l2index == 0) {
        std::fill(out, out + s, word(lone));
        continue;
      }
      const Level2& l2 = level2[l2index];
      const Cell upToTwo = l2.term != 0 ? MakeCell(l2.term, 2) : lone;
      if (l2.lo == l2.hi) {
        std::fill(out, out + s, word(upToTwo));
        continue;
      }
      // By the class of the third byte; in sorted order a three-byte spelling comes
      // before the longer ones it begins.
      std::fill(out, out + s, word(upToTwo));
      for (std::uint32_t d = l2.lo; d < l2.hi; ++d) {
        const std::uint32_t c = classOf[static_cast<unsigned char>(deepText[deepOffset[d] + 2])];
        out[c] = deepLength[d] + 1u == 3 ? word(MakeCell(deepTerm[d], 3))
                                         : static_cast<std::uint32_t>(kTrapCover << 16);
      }
    }
  }
  return true;
}

void Scanner::BuildPairs(const std::array<std::uint32_t, 256>& term1,
                         const std::vector<std::uint32_t>& level2Of) {
  level3.assign(kBlock, Cell{0, 0, kFinal});
  blockLevel2.push_back(0);
  pair.resize(65536);
  std::array<Cell, 256> byThird;
  for (std::uint32_t bucket = 0; bucket < 65536; ++bucket) {
    const std::uint32_t a = bucket >> 8;
    // Only folded starts are worked out here; the others are copied from them below.
    if (fold[a] != a || fold[bucket & 0xFF] != (bucket & 0xFF)) continue;
    Cell& cell = pair[bucket];
    const Cell lone = MakeCell(term1[a], 1);
    const std::uint32_t l2index = level2Of[bucket];
    if (l2index == 0) {
      cell = lone;
      if (cell.kind == kSlow) cell = {0, 0, kSlow};  // level2 entry 0
      continue;
    }
    const Level2& l2 = level2[l2index];
    const Cell upToTwo = l2.term != 0 ? MakeCell(l2.term, 2) : lone;
    const std::size_t blocks = blockLevel2.size();
    if (l2.lo < l2.hi && blocks < kMaxBlocks) {
      CellsByThird(l2, upToTwo, byThird);
      level3.resize((blocks + 1) * kBlock);
      Cell* block = level3.data() + blocks * kBlock;
      for (std::size_t raw = 0; raw < 256; ++raw) block[raw] = byThird[fold[raw]];
      block[256] = upToTwo;
      blockLevel2.push_back(l2index);
      cell = {static_cast<std::uint16_t>(blocks), 1, kLevel3};
    } else if (l2.lo < l2.hi || upToTwo.kind == kSlow) {
      cell = {static_cast<std::uint16_t>(l2index & 0xFFFF),
              static_cast<std::uint8_t>(l2index >> 16), kSlow};
    } else {
      cell = upToTwo;
    }
  }
  for (std::uint32_t bucket = 0; bucket < 65536; ++bucket) {
    const std::uint32_t source = fold[bucket >> 8] << 8 | fold[bucket & 0xFF];
    if (source != bucket) pair[bucket] = pair[source];
  }
  for (std::size_t raw = 0; raw < 256; ++raw) single[raw] = MakeCell(rootTerm[raw], 1);
}

std::int16_t Scanner::WalkFrom(std::string_view text, std::size_t start, std::uint32_t sum,
                               const std::vector<std::string>& values) const {
  const Scanner& m = *this;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size() < kMaxText ? text.size() : kMaxText;
  auto take = [&](std::uint32_t best) -> std::uint32_t {
    if (best == 0) return 0;
    const Scanner::Terminal& term = m.terms[best];
    if (!term.valid) throw EngineError(InvalidIntegerMessage(values[term.keyIndex]));
    return static_cast<std::uint16_t>(term.value);
  };

  // Each position's winner is found on its own; only the step from one winner to the
  // position after it carries from byte to byte, as a compare and a select, so the loop
  // runs without waiting on its lookups and without mispredicted branches.
  // sum: its low 16 bits are the result
  std::size_t next = start;
  for (std::size_t q = start; q + 2 < n; ++q) {
    // Masks rather than conditions: the compiler would turn those into branches.
    const Cell cell = m.pair[t[q] << 8 | t[q + 1]];
    const std::uint32_t inBlock = cell.kind == Scanner::kLevel3;
    const std::size_t block = cell.value * inBlock;
    const Cell third = m.level3[block * Scanner::kBlock + t[q + 2]];
    const std::uint32_t useThird = 0u - static_cast<std::uint32_t>(third.length != 0);
    std::uint32_t value = (third.value & useThird) | (cell.value & ~useThird);
    std::size_t length = (third.length & useThird) | (cell.length & ~useThird);
    const std::uint32_t hit = q == next;
    const std::uint32_t slow = (cell.kind == Scanner::kSlow) | (third.kind == Scanner::kSlow);
    if (hit & slow) [[unlikely]] {
      std::uint32_t best;
      m.Resolve(t + q, n - q, m.Level2Of(cell), best, length);
      value = take(best);
    }
    const std::size_t hitMask = 0 - static_cast<std::size_t>(hit);
    sum += value & static_cast<std::uint32_t>(hitMask);
    next = ((q + length) & hitMask) | (next & ~hitMask);
  }
  // The last two positions, where the text ends within three bytes.
  while (next < n) {
    const std::size_t q = next;
    std::uint32_t l2index = 0;
    Cell r = m.single[t[q]];
    if (q + 1 < n) {
      const Cell cell = m.pair[t[q] << 8 | t[q + 1]];
      l2index = m.Level2Of(cell);
      r = cell.kind == Scanner::kLevel3 ? m.level3[cell.value * Scanner::kBlock + 256] : cell;
    }
    std::uint32_t value = r.value;
    std::size_t length = r.length;
    if (r.kind == Scanner::kSlow) {
      std::uint32_t best;
      m.Resolve(t + q, n - q, l2index, best, length);
      value = take(best);
    }
    sum += value;
    next = q + length;
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(sum));
}

namespace {

// One step of the walk: where no earlier winner covers this position (covered == 0),
// take its value and cover the rest of its length; else count down. As a subtraction and
// two conditional moves, so no branch can be mispredicted on it.
inline void Step(std::uint64_t& covered, std::uint64_t& add, std::uint64_t rest) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // The borrow of covered - 1 tells that covered was 0.
  const std::uint64_t zero = 0;
  asm("sub $1, %[cov]\n\t"
      "cmovc %[rest], %[cov]\n\t"
      "cmovnc %[zero], %[add]"
      : [cov] "+r"(covered), [add] "+r"(add)
      : [rest] "r"(rest), [zero] "r"(zero)
      : "cc");
#else
  const std::uint64_t mask = 0 - static_cast<std::uint64_t>(covered == 0);
  add &= mask;
  covered = covered - 1 + ((rest + 1) & mask);
#endif
}

// The scan over byte classes from start, adding to sum, with the class width fixed so
// the shifts are constants. Returns where a winner needs the full search, or n. Such a
// position covers more than any text holds, so the scan stops there at once: a branch
// that is taken once per trap, so it costs nothing where there are none, and texts full
// of long spellings do not scan their rest again after every trap.
template <unsigned Bits>
std::size_t ScanClasses(const unsigned char* t, const std::uint8_t* byteClass, std::size_t start,
                        std::size_t n, const std::uint32_t* triple, std::uint64_t& sum) {
  constexpr std::uint32_t kEnd = (1u << Bits) - 1, kMask = (1u << 3 * Bits) - 1;
  std::uint64_t covered = 0;
  auto step = [&](std::uint32_t index) {
    const std::uint32_t word = triple[index];
    std::uint64_t add = word & 0xFFFF;
    Step(covered, add, word >> 16);
    sum += add;
  };
  // The classes of the bytes at q, q + 1 and q + 2, rolled along.
  std::uint32_t index = static_cast<std::uint32_t>(byteClass[t[start]]) << Bits |
                        (start + 1 < n ? byteClass[t[start + 1]] : kEnd);
  std::size_t q = start;
  for (; q + 2 < n; ++q) {
    step(index = (index << Bits | byteClass[t[q + 2]]) & kMask);
    if (covered > kMaxText) [[unlikely]]
      return q;
  }
  for (; q < n; ++q) {
    step(index = (index << Bits | kEnd) & kMask);
    if (covered > kMaxText) [[unlikely]]
      return q;
  }
  return n;
}

}  // namespace

std::int16_t Scanner::EvaluateByClasses(std::string_view text,
                                        const std::vector<std::string>& values) const {
  const Scanner& m = *this;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size() < kMaxText ? text.size() : kMaxText;
  if (n == 0) return 0;
  const std::uint32_t bits = m.classBits;
  const std::uint8_t* classes = m.byteClass.data();
  auto level2At = [&](std::size_t q) {
    const std::uint32_t next = q + 1 < n ? classes[t[q + 1]] : (1u << bits) - 1;
    return m.level2ByClass[classes[t[q]] << bits | next];
  };

  const std::uint32_t* words = m.triple.data();
  std::uint64_t sum = 0;
  std::size_t q = 0;
  while (q < n) {
    switch (bits) {
      case 1:
        q = ScanClasses<1>(t, classes, q, n, words, sum);
        break;
      case 2:
        q = ScanClasses<2>(t, classes, q, n, words, sum);
        break;
      case 3:
        q = ScanClasses<3>(t, classes, q, n, words, sum);
        break;
      case 4:
        q = ScanClasses<4>(t, classes, q, n, words, sum);
        break;
      case 5:
        q = ScanClasses<5>(t, classes, q, n, words, sum);
        break;
      default:
        q = ScanClasses<6>(t, classes, q, n, words, sum);
        break;
    }
    if (q == n) break;
    const std::uint64_t found = m.SlowValue(t + q, n - q, level2At(q), values);
    sum += static_cast<std::uint32_t>(found);
    q += static_cast<std::size_t>(found >> 32);
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(sum));
}

std::shared_ptr<const Scanner> BuildScanner(const std::vector<std::string>& keys,
                                            const std::vector<std::string>& values,
                                            bool caseSensitive) {
  return Scanner::Build(keys, values, caseSensitive);
}

std::int16_t ScanText(const Scanner& scanner, std::string_view text,
                      const std::vector<std::string>& values) {
  return scanner.Evaluate(text, values);
}

}  // namespace engine
