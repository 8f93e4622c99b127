// The ordered string list the program keeps its tables, word lists and results in:
// unsorted (file order, duplicates kept) or sorted (each entry at its place, an entry that
// compares equal to one present is ignored). At most kMaxListEntries entries.
#pragma once

#include <cstdint>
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

// Where a list's entries keep their bytes: a few large blocks instead of a string each, so
// a loaded list is its file's bytes and a list of 16,368 entries a handful of allocations.
// The bytes an entry points to never change; copies of a list share the blocks, and each
// writes new entries only to blocks of its own.
class EntryStore {
 public:
  EntryStore() = default;
  EntryStore(const EntryStore& other) : blocks_(other.blocks_) {}
  EntryStore& operator=(const EntryStore& other);
  EntryStore(EntryStore&& other) noexcept;
  EntryStore& operator=(EntryStore&& other) noexcept;
  ~EntryStore() = default;

  // A copy of bytes in the store.
  std::string_view Keep(std::string_view bytes);
  // Room for `bytes` more bytes in one block, so the next Keeps fill it.
  void Reserve(std::size_t bytes);
  // Keeps block alive as long as the store: entries may point into it.
  void Share(std::shared_ptr<const std::string> block);

 private:
  std::vector<std::shared_ptr<const void>> blocks_;
  char* free_ = nullptr;  // the unused end of the last block this store made
  std::size_t left_ = 0;
};

// Where each line a load keeps starts in the file's bytes and how long it is (at most 255
// bytes): five bytes a line where a view takes sixteen, for a list that may never be read.
struct LineSpans {
  std::vector<std::uint32_t> starts;
  std::vector<std::uint8_t> lengths;
  void Reserve(std::size_t n) {
    starts.reserve(n);
    lengths.reserve(n);
  }
  // start below 2^32: the lines kept are at most 16,368 of at most 4,098 bytes.
  void Add(std::size_t start, std::size_t length) {
    starts.push_back(static_cast<std::uint32_t>(start));
    lengths.push_back(static_cast<std::uint8_t>(length));
  }
  std::size_t Count() const { return starts.size(); }
};

class StringList {
 public:
  explicit StringList(CompareFn compare = AsciiCaseInsensitiveCompare);

  std::size_t Count() const { return pending_ ? spans_.Count() : items_.size(); }
  // Views of the list's own bytes: valid until the list next changes (like references
  // into a vector). ItemStrings gives copies to keep beyond that.
  std::string_view operator[](std::size_t i) const {
    if (pending_) return {pending_->data() + spans_.starts[i], spans_.lengths[i]};
    return items_[i];
  }
  const std::vector<std::string_view>& Items() const {
    Settle();
    return items_;
  }
  std::vector<std::string> ItemStrings() const;
  bool Sorted() const { return sorted_; }

  // Unsorted: appends. Sorted: inserts at its place, or does nothing for a duplicate.
  // Returns false when the entry was ignored as a duplicate. Throws EngineError
  // (kListIndexOutOfBounds) when the list is full. The entry is cut to 255 bytes.
  bool Add(std::string_view entry);
  void Clear();
  // Switching to sorted sorts at once (stable: entries that compare equal keep their
  // order); duplicates already present stay.
  void SetSorted(bool sorted);
  // Clear, then Add each line under the current mode. The lines may be the list's own.
  void Assign(const std::vector<std::string>& lines);
  void AssignViews(const std::vector<std::string_view>& lines);
  // The entries are the spans of *text `lines` gives, taken as they are: the list keeps
  // *text as its bytes, and makes the views when Items() is first wanted or the list
  // changes. Sorted: the lines must be in strictly ascending order.
  void AssignLines(std::shared_ptr<const std::string> text, LineSpans lines);
  // True while the entries are those AssignLines gave, unchanged since.
  bool Untouched() const { return untouched_; }

  const CompareFn& Compare() const { return compare_; }

 private:
  int Cmp(std::string_view a, std::string_view b) const {
    return plain_ ? plain_(a, b) : compare_(a, b);
  }
  template <typename Lines>
  void AssignFrom(const Lines& lines);
  void Settle() const {
    if (pending_) MakeViews();
  }
  void MakeViews() const;

  CompareFn compare_;
  // The comparison as a plain function when it is one, to spare the indirection.
  int (*plain_)(std::string_view, std::string_view) = nullptr;
  mutable std::vector<std::string_view> items_;
  // While set, the entries are spans_ of it, not yet made into items_.
  mutable std::shared_ptr<const std::string> pending_;
  mutable LineSpans spans_;
  EntryStore store_;
  bool sorted_ = false;
  bool untouched_ = false;
};

}  // namespace engine
