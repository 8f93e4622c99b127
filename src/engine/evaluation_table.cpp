#include "engine/evaluation_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>

#include "engine/errors.h"
#include "engine/scanner.h"
#include "engine/text.h"
#include "engine/utf8.h"

namespace engine {

namespace {

inline std::uint16_t AddWrapping(std::uint16_t sum, std::int32_t value) {
  return static_cast<std::uint16_t>(sum + static_cast<std::uint32_t>(value));
}

}  // namespace

struct EvaluationTable::LazyScanner {
  std::once_flag once;
  std::shared_ptr<const Scanner> built;
};

EvaluationTable::EvaluationTable() : scanner_(std::make_shared<LazyScanner>()) {}
EvaluationTable::~EvaluationTable() = default;
EvaluationTable::EvaluationTable(const EvaluationTable&) = default;
EvaluationTable& EvaluationTable::operator=(const EvaluationTable&) = default;
EvaluationTable::EvaluationTable(EvaluationTable&&) noexcept = default;
EvaluationTable& EvaluationTable::operator=(EvaluationTable&&) noexcept = default;

// A stripped line: its own bytes when stripping leaves it as it is, else a copy in a pool
// that the caller keeps while the table is built.
struct EvaluationTable::Line {
  const char* text;
  std::uint16_t length;
  std::uint16_t keyLength;  // the whole length for a line without "="
  bool hasEquals;
};

// raw: at most kMaxText bytes. poolEnd moves past what a changed line takes.
// utf8: a UTF-8 table, whose bytes of 0x80 and more are letters and stay.
EvaluationTable::Line EvaluationTable::StripLine(std::string_view raw, char*& poolEnd, bool utf8) {
  Line l;
  // Printable, and no quote to think about: the line strips to itself.
  bool odd = false;
  for (char ch : raw) {
    const auto c = static_cast<unsigned char>(ch);
    odd |= (!IsPrintable(c) & !(utf8 & (c >= 0x80))) | (c == '\'');
  }
  if (!odd) {
    l.text = raw.data();
    l.length = static_cast<std::uint16_t>(raw.size());
  } else {
    char* out = poolEnd;
    const std::size_t len = utf8 ? StripUtf8Into(raw, out) : StripInto(raw, out);
    poolEnd += len;
    l.text = out;
    l.length = static_cast<std::uint16_t>(len);
  }
  const void* at = std::memchr(l.text, '=', l.length);
  const std::size_t eq =
      at ? static_cast<std::size_t>(static_cast<const char*>(at) - l.text) : l.length;
  l.hasEquals = eq < l.length;
  l.keyLength = static_cast<std::uint16_t>(eq);
  return l;
}

EvaluationTable EvaluationTable::FromLines(const std::vector<std::string>& lines,
                                           const ProgressFn& progress) {
  std::size_t total = 0;
  for (const std::string& raw : lines) total += raw.size() < kMaxText ? raw.size() : kMaxText;
  std::unique_ptr<char[]> pool(new char[total + 1]);
  char* poolEnd = pool.get();
  std::vector<Line> stripped;
  stripped.reserve(lines.size());
  const TableEncoding encoding = TableEncodingOf(lines);
  const bool utf8 = encoding.utf8;
  for (const std::string& raw : lines) {
    std::string_view line = CutUtf8(raw, kMaxText);
    if (stripped.empty()) line = WithoutByteOrderMark(line);
    stripped.push_back(StripLine(line, poolEnd, utf8));
  }
  EvaluationTable table = FromStripped(stripped, progress);
  table.SetUtf8(utf8);
  table.nonUtf8Line_ = encoding.nonUtf8Line;
  return table;
}

ReadStatus EvaluationTable::FromBytes(std::string_view bytes, EvaluationTable& table,
                                      const ProgressFn& progress) {
  // The stripped lines are no longer than the lines, which are no longer than the bytes.
  std::unique_ptr<char[]> pool(new char[bytes.size() + 1]);
  char* poolEnd = pool.get();
  std::vector<Line> stripped;
  stripped.reserve(std::min<std::size_t>(kMaxListEntries, bytes.size() / 4 + 1));  // a guess
  // The kind is told from the whole file, a byte-order mark included: with ASCII keys it
  // still makes a UTF-8 table.
  const TableEncoding encoding = TableEncodingOf(bytes);
  const bool utf8 = encoding.utf8;
  const ReadStatus status = ForEachLine(bytes, kMaxListEntries, [&](std::string_view raw) {
    stripped.push_back(
        StripLine(stripped.empty() ? WithoutByteOrderMark(raw) : raw, poolEnd, utf8));
  });
  if (status == ReadStatus::Ok) {
    table = FromStripped(stripped, progress);
    table.SetUtf8(utf8);
    table.nonUtf8Line_ = encoding.nonUtf8Line;
  }
  return status;
}

EvaluationTable EvaluationTable::FromKeys(const std::vector<std::string>& keys,
                                          const std::vector<std::string>& values) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
    if (!keys[i].empty()) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].size() > keys[b].size(); });
  EvaluationTable table;
  for (std::size_t i : order) {
    table.keys_.push_back(Cut(keys[i]));
    table.values_.push_back(Cut(values[i]));
  }
  table.caseSensitive_ =
      std::any_of(table.keys_.begin(), table.keys_.end(), [](const std::string& k) {
        return std::none_of(k.begin(), k.end(), [](char c) { return AsciiUpper(c) != c; });
      });
  table.SetUtf8(IsUtf8Table(table.keys_));
  return table;
}

void EvaluationTable::SetUtf8(bool utf8) {
  utf8_ = utf8;
  scriptLetters_ = utf8 && std::any_of(keys_.begin(), keys_.end(), [](const std::string& key) {
                     return HoldsHebrewOrGreek(key);
                   });
}

EvaluationTable EvaluationTable::FromStripped(const std::vector<Line>& stripped,
                                              const ProgressFn& progress) {
  EvaluationTable table;
  const std::size_t n = stripped.size();
  if (n == 0) return table;
  const double step = 100.0 / static_cast<double>(n);
  double percent = 0;
  const bool reporting = static_cast<bool>(progress);
  auto advance = [&]() {
    if (!reporting) return;
    percent += step;
    progress(percent);
  };

  std::array<std::uint32_t, kMaxText + 2> count{};
  for (const Line& l : stripped) ++count[kMaxText - l.keyLength];
  // Counting sort by key length, longest first: stable, like the passes it replaces.
  std::uint32_t start = 0;
  for (std::uint32_t& c : count) {
    std::uint32_t here = c;
    c = start;
    start += here;
  }
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i)
    order[count[kMaxText - stripped[i].keyLength]++] = static_cast<std::uint32_t>(i);
  if (reporting)
    for (std::size_t i = 0; i < n; ++i) advance();

  table.keys_.reserve(n);
  table.values_.reserve(n);
  for (std::uint32_t idx : order) {
    const Line& l = stripped[idx];
    if (!l.hasEquals) continue;
    // An empty key would match everywhere without consuming anything.
    if (l.keyLength > 0) {
      const char* text = l.text;
      table.keys_.emplace_back(text, l.keyLength);
      table.values_.emplace_back(text + l.keyLength + 1, l.length - l.keyLength - 1u);
    }
    advance();
  }

  for (const std::string& key : table.keys_) {
    if (std::none_of(key.begin(), key.end(), [](char c) { return AsciiUpper(c) != c; })) {
      table.caseSensitive_ = 1;
      break;
    }
    advance();
  }
  return table;
}

bool EvaluationTable::KeysMatch(std::string_view piece, std::string_view key) const {
  if (caseSensitive_) return piece == key;
  return AsciiEqualIgnoringCase(piece, key);
}

const Scanner& EvaluationTable::Scan() const {
  LazyScanner& lazy = *scanner_;
  std::call_once(lazy.once,
                 [&] { lazy.built = BuildScanner(keys_, values_, caseSensitive_ != 0); });
  return *lazy.built;
}

std::int16_t EvaluationTable::EvaluateText(std::string_view text) const {
  // Nothing to scan is worth 0 under any table: the scan is built for the first text, not
  // for the empty entry a window starts with.
  if (text.empty()) return 0;
  return ScanText(Scan(), text, values_);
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
    l.reserve(26);
    for (int i = 0; i < 26; ++i)
      l.push_back(std::string(1, static_cast<char>('a' + i)) + "=" + std::to_string(i + 1));
    return l;
  }();
  return lines;
}

}  // namespace engine
