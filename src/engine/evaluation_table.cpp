#include "engine/evaluation_table.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

#include "engine/errors.h"
#include "engine/text.h"

namespace engine {

namespace {

bool KeysEqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

inline std::uint16_t AddWrapping(std::uint16_t sum, std::int32_t value) {
  return static_cast<std::uint16_t>(sum + static_cast<std::uint32_t>(value));
}

}  // namespace

// The winner at a position is the longest key that matches there (keys are ordered
// longest first) and, among keys of that spelling, the earliest. So the scan walks a
// trie of the keys' spellings (folded when the table ignores case) and keeps the deepest
// terminal it passes. The first two levels are dense tables indexed by the raw byte
// (both cases filled when folding); deeper levels search the sorted spellings of the
// longer keys, which stays small however long the keys are.
struct EvaluationTable::Matcher {
  static constexpr std::uint32_t kNoLevel1 = 0xFFFFFFFFu;

  struct Root {
    std::int32_t value;  // of the one-byte key, 0 when there is none
    std::uint32_t next;  // 0: nothing more to look at; else level-1 block + 1, or kNoLevel1
  };
  struct Level2 {
    std::uint32_t term = 0;        // the two-byte key, 0 when there is none
    std::uint32_t lo = 0, hi = 0;  // longer keys with this two-byte start, in `deep`
  };
  struct Terminal {
    std::int32_t value;
    std::uint32_t keyIndex;
    bool valid;
  };

  std::array<unsigned char, 256> fold{};
  std::array<Root, 256> root{};
  std::array<std::uint32_t, 256> rootTerm{};
  std::vector<std::uint32_t> level1;  // blocks of 256 entries: index into level2, 0 none
  std::vector<Level2> level2;         // [0] unused
  std::vector<std::string> deep;      // folded spellings of three bytes or more, sorted
  std::vector<std::uint32_t> deepTerm;
  std::vector<Terminal> terms;  // [0] unused

  // Extends best/bestLen with the longest key of three bytes or more starting at t.
  void SearchDeep(const unsigned char* t, std::size_t n, std::uint32_t lo, std::uint32_t hi,
                  std::uint32_t& best, std::size_t& bestLen) const {
    std::size_t d = 2;
    while (lo < hi && d < n) {
      const unsigned char c = fold[t[d]];
      // Every spelling in [lo, hi) shares the first d bytes and is longer than d.
      auto first = deep.begin() + lo, last = deep.begin() + hi;
      auto a = std::lower_bound(first, last, c, [d](const std::string& k, unsigned char v) {
        return static_cast<unsigned char>(k[d]) < v;
      });
      auto b = std::upper_bound(a, last, c, [d](unsigned char v, const std::string& k) {
        return v < static_cast<unsigned char>(k[d]);
      });
      if (a == b) return;
      lo = static_cast<std::uint32_t>(a - deep.begin());
      hi = static_cast<std::uint32_t>(b - deep.begin());
      ++d;
      if (deep[lo].size() == d) {
        best = deepTerm[lo];
        bestLen = d;
        ++lo;
      }
    }
  }
};

EvaluationTable::EvaluationTable() {
  BuildMatcher();
}
EvaluationTable::~EvaluationTable() = default;
EvaluationTable::EvaluationTable(const EvaluationTable&) = default;
EvaluationTable& EvaluationTable::operator=(const EvaluationTable&) = default;
EvaluationTable::EvaluationTable(EvaluationTable&&) noexcept = default;
EvaluationTable& EvaluationTable::operator=(EvaluationTable&&) noexcept = default;

EvaluationTable EvaluationTable::FromLines(const std::vector<std::string>& lines,
                                           const ProgressFn& progress) {
  EvaluationTable table;
  const std::size_t n = lines.size();
  if (n == 0) return table;
  const double step = 100.0 / static_cast<double>(n);
  double percent = 0;
  auto advance = [&]() {
    percent += step;
    if (progress) progress(percent);
  };

  struct Line {
    std::string stripped;
    std::size_t keyLength;
    bool hasEquals;
  };
  std::vector<Line> stripped;
  stripped.reserve(n);
  for (const std::string& raw : lines) {
    Line l;
    l.stripped = StripText(std::string_view(raw).substr(0, kMaxText));
    std::size_t eq = l.stripped.find('=');
    l.hasEquals = eq != std::string::npos;
    l.keyLength = l.hasEquals ? eq : l.stripped.size();
    stripped.push_back(std::move(l));
  }
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return stripped[a].keyLength > stripped[b].keyLength;
  });
  for (std::size_t i = 0; i < n; ++i) advance();

  for (std::size_t idx : order) {
    const Line& l = stripped[idx];
    if (!l.hasEquals) continue;
    // An empty key would match everywhere without consuming anything.
    if (l.keyLength > 0) {
      table.keys_.push_back(l.stripped.substr(0, l.keyLength));
      table.values_.push_back(l.stripped.substr(l.keyLength + 1));
    }
    advance();
  }

  for (const std::string& key : table.keys_) {
    if (key == AsciiUpper(key)) {
      table.caseSensitive_ = 1;
      break;
    }
    advance();
  }
  table.BuildMatcher();
  return table;
}

void EvaluationTable::BuildMatcher() {
  auto m = std::make_shared<Matcher>();
  for (int b = 0; b < 256; ++b) {
    unsigned char c = static_cast<unsigned char>(b);
    m->fold[b] = (!caseSensitive_ && c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
  }
  m->terms.push_back({0, 0, true});
  m->level2.emplace_back();

  // One terminal per spelling: the first key in order wins.
  std::unordered_map<std::string, std::uint32_t> termOf;
  std::vector<std::pair<std::string, std::uint32_t>> spellings;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].empty()) continue;
    std::string f = keys_[i];
    for (char& c : f) c = static_cast<char>(m->fold[static_cast<unsigned char>(c)]);
    if (termOf.count(f)) continue;
    std::optional<std::int32_t> v = ParseTableValue(values_[i]);
    auto t = static_cast<std::uint32_t>(m->terms.size());
    m->terms.push_back({v.value_or(0), static_cast<std::uint32_t>(i), v.has_value()});
    termOf.emplace(f, t);
    spellings.emplace_back(std::move(f), t);
  }
  std::sort(spellings.begin(), spellings.end());

  // Folded first level, then expanded to raw bytes.
  std::array<std::uint32_t, 256> term1{};
  std::array<std::int32_t, 256> block1;
  block1.fill(-1);
  std::vector<std::array<std::uint32_t, 256>> blocks;  // folded second byte -> level2 index
  for (std::size_t s = 0; s < spellings.size();) {
    const std::string& f = spellings[s].first;
    const unsigned char c0 = static_cast<unsigned char>(f[0]);
    if (f.size() == 1) {
      term1[c0] = spellings[s].second;
      ++s;
      continue;
    }
    if (block1[c0] < 0) {
      block1[c0] = static_cast<std::int32_t>(blocks.size());
      blocks.emplace_back();
      blocks.back().fill(0);
    }
    const unsigned char c1 = static_cast<unsigned char>(f[1]);
    Matcher::Level2 l2;
    std::size_t e = s;
    if (f.size() == 2) {
      l2.term = spellings[s].second;
      ++e;
    }
    l2.lo = static_cast<std::uint32_t>(m->deep.size());
    while (e < spellings.size() && spellings[e].first.size() > 2 &&
           static_cast<unsigned char>(spellings[e].first[0]) == c0 &&
           static_cast<unsigned char>(spellings[e].first[1]) == c1) {
      m->deep.push_back(spellings[e].first);
      m->deepTerm.push_back(spellings[e].second);
      ++e;
    }
    l2.hi = static_cast<std::uint32_t>(m->deep.size());
    blocks[static_cast<std::size_t>(block1[c0])][c1] = static_cast<std::uint32_t>(m->level2.size());
    m->level2.push_back(l2);
    s = e;
  }
  m->level1.assign(blocks.size() * 256, 0);
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (int raw = 0; raw < 256; ++raw) m->level1[b * 256 + raw] = blocks[b][m->fold[raw]];
  for (int raw = 0; raw < 256; ++raw) {
    const unsigned char c = m->fold[raw];
    const std::uint32_t t = term1[c];
    const Matcher::Terminal& term = m->terms[t];
    m->rootTerm[raw] = t;
    Matcher::Root r{term.value, 0};
    if (block1[c] >= 0)
      r.next = static_cast<std::uint32_t>(block1[c]) + 1;
    else if (!term.valid)
      r.next = Matcher::kNoLevel1;
    m->root[raw] = r;
  }
  matcher_ = std::move(m);
}

bool EvaluationTable::KeysMatch(std::string_view piece, std::string_view key) const {
  if (caseSensitive_) return piece == key;
  return KeysEqualFolded(piece, key);
}

std::int16_t EvaluationTable::EvaluateText(std::string_view text) const {
  const Matcher& m = *matcher_;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size() < kMaxText ? text.size() : kMaxText;
  std::uint16_t sum = 0;
  std::size_t p = 0;
  while (p < n) {
    const Matcher::Root& r = m.root[t[p]];
    if (r.next == 0) {
      sum = AddWrapping(sum, r.value);
      ++p;
      continue;
    }
    std::uint32_t best = m.rootTerm[t[p]];
    std::size_t bestLen = 1;
    if (r.next != Matcher::kNoLevel1 && p + 1 < n) {
      const std::uint32_t e = m.level1[(r.next - 1) * 256 + t[p + 1]];
      if (e != 0) {
        const Matcher::Level2& l2 = m.level2[e];
        if (l2.term != 0) {
          best = l2.term;
          bestLen = 2;
        }
        if (l2.lo < l2.hi && p + 2 < n) m.SearchDeep(t + p, n - p, l2.lo, l2.hi, best, bestLen);
      }
    }
    if (best == 0) {
      ++p;
      continue;
    }
    const Matcher::Terminal& term = m.terms[best];
    if (!term.valid) throw EngineError(InvalidIntegerMessage(values_[term.keyIndex]));
    sum = AddWrapping(sum, term.value);
    p += bestLen;
  }
  return static_cast<std::int16_t>(sum);
}

std::int16_t EvaluationTable::EvaluateTextLiteral(std::string_view text) const {
  const std::string_view t = text.substr(0, kMaxText);
  std::uint16_t sum = 0;
  std::size_t p = 0;
  while (p < t.size()) {
    bool matched = false;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      const std::string& k = keys_[i];
      if (k.empty()) continue;
      if (!KeysMatch(t.substr(p, k.size()), k)) continue;
      std::optional<std::int32_t> v = ParseTableValue(values_[i]);
      if (!v) throw EngineError(InvalidIntegerMessage(values_[i]));
      sum = AddWrapping(sum, *v);
      p += k.size();
      matched = true;
      break;
    }
    if (!matched) ++p;
  }
  return static_cast<std::int16_t>(sum);
}

const std::vector<std::string>& DefaultTableLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> l;
    for (int i = 0; i < 26; ++i)
      l.push_back(std::string(1, static_cast<char>('a' + i)) + "=" + std::to_string(i + 1));
    return l;
  }();
  return lines;
}

}  // namespace engine
