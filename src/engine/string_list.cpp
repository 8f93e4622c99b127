#include "engine/string_list.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/text.h"

namespace engine {

int AsciiCaseInsensitiveCompare(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

StringList::StringList(CompareFn compare)
    : compare_(compare ? std::move(compare) : CompareFn(AsciiCaseInsensitiveCompare)) {}

bool StringList::Add(std::string entry) {
  if (entry.size() > kMaxText) entry.resize(kMaxText);
  if (!sorted_) {
    if (items_.size() >= kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
    items_.push_back(std::move(entry));
    return true;
  }
  // Fast path for entries arriving in order, as a saved file reads back.
  if (items_.empty() || compare_(items_.back(), entry) < 0) {
    if (items_.size() >= kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
    items_.push_back(std::move(entry));
    return true;
  }
  auto at = std::lower_bound(
      items_.begin(), items_.end(), entry,
      [&](const std::string& a, const std::string& b) { return compare_(a, b) < 0; });
  if (at != items_.end() && compare_(*at, entry) == 0) return false;
  if (items_.size() >= kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
  items_.insert(at, std::move(entry));
  return true;
}

void StringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    std::stable_sort(items_.begin(), items_.end(), [&](const std::string& a, const std::string& b) {
      return compare_(a, b) < 0;
    });
  }
  sorted_ = sorted;
}

void StringList::Assign(const std::vector<std::string>& lines) {
  items_.clear();
  if (!sorted_) {
    if (lines.size() > kMaxListEntries) {
      // Fill up to the limit, then fail as one more Add would.
      for (const std::string& l : lines) Add(l);
      return;
    }
    items_.reserve(lines.size());
    for (const std::string& l : lines) items_.push_back(Cut(l));
    return;
  }
  // One insertion after another keeps the first of every group of equal entries, in
  // order; a stable sort followed by dropping the later members of each group gives the
  // same list without the quadratic inserts.
  std::vector<std::string> all;
  all.reserve(lines.size());
  for (const std::string& l : lines) all.push_back(Cut(l));
  auto less = [&](const std::string& a, const std::string& b) { return compare_(a, b) < 0; };
  bool ordered = std::is_sorted(all.begin(), all.end(), less);
  if (!ordered) std::stable_sort(all.begin(), all.end(), less);
  auto last = std::unique(all.begin(), all.end(), [&](const std::string& a, const std::string& b) {
    return compare_(a, b) == 0;
  });
  all.erase(last, all.end());
  if (all.size() > kMaxListEntries) {
    // Too many distinct entries: replay the inserts so the list fails where Add would.
    for (const std::string& l : lines) Add(l);
    return;
  }
  items_ = std::move(all);
}

}  // namespace engine
