#include "engine/word_list.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/lines.h"

namespace engine {

bool WordList::Changed() const {
  if (merged_) return true;
  if (loadedText_) {
    if (Untouched()) return false;
    std::size_t i = 0, number = 0;
    auto skip = loadedSkipped_.begin();
    bool differs = false;
    ForEachLine(*loadedText_, kMaxListEntries, [&](std::string_view line) {
      if (skip != loadedSkipped_.end() && *skip == number++) {
        ++skip;
        return;
      }
      differs = differs || i >= Count() || (*this)[i] != line;
      ++i;
    });
    return differs || i != Count();
  }
  if (Count() != savedEnds_.size()) return true;
  const std::string_view saved(savedText_);
  std::size_t start = 0;
  for (std::size_t i = 0; i < Count(); ++i) {
    if ((*this)[i] != saved.substr(start, savedEnds_[i] - start)) return true;
    start = savedEnds_[i];
  }
  return false;
}

void WordList::MarkSaved(std::optional<FileIdentity> identity) {
  diskIdentity_ = identity;
  merged_ = false;
  // Entries untouched since the load are the loaded block itself.
  if (Untouched()) return;
  std::size_t total = 0;
  for (std::string_view e : Items()) total += e.size();
  savedText_.clear();
  savedText_.reserve(total);
  savedEnds_.clear();
  savedEnds_.reserve(Count());
  for (std::string_view e : Items()) {
    savedText_ += e;
    savedEnds_.push_back(savedText_.size());
  }
  loadedText_.reset();
  loadedSkipped_ = std::vector<std::size_t>();
}

void WordList::MarkSavedAs(std::shared_ptr<const std::string> text,
                           std::optional<FileIdentity> identity, std::vector<std::size_t> skipped) {
  savedText_ = std::string();
  savedEnds_ = std::vector<std::size_t>();
  loadedText_ = std::move(text);
  loadedSkipped_ = std::move(skipped);
  diskIdentity_ = identity;
  merged_ = false;
}

ReadStatus LoadWordList(const std::string& path, WordList& list) {
  auto bytes = std::make_shared<std::string>();
  FileIdentity identity;
  const ReadStatus status = ReadTextFile(path, *bytes, &identity);
  if (status != ReadStatus::Ok) {
    list.Assign(std::vector<std::string>());
    list.MarkSaved(std::nullopt);
    list.cutAtCtrlZ_ = false;
    return status;
  }
  list.cutAtCtrlZ_ = CtrlZCutsText(*bytes);
  // A sorted list takes the lines as they are only when a save could have written them: in
  // ascending order, where a line equal to the one before is left out as Assign would.
  const bool sorted = list.Sorted();
  const CompareFn& compare = list.Compare();
  bool ordered = true;
  std::string_view previous;
  std::size_t count = 0;
  std::vector<std::size_t> skipped;
  LineSpans kept;
  // A guess from the shortest usual line ("00001=a" CR LF), not to grow the vectors often.
  kept.Reserve(std::min(kMaxListEntries, bytes->size() / 9 + 1));
  const ReadStatus lines = ForEachLine(*bytes, kMaxListEntries, [&](std::string_view line) {
    bool keep = true;
    if (sorted && ordered && count > 0) {
      const int c = compare(previous, line);
      if (c == 0) {
        skipped.push_back(count);
        keep = false;
      }
      ordered = c <= 0;
    }
    if (keep) kept.Add(static_cast<std::size_t>(line.data() - bytes->data()), line.size());
    previous = line;
    ++count;
  });
  if (sorted && (!ordered || lines != ReadStatus::Ok)) {
    // Sorting needs every entry now.
    const LinesResult r = SplitLines(*bytes);
    list.Assign(r.lines);
    list.MarkSaved(identity);
    return r.status;
  }
  // The file's bytes are the one block the entries point into, and the entries as loaded;
  // a failure keeps the lines before it, as a partial load would. No view is made until
  // the entries are wanted.
  list.AssignLines(bytes, std::move(kept));
  list.MarkSavedAs(std::move(bytes), identity, std::move(skipped));
  return lines;
}

namespace {

std::vector<std::string_view> SortedItems(const WordList& list) {
  std::vector<std::string_view> items = list.Items();
  if (!list.Sorted()) {
    const CompareFn& compare = list.Compare();
    std::stable_sort(items.begin(), items.end(),
                     [&](std::string_view a, std::string_view b) { return compare(a, b) < 0; });
  }
  return items;
}

bool Write(const std::string& path, std::string_view bytes, WordList& list, WriteError* error) {
  if (!WriteFileAtomic(path, bytes, error)) return false;
  list.MarkSaved(IdentityOf(path));
  return true;
}

}  // namespace

std::string WordListBytes(const WordList& list) {
  return JoinLines(list.Sorted() ? list.Items() : SortedItems(list));
}

bool SaveWordList(const std::string& path, WordList& list, WriteError* error) {
  list.SetSorted(true);
  // The bytes written are the entries in their order: they serve as the saved state too.
  auto bytes = std::make_shared<const std::string>(JoinLines(list.Items()));
  if (!WriteFileAtomic(path, *bytes, error)) return false;
  list.MarkSavedAs(std::move(bytes), IdentityOf(path));
  return true;
}

bool SaveWordListCopy(const std::string& path, WordList& list, WriteError* error) {
  return Write(path, WordListBytes(list), list, error);
}

void MergeWordLists(WordList& list, const std::vector<std::string>& theirs) {
  const CompareFn& compare = list.Compare();
  auto less = [&](std::string_view a, std::string_view b) { return compare(a, b) < 0; };
  const std::vector<std::string_view> ours = SortedItems(list);
  std::vector<std::string> extra;
  for (const std::string& entry : theirs) {
    std::string e = Cut(entry);
    if (!std::binary_search(ours.begin(), ours.end(), e, less)) extra.push_back(std::move(e));
  }
  std::stable_sort(extra.begin(), extra.end(), less);
  extra.erase(
      std::unique(extra.begin(), extra.end(),
                  [&](const std::string& a, const std::string& b) { return compare(a, b) == 0; }),
      extra.end());
  if (ours.size() + extra.size() > kMaxListEntries) throw EngineError(kListIndexOutOfBounds);
  // Ours sorted, then theirs added at their places: the sorted list a save would make.
  std::vector<std::string_view> merged;
  merged.reserve(ours.size() + extra.size());
  std::merge(ours.begin(), ours.end(), extra.begin(), extra.end(), std::back_inserter(merged),
             less);
  list.SetSorted(false);
  list.AssignViews(merged);
  list.SetSorted(true);
  list.merged_ = true;
}

}  // namespace engine
