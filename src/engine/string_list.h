// The ordered string list the program keeps its tables, word lists and results in:
// unsorted (file order, duplicates kept) or sorted (each entry at its place, an entry that
// compares equal to one present is ignored). At most kMaxListEntries entries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_io.h"

namespace engine {

// <0, 0, >0 like strcmp. The windows hand in a case-insensitive, locale-aware comparison;
// tests use AsciiCaseInsensitiveCompare.
using CompareFn = std::function<int(std::string_view, std::string_view)>;

// Case-insensitive for ASCII letters, bytes otherwise; equal only when equal after folding.
int AsciiCaseInsensitiveCompare(std::string_view a, std::string_view b);

class StringList {
 public:
  explicit StringList(CompareFn compare = AsciiCaseInsensitiveCompare);

  std::size_t Count() const { return pending_ ? pendingCount_ : items_.size(); }
  const std::string& operator[](std::size_t i) const {
    Settle();
    return items_[i];
  }
  const std::vector<std::string>& Items() const {
    Settle();
    return items_;
  }
  bool Sorted() const { return sorted_; }

  // Unsorted: appends. Sorted: inserts at its place, or does nothing for a duplicate.
  // Returns false when the entry was ignored as a duplicate. Throws EngineError
  // (kListIndexOutOfBounds) when the list is full. The entry is cut to 255 bytes.
  bool Add(std::string entry);
  void Clear() {
    pending_.reset();
    items_.clear();
  }
  // Switching to sorted sorts at once (stable: entries that compare equal keep their
  // order); duplicates already present stay.
  void SetSorted(bool sorted);
  // Clear, then Add each line under the current mode.
  void Assign(const std::vector<std::string>& lines);
  void Assign(std::vector<std::string>&& lines);
  // The entries are the first `count` lines ForEachLine gives of *text but those whose
  // numbers `skipped` holds (ascending), kept as that one block until an entry is first
  // read or the list changes. A list loaded and never used then costs no string per entry.
  // Sorted: the lines kept must be in strictly ascending order.
  void AssignLines(std::shared_ptr<const std::string> text, std::size_t count,
                   std::vector<std::size_t> skipped = {});
  // True while the entries are still the block AssignLines gave.
  bool Pending() const { return pending_ != nullptr; }

  const CompareFn& Compare() const { return compare_; }

 private:
  int Cmp(std::string_view a, std::string_view b) const {
    return plain_ ? plain_(a, b) : compare_(a, b);
  }
  template <typename Lines>
  void AssignFrom(Lines&& lines);
  void Settle() const {
    if (pending_) MakePendingEntries();
  }
  void MakePendingEntries() const;

  CompareFn compare_;
  // The comparison as a plain function when it is one, to spare the indirection.
  int (*plain_)(std::string_view, std::string_view) = nullptr;
  mutable std::vector<std::string> items_;
  mutable std::shared_ptr<const std::string> pending_;
  std::size_t pendingCount_ = 0;
  mutable std::vector<std::size_t> pendingSkipped_;
  bool sorted_ = false;
};

}  // namespace engine
