#include "engine/string_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/errors.h"
#include "engine/text.h"

namespace engine {

int AsciiCaseInsensitiveCompare(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  // Entries share long prefixes ("00054=..."): skip the bytes that are equal as they are,
  // eight at a time, before folding.
  while (i + 8 <= n) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
    i += 8;
  }
  for (; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    x = AsciiUpper(x);
    y = AsciiUpper(y);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

StringList::StringList(CompareFn compare)
    : compare_(compare ? std::move(compare) : CompareFn(AsciiCaseInsensitiveCompare)) {
  using Plain = int (*)(std::string_view, std::string_view);
  if (const Plain* f = compare_.target<Plain>()) plain_ = *f;
}

bool StringList::Add(std::string entry) {
  Settle();
  if (entry.size() > kMaxText) entry.resize(kMaxText);
  if (!sorted_) {
    if (items_.size() >= kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
    items_.push_back(std::move(entry));
    return true;
  }
  // Fast path for entries arriving in order, as a saved file reads back.
  if (items_.empty() || Cmp(items_.back(), entry) < 0) {
    if (items_.size() >= kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
    items_.push_back(std::move(entry));
    return true;
  }
  auto at =
      std::lower_bound(items_.begin(), items_.end(), entry,
                       [&](const std::string& a, const std::string& b) { return Cmp(a, b) < 0; });
  if (at != items_.end() && Cmp(*at, entry) == 0) return false;
  if (items_.size() >= kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
  items_.insert(at, std::move(entry));
  return true;
}

void StringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    Settle();
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const std::string& a, const std::string& b) { return Cmp(a, b) < 0; });
  }
  sorted_ = sorted;
}

void StringList::Assign(const std::vector<std::string>& lines) {
  AssignFrom(lines);
}
void StringList::Assign(std::vector<std::string>&& lines) {
  AssignFrom(std::move(lines));
}

void StringList::AssignLines(std::shared_ptr<const std::string> text, std::size_t count,
                             std::vector<std::size_t> skipped) {
  items_ = std::vector<std::string>();  // the previous list's room goes too
  pending_ = std::move(text);
  pendingCount_ = count - skipped.size();
  pendingSkipped_ = std::move(skipped);
}

void StringList::MakePendingEntries() const {
  // Reserved once: the count is known.
  items_.reserve(pendingCount_);
  const std::size_t lines = pendingCount_ + pendingSkipped_.size();
  std::size_t number = 0;
  auto skip = pendingSkipped_.begin();
  ForEachLine(*pending_, lines, [&](std::string_view line) {
    if (skip != pendingSkipped_.end() && *skip == number)
      ++skip;
    else
      items_.emplace_back(line);
    ++number;
  });
  pending_.reset();
  pendingSkipped_ = std::vector<std::size_t>();
}

template <typename Lines>
void StringList::AssignFrom(Lines&& lines) {
  pending_.reset();
  constexpr bool kMove = !std::is_lvalue_reference_v<Lines>;
  auto take = [](auto& l) -> std::string {
    if constexpr (kMove) {
      if (l.size() > kMaxText) l.resize(kMaxText);
      return std::move(l);
    } else {
      return Cut(l);
    }
  };
  items_.clear();
  if (lines.size() > kMaxListEntries) {
    // Fill up to the limit, then fail as one more Add would.
    for (auto& l : lines) Add(take(l));
    return;
  }
  if constexpr (kMove) {
    // A file read back as it was saved (in order, no two equal) becomes the list as it
    // is, without a second vector.
    for (std::string& l : lines)
      if (l.size() > kMaxText) l.resize(kMaxText);
    bool asItIs = true;
    if (sorted_)
      for (std::size_t i = 1; i < lines.size() && asItIs; ++i)
        asItIs = Cmp(lines[i - 1], lines[i]) < 0;
    if (asItIs) {
      items_ = std::forward<Lines>(lines);
      return;
    }
  }
  items_.reserve(lines.size());
  if (!sorted_) {
    for (auto& l : lines) items_.push_back(take(l));
    return;
  }
  // One insertion after another keeps the first of every group of equal entries, in
  // order. Lines that come in order (a saved file) need one comparison each; from the
  // first line out of order on, all are sorted stably and the later members of each
  // group dropped, which gives the same list without the quadratic inserts.
  std::size_t i = 0;
  bool ordered = true;
  for (; i < lines.size() && ordered; ++i) {
    std::string e = take(lines[i]);
    if (!items_.empty()) {
      const int c = Cmp(items_.back(), e);
      if (c == 0) continue;
      ordered = c < 0;
    }
    items_.push_back(std::move(e));
  }
  if (ordered) return;
  for (; i < lines.size(); ++i) items_.push_back(take(lines[i]));
  std::stable_sort(items_.begin(), items_.end(),
                   [&](const std::string& a, const std::string& b) { return Cmp(a, b) < 0; });
  auto last =
      std::unique(items_.begin(), items_.end(),
                  [&](const std::string& a, const std::string& b) { return Cmp(a, b) == 0; });
  items_.erase(last, items_.end());
}

}  // namespace engine
