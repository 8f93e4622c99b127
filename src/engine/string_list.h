// The ordered string list the program keeps its tables, word lists and results in:
// unsorted (file order, duplicates kept) or sorted (each entry at its place, an entry that
// compares equal to one present is ignored). At most kMaxListEntries entries.
#pragma once

#include <functional>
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

  std::size_t Count() const { return items_.size(); }
  const std::string& operator[](std::size_t i) const { return items_[i]; }
  const std::vector<std::string>& Items() const { return items_; }
  bool Sorted() const { return sorted_; }

  // Unsorted: appends. Sorted: inserts at its place, or does nothing for a duplicate.
  // Returns false when the entry was ignored as a duplicate. Throws EngineError
  // (kListIndexOutOfBounds) when the list is full. The entry is cut to 255 bytes.
  bool Add(std::string entry);
  void Clear() { items_.clear(); }
  // Switching to sorted sorts at once (stable: entries that compare equal keep their
  // order); duplicates already present stay.
  void SetSorted(bool sorted);
  // Clear, then Add each line under the current mode.
  void Assign(const std::vector<std::string>& lines);
  void Assign(std::vector<std::string>&& lines);

  const CompareFn& Compare() const { return compare_; }

 private:
  int Cmp(std::string_view a, std::string_view b) const {
    return plain_ ? plain_(a, b) : compare_(a, b);
  }
  template <typename Lines>
  void AssignFrom(Lines&& lines);

  CompareFn compare_;
  // The comparison as a plain function when it is one, to spare the indirection.
  int (*plain_)(std::string_view, std::string_view) = nullptr;
  std::vector<std::string> items_;
  bool sorted_ = false;
};

}  // namespace engine
