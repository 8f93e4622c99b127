#include "engine/scanner.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>

#include "engine/errors.h"
#include "engine/text.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define NUMORIA_WIDE_SETTLE 1
#endif

namespace engine {

namespace {

// What a trap covers in the scans: more than any text holds, so the scan stops at it.
constexpr std::uint64_t kTrapCover = 0xFFFF;
constexpr std::uint32_t kTrapWord = static_cast<std::uint32_t>(kTrapCover << 16);

// A node's word in the trie: 0 when no spelling ends there, else the low 16 bits of the
// value with kValid, or kInvalid when the value is not a number.
constexpr std::uint32_t kValid = 1u << 16, kInvalid = 2u << 16;

// "a".."z" to capitals in each byte of x, as AsciiUpper does.
inline std::uint64_t UpperBytes(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const std::uint64_t low7 = x & ~kHigh;
  const std::uint64_t fromA = low7 + (0x80 - 'a') * kOnes;      // high bit: low7 >= 'a'
  const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: low7 > 'z'
  const std::uint64_t small = fromA & ~pastZ & ~x & kHigh;
  return x ^ (small >> 2);
}

std::atomic<bool> wideSettleAllowed{true};

// Whether this processor compares four 64-bit lanes at once (AVX2).
bool HasWideCompares() {
#ifdef NUMORIA_WIDE_SETTLE
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

}  // namespace

// The winner at a position is the longest key that matches there (keys are ordered
// longest first) and, among keys of that spelling, the earliest. So it is decided by the
// spellings of the keys (folded when the table ignores case) that the text continues
// with. Every position is looked up on its own in a dense table, and only the step from
// one winner to the position after it carries from byte to byte:
// - when the keys use few distinct bytes, the table is over the classes of the next three
//   bytes (a class per byte found in keys, one for all others, one past the end);
// - else over the next two raw bytes (both cases filled when folding).
// A position where a longer spelling may go on is a trap: the walk goes on from the
// trie node of the bytes read, one hashed edge per byte, so its cost follows the length
// of the spelling and not the number of keys. Spellings of three bytes or more are also
// kept sorted under their first two bytes, for the full search a winner with a value
// that is not a number takes (it throws).
class Scanner {
 public:
  struct Level2 {
    std::uint32_t term = 0;        // the two-byte spelling, 0 when there is none
    std::uint32_t lo = 0, hi = 0;  // spellings of three bytes or more with this start
  };
  struct Terminal {
    std::int32_t value;
    std::uint32_t keyIndex;
    bool valid;
  };
  // Where a trap's walk starts: the trie node of the bytes read, how many they are, and
  // the best spelling among them (a node word, 0 none).
  struct Trap {
    std::uint32_t node;
    std::uint32_t best;
    std::uint32_t bestLength;
    std::uint32_t depth;
    std::uint32_t level2;
  };
  struct Edge {
    std::uint32_t key;  // parent << 8 | folded byte; 0 empty (parents are never the root)
    std::uint32_t child;
  };
  // A trap settled without a branch: the dense word of the best spelling among the bytes
  // read, and up to four longer spellings by the (at most 8) bytes that follow those,
  // longest first; a second record in overflow holds the next four. Unused slots have a
  // length no text reaches. Every word is the trap's own (kTrapWord and its index) where
  // it is left to the walk (more or longer spellings), and best is kTrapWord where that
  // spelling's value is not a number.
  static constexpr std::size_t kInline = 4, kInlineBytes = 8;
  // Where more than one position in this many is a trap, most of them lie inside earlier
  // winners: they are settled as the step reaches them, not all ahead.
  static constexpr std::size_t kSettleShare = 2;
  // Past this many records (256 KiB) they no longer stay in the core's own cache.
  static constexpr std::size_t kNearRecords = 4096;
  struct alignas(64) Record {
    std::uint64_t tail[kInline];
    std::uint32_t word[kInline + 1];  // [kInline]: best, what no matching slot gives
    std::uint8_t length[kInline];
    std::uint8_t shift[kInline];  // 64 - 8 * length: what a compare shifts out
    std::uint32_t more;           // the record of the next four spellings, 0 none
  };

  std::array<unsigned char, 256> fold{};
  std::array<std::uint32_t, 256> rootTerm{};  // raw byte -> one-byte spelling, 0 none
  std::vector<Level2> level2;                 // [0]: no entry
  std::vector<std::uint32_t> level2Start;     // the folded two-byte start of each entry
  // Folded spellings of three bytes or more, sorted, side by side in deepText.
  std::string deepText;
  std::vector<std::uint32_t> deepOffset;
  std::vector<std::uint8_t> deepLength;  // less one: a key has at most 255 bytes
  std::vector<std::uint32_t> deepTerm;
  std::vector<Terminal> terms;  // [0]: nothing matches

  // The trie past two bytes: nodes 1.. level2.size() - 1 are the level2 entries' starts,
  // the deeper ones follow. Edges in an open-addressed table.
  std::vector<std::uint32_t> nodeWord;
  std::vector<Edge> edges;
  std::uint32_t edgeShift = 32;
  std::vector<Trap> traps;       // [0]: the full search
  std::vector<Record> records;   // one per trap
  std::vector<Record> overflow;  // [0]: unused
  // Traps are settled with 256-bit compares, every one in a pass of its own: measured
  // faster than the step settling them on every shape with traps.
  bool wide = false;
  std::uint32_t trapDepth = 0;  // the bytes a trap has read: 3 over classes, 2 over pairs

  // A dense word holds the winner's value in its low half and its length less one in the
  // high half; a trap holds kTrapCover there and its index into traps below.
  static constexpr std::uint32_t kMaxClassBits = 6, kFusedClassBits = 5;
  std::array<std::uint8_t, 256> byteClass{};
  std::uint32_t classBits = 0;
  std::vector<std::uint32_t> triple;        // empty: the scan over raw pairs is used
  std::vector<std::uint32_t> pair;          // (raw byte << 8) | next raw byte
  std::array<std::uint32_t, 256> single{};  // a position on the last byte of a text
  bool pairsInOnePass = false;              // the step settles the traps of the pairs
  // Over few classes and keys of at most four bytes, a table with traps is also kept over
  // the classes of the next four bytes, which settle every position: quad holds
  // the index of its dense word in quadWord; quadScale[k][byte] is the byte's class times
  // the class count to the power 3 - k.
  std::vector<std::uint16_t> quad;
  std::vector<std::uint32_t> quadWord;
  std::array<std::array<std::uint32_t, 256>, 3> quadScale{};

  static std::uint32_t Word(std::uint32_t nodeWord, std::uint32_t length) {
    if (nodeWord == 0) return 0;
    if (nodeWord & kInvalid) return kTrapWord;
    return (nodeWord & 0xFFFF) | (length - 1) << 16;
  }
  std::uint32_t NodeWordOf(std::uint32_t term) const {
    if (term == 0) return 0;
    const Terminal& t = terms[term];
    return t.valid ? (static_cast<std::uint32_t>(t.value) & 0xFFFF) | kValid : kInvalid;
  }
  std::uint32_t EdgeSlot(std::uint32_t key) const { return (key * 0x9E3779B1u) >> edgeShift; }
  std::uint32_t Child(std::uint32_t node, unsigned char c) const {
    const std::uint32_t key = node << 8 | c;
    const std::size_t mask = edges.size() - 1;
    for (std::size_t h = EdgeSlot(key);; h = (h + 1) & mask) {
      const Edge& e = edges[h];
      if (e.key == key) return e.child;
      if (e.key == 0) return 0;
    }
  }
  // Unused slots give best whether they match or not, so no compare has to skip them.
  static Record EmptyRecord(std::uint32_t best) {
    Record r{};
    for (std::size_t j = 0; j < kInline; ++j) {
      r.word[j] = best;
      r.length[j] = 1;
      r.shift[j] = 56;
    }
    r.word[kInline] = best;
    return r;
  }
  // The slots of r: the deep spellings given, longest first, past the depth bytes read.
  void FillRecord(Record& r, const std::uint32_t* spellings, std::uint32_t count,
                  std::uint32_t depth) const {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t d = spellings[i];
      const std::uint32_t length = deepLength[d] + 1u;
      std::uint64_t tail = 0;
      for (std::uint32_t b = depth; b < length; ++b)
        tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(deepText[deepOffset[d] + b]))
                << 8 * (b - depth);
      r.tail[i] = tail;
      r.length[i] = static_cast<std::uint8_t>(length - depth);
      r.shift[i] = static_cast<std::uint8_t>(64 - 8 * (length - depth));
      r.word[i] = Word(NodeWordOf(deepTerm[d]), length);
    }
    // Slots past the spellings repeat the longest: matching it they give its word, which
    // it gives as well.
    for (std::uint32_t i = count; i < kInline && count > 0; ++i) {
      r.tail[i] = r.tail[0];
      r.length[i] = r.length[0];
      r.shift[i] = r.shift[0];
      r.word[i] = r.word[0];
    }
  }
  // lo..hi: the deep spellings that continue the bytes read (all longer than depth).
  std::uint32_t AddTrap(std::uint32_t node, std::uint32_t best, std::uint32_t bestLength,
                        std::uint32_t depth, std::uint32_t l2index, std::uint32_t lo,
                        std::uint32_t hi) {
    if (traps.size() > 0xFFFF) return 0;  // past what a word holds: the full search
    traps.push_back({node, best, bestLength, depth, l2index});
    const std::uint32_t bestWord = Word(best, bestLength);
    Record r = EmptyRecord(bestWord);
    bool fits = hi - lo <= 2 * kInline;
    for (std::uint32_t d = lo; d < hi && fits; ++d)
      fits = deepLength[d] + 1u - depth <= kInlineBytes;
    if (!fits) {
      r = EmptyRecord(kTrapWord | static_cast<std::uint32_t>(traps.size() - 1));
    } else {
      std::uint32_t order[2 * kInline];
      std::uint32_t count = 0;
      for (std::uint32_t d = lo; d < hi; ++d) order[count++] = d;
      for (std::uint32_t i = 1; i < count; ++i)  // longest first
        for (std::uint32_t k = i; k > 0 && deepLength[order[k]] > deepLength[order[k - 1]]; --k)
          std::swap(order[k], order[k - 1]);
      FillRecord(r, order, std::min<std::uint32_t>(count, kInline), depth);
      if (count > kInline) {
        Record next = EmptyRecord(bestWord);
        FillRecord(next, order + kInline, count - std::uint32_t{kInline}, depth);
        if (overflow.empty()) overflow.push_back(EmptyRecord(kTrapWord));
        r.more = static_cast<std::uint32_t>(overflow.size());
        overflow.push_back(next);
      }
    }
    records.push_back(r);
    return static_cast<std::uint32_t>(traps.size() - 1);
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

  // The level2 entry of the first two bytes of t (n bytes left), 0 none.
  std::uint32_t Level2At(const unsigned char* t, std::size_t n) const {
    if (n < 2) return 0;
    const std::uint32_t start = static_cast<std::uint32_t>(fold[t[0]]) << 8 | fold[t[1]];
    const auto at = std::lower_bound(level2Start.begin(), level2Start.end(), start);
    if (at == level2Start.end() || *at != start) return 0;
    return static_cast<std::uint32_t>(at - level2Start.begin()) + 1;
  }

  // The full search as a value (throwing for an invalid one) and its length << 32.
  std::uint64_t SlowValue(const unsigned char* t, std::size_t n, std::uint32_t l2index,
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

  // yes ? a : b by a mask, since compilers turn the plain choice into a branch on the
  // text, mispredicted as often as not.
  static std::uint32_t Pick(bool yes, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(yes);
    return b ^ ((a ^ b) & mask);
  }

  // The dense word a record gives at t (n bytes left), kTrapWord or more where it cannot
  // settle the position. Masked: chosen by masks, with no branch on the text, for the
  // step that waits on the answer; else as the compiler likes (it may branch), which
  // measures faster where the records of many traps are read one after another.
  template <bool Masked>
  std::uint32_t RecordWord(const Record& r, const unsigned char* t, std::size_t n) const {
    auto Pick = [](bool yes, std::uint32_t a, std::uint32_t b) {
      if constexpr (Masked) return Scanner::Pick(yes, a, b);
      return yes ? a : b;
    };
    // Traps of the full search (record 0) may stand closer to the end than trapDepth.
    const std::size_t avail = n > trapDepth ? n - trapDepth : 0;
    const unsigned char* after = t + (n - avail);
    std::uint64_t tail = 0;
    std::uint32_t word = r.word[kInline];
    bool matched = false;
    if (avail >= kInlineBytes) [[likely]] {
      std::memcpy(&tail, after, kInlineBytes);
      if (fold['a'] == 'A') tail = UpperBytes(tail);
      // Shortest first, so the longest spelling that matches is the one kept; the shift
      // leaves only the slot's own bytes.
      for (std::size_t j = kInline; j-- > 0;) {
        const bool match = ((tail ^ r.tail[j]) << r.shift[j]) == 0;
        word = Pick(match, r.word[j], word);
        matched |= match;
      }
    } else {
      std::memcpy(&tail, after, avail);
      if (fold['a'] == 'A') tail = UpperBytes(tail);
      for (std::size_t j = kInline; j-- > 0;) {
        const std::uint32_t length = r.length[j];
        const bool match = (length <= avail) & (((tail ^ r.tail[j]) << r.shift[j]) == 0);
        word = Pick(match, r.word[j], word);
        matched |= match;
      }
    }
    // The shorter spellings, where none of the longer four matched (as one branch, taken
    // seldom).
    if ((r.more != 0) & !matched) [[unlikely]]
      return RecordWord<Masked>(overflow[r.more], t, n);
    return word;
  }

  // The winner at a trap (t, n bytes left), as SlowValue gives it: from its record where
  // that settles it, else by the walk. Kept out of line so the scans keep their state in
  // registers.
  [[gnu::noinline]] std::uint64_t TrapValue(const unsigned char* t, std::size_t n,
                                            std::uint32_t trap,
                                            const std::vector<std::string>& values) const {
    if (trap == 0) return SlowValue(t, n, Level2At(t, n), values);
    if (const std::uint32_t word = RecordWord<true>(records[trap], t, n); word < kTrapWord)
      return (word & 0xFFFF) | static_cast<std::uint64_t>((word >> 16) + 1) << 32;
    const Trap& at = traps[trap];
    std::uint32_t node = at.node, best = at.best;
    std::size_t bestLength = at.bestLength;
    const std::size_t mask = edges.size() - 1;
    for (std::size_t d = at.depth; d < n && node != 0; ++d) {
      const std::uint32_t key = node << 8 | fold[t[d]];
      node = 0;
      for (std::size_t h = EdgeSlot(key);; h = (h + 1) & mask) {
        const Edge& e = edges[h];
        if (e.key == key) {
          node = e.child;
          break;
        }
        if (e.key == 0) break;
      }
      if (node == 0) break;
      if (const std::uint32_t w = nodeWord[node]) {
        best = w;
        bestLength = d + 1;
      }
    }
    if (best & kInvalid) return SlowValue(t, n, at.level2, values);
    return (best & 0xFFFF) | static_cast<std::uint64_t>(bestLength) << 32;
  }

  static std::shared_ptr<const Scanner> Build(const std::vector<std::string>& keys,
                                              const std::vector<std::string>& values,
                                              bool caseSensitive);
  void BuildTrie();
  bool BuildClasses(const std::vector<std::string>& keys,
                    const std::array<std::uint32_t, 256>& term1, const std::uint32_t* level2Of);
  void BuildQuads(std::uint32_t classes);
  void BuildPairs(const std::array<std::uint32_t, 256>& term1);

  std::int16_t Evaluate(std::string_view text, const std::vector<std::string>& values) const;
  template <unsigned Bits>
  std::uint64_t ScanClasses(const unsigned char* t, std::size_t n,
                            const std::vector<std::string>& values) const;
  template <unsigned Bits>
  std::uint64_t ScanQuads(const unsigned char* t, std::size_t n,
                          const std::vector<std::string>& values) const;
  std::uint64_t ScanPairs(const unsigned char* t, std::size_t n,
                          const std::vector<std::string>& values) const;
  template <unsigned Bits>
  std::uint64_t ScanClassesDeep(const unsigned char* t, std::size_t n,
                                const std::vector<std::string>& values) const;
  std::uint64_t ScanPairsDeep(const unsigned char* t, std::size_t n,
                              const std::vector<std::string>& values) const;
  void Settle(const unsigned char* t, std::size_t n, std::uint32_t* words, const std::uint8_t* at,
              std::size_t count) const;
  std::size_t NoteTrapsIn(std::uint32_t* words, std::size_t n, std::uint8_t* at) const;
  void SettleWide(const unsigned char* t, std::size_t n, std::uint32_t* words,
                  const std::uint8_t* at, std::size_t count) const;
  static unsigned WideMatches(const Record& r, std::uint64_t bytes);
  std::uint64_t Chain(const unsigned char* t, std::size_t n, const std::uint32_t* words,
                      const std::vector<std::string>& values) const;
  std::uint64_t ChainWide(const unsigned char* t, std::size_t n, const std::uint32_t* words,
                          const std::vector<std::string>& values) const;
};

std::shared_ptr<const Scanner> Scanner::Build(const std::vector<std::string>& keys,
                                              const std::vector<std::string>& values,
                                              bool caseSensitive) {
  auto m = std::make_shared<Scanner>();
  m->wide = HasWideCompares() && wideSettleAllowed.load(std::memory_order_relaxed);
  for (std::size_t b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    m->fold[b] = caseSensitive ? c : AsciiUpper(c);
  }
  const auto& fold = m->fold;
  auto f = [&](const std::string& k, std::size_t i) {
    return static_cast<std::uint32_t>(fold[static_cast<unsigned char>(k[i])]);
  };
  m->terms.push_back({0, 0, true});
  m->traps.push_back({});
  m->records.push_back(EmptyRecord(kTrapWord));
  m->terms.reserve(keys.size() + 1);
  auto addTerm = [&](std::size_t i, std::optional<std::int32_t> v) {
    m->terms.push_back({v.value_or(0), static_cast<std::uint32_t>(i), v.has_value()});
    return static_cast<std::uint32_t>(m->terms.size() - 1);
  };
  auto newTerm = [&](std::size_t i) { return addTerm(i, ParseTableValue(values[i])); };

  // Scratch over the 65536 two-byte starts: first the two-byte spellings and the counts
  // of longer ones, then the level2 entry of each folded start. From calloc, so only the
  // pages of the starts in use are touched, and given back when the build ends.
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  const std::unique_ptr<std::uint32_t[], Free> scratch(
      static_cast<std::uint32_t*>(std::calloc(std::size_t{2} * 65536, sizeof(std::uint32_t))));
  if (!scratch) throw std::bad_alloc();
  std::uint32_t* const level2Of = scratch.get();
  std::uint32_t* const groupEnd = level2Of + 65536;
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
  m->level2Start = std::move(starts);
  for (std::size_t raw = 0; raw < 256; ++raw) m->rootTerm[raw] = term1[fold[raw]];
  m->BuildTrie();
  if (!m->BuildClasses(keys, term1, level2Of)) {
    m->BuildPairs(term1);
    // Where one pair in ten of the keys' bytes or more is a trap, the passes settle
    // many traps the step never reaches, and the step settling its own costs less; the
    // more so over fewer than 128 bytes (the traps crowd) or where keys average four
    // bytes (the step stops at few positions).
    std::array<bool, 256> used{};
    std::size_t bytes = 0;
    for (const std::string& k : keys) {
      bytes += k.size();
      for (char c : k) used[fold[static_cast<unsigned char>(c)]] = true;
    }
    const auto distinct = static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
    const bool crowded = 10 * (m->traps.size() - 1) >= distinct * distinct;
    m->pairsInOnePass = crowded && (distinct < 128 || bytes >= 4 * keys.size());
  }
  return m;
}

void Scanner::BuildTrie() {
  const auto startNodes = static_cast<std::uint32_t>(level2.size());
  // Each deep spelling adds at most one node per byte past its first two.
  const std::size_t maxEdges = deepText.size() - 2 * deepTerm.size();
  std::size_t capacity = 16;
  std::uint32_t bits = 4;
  while (capacity < 2 * maxEdges) {
    capacity <<= 1;
    ++bits;
  }
  edges.assign(capacity, Edge{0, 0});
  edgeShift = 32 - bits;
  nodeWord.assign(startNodes, 0);
  nodeWord.reserve(startNodes + maxEdges);
  std::array<std::uint32_t, kMaxText + 2> path{};
  for (std::uint32_t li = 1; li < startNodes; ++li) {
    const Level2& l2 = level2[li];
    nodeWord[li] = NodeWordOf(l2.term);
    path[2] = li;
    // Sorted, so each spelling shares a prefix with the one before and adds the rest.
    std::string_view previous;
    for (std::uint32_t d = l2.lo; d < l2.hi; ++d) {
      const std::string_view sp(deepText.data() + deepOffset[d], deepLength[d] + 1u);
      std::size_t common = 2;
      while (common < previous.size() && common < sp.size() && sp[common] == previous[common])
        ++common;
      for (std::size_t k = common; k < sp.size(); ++k) {
        const auto child = static_cast<std::uint32_t>(nodeWord.size());
        nodeWord.push_back(0);
        const std::uint32_t key = path[k] << 8 | static_cast<unsigned char>(sp[k]);
        std::size_t h = EdgeSlot(key);
        while (edges[h].key != 0) h = (h + 1) & (capacity - 1);
        edges[h] = {key, child};
        path[k + 1] = child;
      }
      nodeWord[path[sp.size()]] = NodeWordOf(deepTerm[d]);
      previous = sp;
    }
  }
}

bool Scanner::BuildClasses(const std::vector<std::string>& keys,
                           const std::array<std::uint32_t, 256>& term1,
                           const std::uint32_t* level2Of) {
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
  // Past five bits the triple outgrows the caches, and where no spelling is longer than
  // two bytes the pairs (a quarter of its size) settle every position as well.
  const bool shortKeys = deepText.empty();
  if (outsider == 256 || bits > kMaxClassBits || (bits == kMaxClassBits && shortKeys)) return false;
  // With the wide settle the pairs (256 KiB) are faster than a six-bit triple (1 MiB) where
  // few pairs would be traps: at most one in ten of the pairs over the keys' bytes (26 and
  // 300 keys over 60 bytes: 3.8-4.2x became 3.6-3.9x; at 3,000 keys and more the triple is
  // faster).
  if (wide && bits == kMaxClassBits) {
    std::size_t trappedStarts = 0;
    for (const Level2& l2 : level2) trappedStarts += l2.lo < l2.hi;
    const std::size_t distinct = classes - 1;
    if (10 * trappedStarts < distinct * distinct) return false;
  }
  const std::uint32_t s = 1u << bits, end = s - 1;  // classes past `classes` never occur
  rep[0] = fold[outsider];
  for (std::size_t b = 0; b < 256; ++b) byteClass[b] = classOf[fold[b]];
  classBits = bits;
  trapDepth = 3;

  triple.assign(static_cast<std::size_t>(s) * s * s, 0);  // nothing matches, one byte on
  for (std::uint32_t a = 1; a < classes; ++a) {
    const std::uint32_t loneNode = NodeWordOf(term1[rep[a]]);
    const std::uint32_t lone = Word(loneNode, 1);
    for (std::uint32_t b = 0; b < s; ++b) {
      std::uint32_t* out = triple.data() + (static_cast<std::size_t>(a) * s + b) * s;
      if (b == end) {
        std::fill(out, out + s, lone);
        continue;
      }
      if (b >= classes) continue;
      const std::uint32_t l2index = level2Of[rep[a] << 8 | rep[b]];
      if (l2index == 0) {
        std::fill(out, out + s, lone);
        continue;
      }
      const Level2& l2 = level2[l2index];
      const std::uint32_t upNode = l2.term != 0 ? NodeWordOf(l2.term) : loneNode;
      const std::uint32_t upLength = l2.term != 0 ? 2 : 1;
      std::fill(out, out + s, Word(upNode, upLength));
      // By the class of the third byte; in sorted order a three-byte spelling comes
      // before the longer ones it begins, and those of one third byte stand together.
      std::uint32_t three = 0, trapped = s;
      for (std::uint32_t d = l2.lo; d < l2.hi; ++d) {
        const auto third = static_cast<unsigned char>(deepText[deepOffset[d] + 2]);
        const std::uint32_t c = classOf[third];
        if (deepLength[d] + 1u == 3) {
          three = NodeWordOf(deepTerm[d]);
          out[c] = Word(three, 3);
          continue;
        }
        if (c == trapped) continue;
        trapped = c;
        const bool own = d > l2.lo && deepText[deepOffset[d - 1] + 2] == static_cast<char>(third) &&
                         deepLength[d - 1] + 1u == 3;
        const std::uint32_t best = own ? three : upNode;
        const std::uint32_t length = own ? 3 : best != 0 ? upLength : 1;
        std::uint32_t same = d;  // the spellings of this third byte
        while (same < l2.hi && deepText[deepOffset[same] + 2] == static_cast<char>(third)) ++same;
        out[c] = kTrapWord | AddTrap(Child(l2index, third), best, length, 3, l2index, d, same);
      }
    }
  }
  BuildQuads(classes);
  return true;
}

void Scanner::BuildQuads(std::uint32_t classes) {
  // Up to 22 classes the table is at most 458 KiB; a table without traps has no need of it.
  constexpr std::size_t kMaxClasses = 22;
  if (traps.size() <= 1 || classes > kMaxClasses) return;
  // With the wide settle the triple's passes are faster where fewer than one triple in
  // four is a trap (26 to 3,000 keys of 1-4 bytes over 20 bytes: 4.1-5.4x became
  // 3.4-4.2x); at 16,368 keys (three in five) the quad stays faster (5.3x against 6.1x).
  if (wide && 4 * (traps.size() - 1) < std::size_t{classes} * classes * classes) return;
  for (std::uint8_t length : deepLength)
    if (length + 1u > 4) return;
  const std::size_t k = classes, k2 = k * k;
  std::vector<std::uint16_t> table(k2 * k2);
  std::vector<std::uint32_t> words;
  std::unordered_map<std::uint32_t, std::uint16_t> index;
  auto wordIndex = [&](std::uint32_t word) -> std::optional<std::uint16_t> {
    const auto [at, added] = index.try_emplace(word, static_cast<std::uint16_t>(words.size()));
    if (added) {
      if (words.size() > 0xFFFF) return std::nullopt;
      words.push_back(word);
    }
    return at->second;
  };
  // Each triple's word for every fourth byte, a trap's the best spelling among its three
  // bytes; then each four-byte spelling where its fourth byte is read.
  const std::uint32_t s = 1u << classBits;
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < k; ++b)
      for (std::size_t c = 0; c < k; ++c) {
        std::uint32_t w = triple[(a * s + b) * s + c];
        if (w > kTrapWord) {  // kTrapWord itself: left to the full search
          const Trap& trap = traps[w & 0xFFFF];
          w = Word(trap.best, trap.bestLength);
        }
        const auto i = wordIndex(w);
        if (!i) return;
        std::uint16_t* out = table.data() + ((a * k + b) * k + c) * k;
        std::fill(out, out + k, *i);
      }
  for (std::size_t d = 0; d < deepTerm.size(); ++d) {
    if (deepLength[d] + 1u != 4) continue;
    const auto* sp = reinterpret_cast<const unsigned char*>(deepText.data() + deepOffset[d]);
    const auto i = wordIndex(Word(NodeWordOf(deepTerm[d]), 4));
    if (!i) return;
    table[((byteClass[sp[0]] * k + byteClass[sp[1]]) * k + byteClass[sp[2]]) * k +
          byteClass[sp[3]]] = *i;
  }
  quad = std::move(table);
  quadWord = std::move(words);
  for (std::size_t b = 0; b < 256; ++b) {
    quadScale[0][b] = static_cast<std::uint32_t>(byteClass[b] * k2 * k);
    quadScale[1][b] = static_cast<std::uint32_t>(byteClass[b] * k2);
    quadScale[2][b] = static_cast<std::uint32_t>(byteClass[b] * k);
  }
}

void Scanner::BuildPairs(const std::array<std::uint32_t, 256>& term1) {
  pair.resize(65536);
  trapDepth = 2;
  for (std::size_t raw = 0; raw < 256; ++raw) {
    single[raw] = Word(NodeWordOf(rootTerm[raw]), 1);
    std::fill(pair.begin() + static_cast<std::ptrdiff_t>(raw << 8),
              pair.begin() + static_cast<std::ptrdiff_t>((raw + 1) << 8), single[raw]);
  }
  // The raw bytes that fold to each folded byte: itself, and its small letter.
  auto forEachRaw = [&](unsigned char folded, auto&& fn) {
    fn(folded);
    if (fold['a'] == 'A' && AsciiLower(folded) != folded) fn(AsciiLower(folded));
  };
  for (std::uint32_t li = 1; li < level2.size(); ++li) {
    const std::uint32_t start = level2Start[li - 1];
    const auto a = static_cast<unsigned char>(start >> 8), b = static_cast<unsigned char>(start);
    const Level2& l2 = level2[li];
    const std::uint32_t upNode = l2.term != 0 ? NodeWordOf(l2.term) : NodeWordOf(term1[a]);
    const std::uint32_t upLength = l2.term != 0 ? 2 : 1;
    std::uint32_t word = Word(upNode, upLength);
    if (l2.lo < l2.hi)
      word = kTrapWord | AddTrap(li, upNode, upNode != 0 ? upLength : 1, 2, li, l2.lo, l2.hi);
    forEachRaw(a, [&](unsigned char x) {
      forEachRaw(b, [&](unsigned char y) { pair[static_cast<std::size_t>(x) << 8 | y] = word; });
    });
  }
}

namespace {

// One step of the scan: where no earlier winner covers this position (covered == 0),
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

// The positions of the traps among words, in order, into at; how many. In a loop of its
// own: counted in the lookups' loop, each store into at waited on the lookup before it
// (5-12% slower on tables of 16,368 keys, measured).
std::size_t NoteTraps(const std::uint32_t* words, std::size_t n, std::uint8_t* at) {
  std::size_t count = 0;
  for (std::size_t q = 0; q < n; ++q) {
    at[count] = static_cast<std::uint8_t>(q);
    count += words[q] >= kTrapWord;
  }
  return count;
}

// Room for the passes' words and trap positions in blocks of eight.
constexpr std::size_t kWordsRoom = (kMaxText + 7) / 8 * 8, kAtRoom = kWordsRoom + 8;

#ifdef NUMORIA_WIDE_SETTLE
// For each set of eight words' trap bits, the positions of its traps in order, one byte
// each, in a word.
constexpr std::array<std::uint64_t, 256> kTrapPositions = [] {
  std::array<std::uint64_t, 256> table{};
  for (std::size_t bits = 0; bits < 256; ++bits) {
    std::size_t k = 0;
    for (std::uint64_t b = 0; b < 8; ++b)
      if (bits >> b & 1) table[bits] |= b << (8 * k++);
  }
  return table;
}();

// NoteTraps eight words at a time: a trap word is the only kind with its top bit set.
// words: n words, then zeros to kWordsRoom; at: kAtRoom bytes.
__attribute__((target("avx2,popcnt"))) std::size_t NoteTrapsWide(std::uint32_t* words,
                                                                 std::size_t n, std::uint8_t* at) {
  static_assert(kTrapWord >= 0x80000000u && kTrapCover > kMaxText);
  for (std::size_t q = n; q < kWordsRoom; ++q) words[q] = 0;
  std::size_t count = 0;
  for (std::size_t q = 0; q < n; q += 8) {
    const auto bits = static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + q)))));
    const std::uint64_t positions = kTrapPositions[bits] + q * 0x0101010101010101ull;
    std::memcpy(at + count, &positions, 8);
    count += static_cast<std::size_t>(__builtin_popcount(bits));
  }
  return count;
}
#endif

}  // namespace

// A trap covers more than any text holds, so the branch after each step is taken once
// per trap: it costs nothing where there are none. The trap's record settles it there,
// or else TrapValue.
#define NUMORIA_SCAN_STEP(at, wordExpr, masked)                                           \
  do {                                                                                    \
    const std::uint32_t word = (wordExpr);                                                \
    std::uint64_t add = word & 0xFFFF;                                                    \
    Step(covered, add, word >> 16);                                                       \
    sum += add;                                                                           \
    if (covered > kMaxText) [[unlikely]] {                                                \
      const std::uint32_t settled = RecordWord<masked>(records[add], t + (at), n - (at)); \
      if (settled < kTrapWord) {                                                          \
        sum += (settled & 0xFFFF) - add;                                                  \
        covered = settled >> 16;                                                          \
      } else {                                                                            \
        const std::uint64_t found =                                                       \
            TrapValue(t + (at), n - (at), static_cast<std::uint32_t>(add), values);       \
        sum += static_cast<std::uint32_t>(found) - add;                                   \
        covered = (found >> 32) - 1;                                                      \
      }                                                                                   \
    }                                                                                     \
  } while (false)

// The scans start on a cache line of their own: otherwise how fast their loops run depends on
// where the code before them happens to end (5-8% on the scans in passes, measured).

// The scan over byte classes, with the class width fixed so the shifts are constants.
template <unsigned Bits>
[[gnu::aligned(64)]] std::uint64_t Scanner::ScanClasses(
    const unsigned char* t, std::size_t n, const std::vector<std::string>& values) const {
  constexpr std::uint32_t kEnd = (1u << Bits) - 1, kMask = (1u << 3 * Bits) - 1;
  const std::uint8_t* classOf = byteClass.data();
  const std::uint32_t* words = triple.data();
  std::uint64_t covered = 0, sum = 0;
  // The classes of the bytes at q, q + 1 and q + 2, rolled along.
  std::uint32_t index =
      static_cast<std::uint32_t>(classOf[t[0]]) << Bits | (1 < n ? classOf[t[1]] : kEnd);
  std::size_t q = 0;
  for (; q + 2 < n; ++q)
    NUMORIA_SCAN_STEP(q, words[index = (index << Bits | classOf[t[q + 2]]) & kMask], true);
  for (; q < n; ++q) NUMORIA_SCAN_STEP(q, words[index = (index << Bits | kEnd) & kMask], true);
  return sum;
}

// The scan over the classes of four bytes; the last three positions over the triple.
template <unsigned Bits>
[[gnu::aligned(64)]] std::uint64_t Scanner::ScanQuads(
    const unsigned char* t, std::size_t n, const std::vector<std::string>& values) const {
  constexpr std::uint32_t kEnd = (1u << Bits) - 1;
  const std::uint8_t* classOf = byteClass.data();
  const std::uint32_t *scale3 = quadScale[0].data(), *scale2 = quadScale[1].data(),
                      *scale1 = quadScale[2].data();
  const std::uint16_t* dense = quad.data();
  const std::uint32_t* words = quadWord.data();
  std::uint64_t covered = 0, sum = 0;
  std::size_t q = 0;
  for (; q + 3 < n; ++q)
    NUMORIA_SCAN_STEP(
        q, words[dense[scale3[t[q]] + scale2[t[q + 1]] + scale1[t[q + 2]] + classOf[t[q + 3]]]],
        true);
  for (; q < n; ++q) {
    const std::uint32_t c1 = q + 1 < n ? classOf[t[q + 1]] : kEnd;
    const std::uint32_t c2 = q + 2 < n ? classOf[t[q + 2]] : kEnd;
    NUMORIA_SCAN_STEP(
        q, triple[(static_cast<std::uint32_t>(classOf[t[q]]) << Bits | c1) << Bits | c2], true);
  }
  return sum;
}

// The scan over raw pairs, for keys over too many distinct bytes for classes.
[[gnu::aligned(64)]] std::uint64_t Scanner::ScanPairs(
    const unsigned char* t, std::size_t n, const std::vector<std::string>& values) const {
  const std::uint32_t* words = pair.data();
  std::uint64_t covered = 0, sum = 0;
  for (std::size_t q = 0; q + 1 < n; ++q) NUMORIA_SCAN_STEP(q, words[t[q] << 8 | t[q + 1]], true);
  NUMORIA_SCAN_STEP(n - 1, single[t[n - 1]], true);
  return sum;
}

// Tables with traps are scanned in three passes, so no branch on a trap stands in the
// way of the next positions: the dense word of every position, noting the traps; the
// traps settled from their records, each on its own; then the step from winner to
// winner over those words. Only a trap its record cannot settle is left to the walk.
template <unsigned Bits>
[[gnu::aligned(64)]] std::uint64_t Scanner::ScanClassesDeep(
    const unsigned char* t, std::size_t n, const std::vector<std::string>& values) const {
  constexpr std::uint32_t kEnd = (1u << Bits) - 1, kMask = (1u << 3 * Bits) - 1;
  const std::uint8_t* classOf = byteClass.data();
  const std::uint32_t* dense = triple.data();
  std::uint32_t words[kWordsRoom];
  std::uint8_t at[kAtRoom];
  // The classes of q, q + 1 and q + 2 rolled along; masked only for the lookup, so the
  // roll itself is one shift and one or per byte.
  std::uint32_t roll =
      static_cast<std::uint32_t>(classOf[t[0]]) << Bits | (1 < n ? classOf[t[1]] : kEnd);
  std::size_t q = 0;
  for (; q + 2 < n; ++q) {
    roll = roll << Bits | classOf[t[q + 2]];
    words[q] = dense[roll & kMask];
  }
  for (; q < n; ++q) {
    roll = roll << Bits | kEnd;
    words[q] = dense[roll & kMask];
  }
  const std::size_t count = NoteTrapsIn(words, n, at);
  if (wide || count <= n / kSettleShare) Settle(t, n, words, at, count);
  return wide ? ChainWide(t, n, words, values) : Chain(t, n, words, values);
}

[[gnu::aligned(64)]] std::uint64_t Scanner::ScanPairsDeep(
    const unsigned char* t, std::size_t n, const std::vector<std::string>& values) const {
  const std::uint32_t* dense = pair.data();
  std::uint32_t words[kWordsRoom];
  std::uint8_t at[kAtRoom];
  for (std::size_t q = 0; q + 1 < n; ++q) words[q] = dense[t[q] << 8 | t[q + 1]];
  words[n - 1] = single[t[n - 1]];  // never a trap
  const std::size_t count = NoteTrapsIn(words, n, at);
  if (wide || count <= n / kSettleShare) Settle(t, n, words, at, count);
  return wide ? ChainWide(t, n, words, values) : Chain(t, n, words, values);
}

[[gnu::aligned(64)]] void Scanner::Settle(const unsigned char* t, std::size_t n,
                                          std::uint32_t* words, const std::uint8_t* at,
                                          std::size_t count) const {
  if (wide) return SettleWide(t, n, words, at, count);
  const Record* const recs = records.data();
  if (records.size() <= kNearRecords) {
    // The records stay in the core's own cache, and the compiler's branches on each
    // slot measure faster than masks.
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t p = at[i];
      const std::uint32_t word = RecordWord<false>(recs[words[p] & 0xFFFF], t + p, n - p);
      words[p] = Pick(word >= kTrapWord, words[p], word);
    }
    return;
  }
  // Past the core's cache the records are asked for all at once, so their reads overlap,
  // and each is chosen by masks, so no mispredicted branch holds up the reads behind it.
  for (std::size_t i = 0; i < count; ++i) __builtin_prefetch(&recs[words[at[i]] & 0xFFFF]);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t p = at[i];
    const std::uint32_t trapWord = words[p];
    const std::uint32_t word = RecordWord<true>(recs[trapWord & 0xFFFF], t + p, n - p);
    words[p] = Pick(word >= kTrapWord, trapWord, word);
  }
}

#ifdef NUMORIA_WIDE_SETTLE
// The slots of r that the eight bytes match, as bits.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline unsigned Scanner::WideMatches(
    const Record& r, std::uint64_t bytes) {
  std::int32_t shifts;
  std::memcpy(&shifts, r.shift, sizeof shifts);
  const __m256i x = _mm256_sllv_epi64(
      _mm256_xor_si256(_mm256_set1_epi64x(static_cast<long long>(bytes)),
                       _mm256_load_si256(reinterpret_cast<const __m256i*>(r.tail))),
      _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(shifts)));
  return static_cast<unsigned>(
      _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(x, _mm256_setzero_si256()))));
}

// Each trap's four slots compared at once: the text's next eight bytes against every
// slot's, shifted so only the slot's own bytes remain; the lowest slot that matches is the
// longest spelling, and no slot matching gives best (word[kInline]). Built for AVX2 alone,
// and chosen only where the processor has it.
[[gnu::aligned(64)]] __attribute__((target("avx2"))) void Scanner::SettleWide(
    const unsigned char* t, std::size_t n, std::uint32_t* words, const std::uint8_t* at,
    std::size_t count) const {
  // Folded once for all its traps, in a copy with room for the last eight-byte read.
  alignas(8) unsigned char folded[kMaxText + 8];
  const unsigned char* text = t;
  if (fold['a'] == 'A') {
    std::memcpy(folded, t, n);
    std::memset(folded + n, 0, 8);
    for (std::size_t q = 0; q < n; q += 8) {
      std::uint64_t x;
      std::memcpy(&x, folded + q, 8);
      x = UpperBytes(x);
      std::memcpy(folded + q, &x, 8);
    }
    text = folded;
  }
  const Record* const recs = records.data();
  const std::size_t depth = trapDepth;
  // The traps with eight bytes after the bytes read; those nearer the end after them.
  std::size_t inside = count;
  while (inside > 0 && at[inside - 1] + depth + kInlineBytes > n) --inside;
  const unsigned char* const next8 = text + depth;
  // Each trap asks for the record of the trap eight on, so the records' reads overlap
  // (4-5% on the tables of 16,368 keys; asking for all first, or 4 or 16 on, was slower).
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < inside; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&recs[words[at[i + kAhead]] & 0xFFFF]);
    const std::size_t p = at[i];
    const Record& r = recs[words[p] & 0xFFFF];
    std::uint64_t bytes;
    std::memcpy(&bytes, next8 + p, kInlineBytes);
    const unsigned m = WideMatches(r, bytes);
    std::uint32_t word = r.word[__builtin_ctz(m | 1u << kInline)];
    if ((r.more != 0) & (m == 0)) [[unlikely]] {
      const Record& next = overflow[r.more];
      word = next.word[__builtin_ctz(WideMatches(next, bytes) | 1u << kInline)];
    }
    words[p] = word;
  }
  for (std::size_t i = inside; i < count; ++i) {
    const std::size_t p = at[i];
    const std::uint32_t word = RecordWord<true>(recs[words[p] & 0xFFFF], t + p, n - p);
    words[p] = Pick(word >= kTrapWord, words[p], word);
  }
}

// The step over words padded with zeros to kWordsRoom, where no trap is left to the walk
// (else the plain step): by jumps from each winner's start straight to the position after
// it, in two chains at once. The second starts from the middle as if a winner started
// there; the first goes on past the middle until it reaches a position where the second
// started a winner, and from there the two are the same. Each jump waits on the one
// before, so two chains halve the wait: 5-10% faster than one chain, which was itself
// faster than the step over every position for keys of four bytes or more.
[[gnu::aligned(64)]] __attribute__((target("avx2"))) std::uint64_t Scanner::ChainWide(
    const unsigned char* t, std::size_t n, const std::uint32_t* words,
    const std::vector<std::string>& values) const {
  alignas(32) std::uint32_t next[kWordsRoom];
  __m256i tops = _mm256_setzero_si256();
  const __m256i lanes = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8);
  for (std::size_t q = 0; q < n; q += 8) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + q));
    tops = _mm256_or_si256(tops, w);
    const __m256i after = _mm256_add_epi32(
        _mm256_srli_epi32(w, 16), _mm256_add_epi32(lanes, _mm256_set1_epi32(static_cast<int>(q))));
    _mm256_store_si256(reinterpret_cast<__m256i*>(next + q), after);
  }
  if (_mm256_movemask_ps(_mm256_castsi256_ps(tops)) != 0) return Chain(t, n, words, values);
  // The second chain's sum before each position where it starts a winner, kNone elsewhere
  // (a text's sum stays far below it).
  constexpr std::uint32_t kNone = 0xFFFFFFFF;
  const std::size_t mid = n / 2;
  alignas(32) std::uint32_t before[kWordsRoom];
  for (std::size_t q = mid / 8 * 8; q < n; q += 8)
    _mm256_store_si256(reinterpret_cast<__m256i*>(before + q), _mm256_set1_epi32(-1));
  std::uint32_t first = 0, second = 0;
  std::size_t a = 0, b = mid;
  while (a < mid && b < n) {
    first += words[a] & 0xFFFF;
    a = next[a];
    before[b] = second;
    second += words[b] & 0xFFFF;
    b = next[b];
  }
  for (; a < mid; a = next[a]) first += words[a] & 0xFFFF;
  for (; b < n; b = next[b]) {
    before[b] = second;
    second += words[b] & 0xFFFF;
  }
  for (; a < n; a = next[a]) {
    if (before[a] != kNone) return first + (second - before[a]);
    first += words[a] & 0xFFFF;
  }
  return first;
}
#else
// Never chosen without AVX2 (wide stays false); defined so the scans link everywhere.
void Scanner::SettleWide(const unsigned char*, std::size_t, std::uint32_t*, const std::uint8_t*,
                         std::size_t) const {}
std::uint64_t Scanner::ChainWide(const unsigned char* t, std::size_t n, const std::uint32_t* words,
                                 const std::vector<std::string>& values) const {
  return Chain(t, n, words, values);
}
#endif

std::size_t Scanner::NoteTrapsIn(std::uint32_t* words, std::size_t n, std::uint8_t* at) const {
#ifdef NUMORIA_WIDE_SETTLE
  if (wide) return NoteTrapsWide(words, n, at);
#endif
  return NoteTraps(words, n, at);
}

[[gnu::aligned(64)]] std::uint64_t Scanner::Chain(const unsigned char* t, std::size_t n,
                                                  const std::uint32_t* words,
                                                  const std::vector<std::string>& values) const {
  std::uint64_t covered = 0, sum = 0;
  for (std::size_t q = 0; q < n; ++q) NUMORIA_SCAN_STEP(q, words[q], false);
  return sum;
}

#undef NUMORIA_SCAN_STEP

std::int16_t Scanner::Evaluate(std::string_view text,
                               const std::vector<std::string>& values) const {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size() < kMaxText ? text.size() : kMaxText;
  if (n == 0) return 0;
  std::uint64_t sum;
  // Over classes of at most five bits the triple stays small enough that a trap settled
  // from its record where the step meets it costs less than the passes; past that the
  // passes win, and over the pairs as the table's keys decide (pairsInOnePass).
  const bool deep = traps.size() > 1 &&
                    (wide || (triple.empty() ? !pairsInOnePass : classBits > kFusedClassBits));
  if (triple.empty()) {
    sum = deep ? ScanPairsDeep(t, n, values) : ScanPairs(t, n, values);
  } else {
    switch (classBits) {
#define NUMORIA_SCAN_CLASSES(bits)                            \
  case bits:                                                  \
    sum = !quad.empty() ? ScanQuads<bits>(t, n, values)       \
          : deep        ? ScanClassesDeep<bits>(t, n, values) \
                        : ScanClasses<bits>(t, n, values);           \
    break;
      NUMORIA_SCAN_CLASSES(1)
      NUMORIA_SCAN_CLASSES(2)
      NUMORIA_SCAN_CLASSES(3)
      NUMORIA_SCAN_CLASSES(4)
      NUMORIA_SCAN_CLASSES(5)
      default:
        sum = deep ? ScanClassesDeep<6>(t, n, values) : ScanClasses<6>(t, n, values);
        break;
#undef NUMORIA_SCAN_CLASSES
    }
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(sum));
}

std::shared_ptr<const Scanner> BuildScanner(const std::vector<std::string>& keys,
                                            const std::vector<std::string>& values,
                                            bool caseSensitive) {
  return Scanner::Build(keys, values, caseSensitive);
}

void AllowWideSettle(bool allowed) {
  wideSettleAllowed.store(allowed, std::memory_order_relaxed);
}

std::int16_t ScanText(const Scanner& scanner, std::string_view text,
                      const std::vector<std::string>& values) {
  return scanner.Evaluate(text, values);
}

}  // namespace engine
