#include "engine/string_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

EntryStore& EntryStore::operator=(const EntryStore& other) {
  if (this != &other) {
    blocks_ = other.blocks_;
    free_ = nullptr;  // the free end stays the other store's
    left_ = 0;
  }
  return *this;
}

EntryStore::EntryStore(EntryStore&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      free_(std::exchange(other.free_, nullptr)),
      left_(std::exchange(other.left_, 0)) {
  other.blocks_.clear();
}

EntryStore& EntryStore::operator=(EntryStore&& other) noexcept {
  if (this != &other) {
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    free_ = std::exchange(other.free_, nullptr);
    left_ = std::exchange(other.left_, 0);
  }
  return *this;
}

void EntryStore::Reserve(std::size_t bytes) {
  if (bytes <= left_) return;
  // Blocks of at least 64 KiB: one per couple of thousand entries added one by one.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  const std::size_t size = std::max(bytes, kBlock);
  std::shared_ptr<char[]> block(new char[size]);
  free_ = block.get();
  left_ = size;
  blocks_.push_back(std::move(block));
}

std::string_view EntryStore::Keep(std::string_view bytes) {
  if (bytes.empty()) return {};
  Reserve(bytes.size());
  char* at = free_;
  std::memcpy(at, bytes.data(), bytes.size());
  free_ += bytes.size();
  left_ -= bytes.size();
  return {at, bytes.size()};
}

void EntryStore::Share(std::shared_ptr<const std::string> block) {
  blocks_.push_back(std::move(block));
}

StringList::StringList(CompareFn compare)
    : compare_(compare ? std::move(compare) : CompareFn(AsciiCaseInsensitiveCompare)) {
  using Plain = int (*)(std::string_view, std::string_view);
  if (const Plain* f = compare_.target<Plain>()) plain_ = *f;
}

std::vector<std::string> StringList::ItemStrings() const {
  const std::vector<std::string_view>& items = Items();
  return {items.begin(), items.end()};
}

void StringList::MakeViews() const {
  const std::size_t n = spans_.Count();
  items_.clear();
  items_.reserve(n);
  const char* const data = pending_->data();
  for (std::size_t i = 0; i < n; ++i)
    items_.emplace_back(data + spans_.starts[i], spans_.lengths[i]);
  pending_.reset();
  spans_ = LineSpans();
}

bool StringList::Add(std::string_view entry) {
  Settle();
  entry = entry.substr(0, kMaxText);
  auto full = [&] {
    if (items_.size() >= kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
  };
  // Unsorted, or sorted with the entry after the last, as a saved file reads back.
  if (!sorted_ || items_.empty() || Cmp(items_.back(), entry) < 0) {
    full();
    items_.push_back(store_.Keep(entry));
    untouched_ = false;
    return true;
  }
  auto at = std::lower_bound(items_.begin(), items_.end(), entry,
                             [&](std::string_view a, std::string_view b) { return Cmp(a, b) < 0; });
  if (at != items_.end() && Cmp(*at, entry) == 0) return false;
  full();
  const std::string_view kept = store_.Keep(entry);
  items_.insert(at, kept);
  untouched_ = false;
  return true;
}

void StringList::Clear() {
  pending_.reset();
  spans_ = LineSpans();
  items_ = std::vector<std::string_view>();
  store_ = EntryStore();
  untouched_ = false;
}

void StringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    Settle();
    std::stable_sort(items_.begin(), items_.end(),
                     [&](std::string_view a, std::string_view b) { return Cmp(a, b) < 0; });
    untouched_ = false;
  }
  sorted_ = sorted;
}

void StringList::Assign(const std::vector<std::string>& lines) {
  AssignFrom(lines);
}
void StringList::AssignViews(const std::vector<std::string_view>& lines) {
  AssignFrom(lines);
}

void StringList::AssignLines(std::shared_ptr<const std::string> text, LineSpans lines) {
  items_ = std::vector<std::string_view>();  // the previous list's room goes too
  store_ = EntryStore();
  store_.Share(text);
  pending_ = std::move(text);
  spans_ = std::move(lines);
  untouched_ = true;
}

template <typename Lines>
void StringList::AssignFrom(const Lines& lines) {
  // The lines are copied into a new store before the old one goes: they may be views of it.
  std::size_t total = 0;
  for (const auto& l : lines) total += std::min(l.size(), kMaxText);
  EntryStore store;
  store.Reserve(total);
  std::vector<std::string_view> kept;
  kept.reserve(lines.size());
  for (const auto& l : lines) kept.push_back(store.Keep(std::string_view(l).substr(0, kMaxText)));
  items_.clear();
  pending_.reset();
  spans_ = LineSpans();
  store_ = std::move(store);
  untouched_ = false;
  if (kept.size() > kMaxListEntries) {
    // Fill up to the limit, then fail as one more Add would.
    for (std::string_view l : kept) Add(l);
    return;
  }
  if (!sorted_) {
    items_ = std::move(kept);
    return;
  }
  // One insertion after another keeps the first of every group of equal entries, in
  // order. Lines that come in order (a saved file) need one comparison each; from the
  // first line out of order on, all are sorted stably and the later members of each
  // group dropped, which gives the same list without the quadratic inserts.
  std::size_t out = 0, i = 0;
  bool ordered = true;
  for (; i < kept.size() && ordered; ++i) {
    if (out > 0) {
      const int c = Cmp(kept[out - 1], kept[i]);
      if (c == 0) continue;
      ordered = c < 0;
    }
    kept[out++] = kept[i];
  }
  for (; i < kept.size(); ++i) kept[out++] = kept[i];
  kept.resize(out);
  if (!ordered) {
    std::stable_sort(kept.begin(), kept.end(),
                     [&](std::string_view a, std::string_view b) { return Cmp(a, b) < 0; });
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [&](std::string_view a, std::string_view b) { return Cmp(a, b) == 0; }),
               kept.end());
  }
  items_ = std::move(kept);
}

}  // namespace engine
