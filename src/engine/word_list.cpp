#include "engine/word_list.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/lines.h"

namespace engine {

bool WordList::Changed() const {
  if (merged_ || Count() != savedEnds_.size()) return true;
  const std::string_view saved(savedText_);
  std::size_t start = 0;
  for (std::size_t i = 0; i < Count(); ++i) {
    if ((*this)[i] != saved.substr(start, savedEnds_[i] - start)) return true;
    start = savedEnds_[i];
  }
  return false;
}

void WordList::MarkSaved(std::optional<FileIdentity> identity) {
  std::size_t total = 0;
  for (const std::string& e : Items()) total += e.size();
  savedText_.clear();
  savedText_.reserve(total);
  savedEnds_.clear();
  savedEnds_.reserve(Count());
  for (const std::string& e : Items()) {
    savedText_ += e;
    savedEnds_.push_back(savedText_.size());
  }
  diskIdentity_ = identity;
  merged_ = false;
}

ReadStatus LoadWordList(const std::string& path, WordList& list) {
  std::string bytes;
  FileIdentity identity;
  ReadStatus status = ReadTextFile(path, bytes, &identity);
  LinesResult r;
  if (status == ReadStatus::Ok) r = SplitLines(bytes);
  // A failed read leaves what was read before the failure, as a partial load would.
  list.Assign(std::move(r.lines));
  list.MarkSaved(status == ReadStatus::Ok ? std::optional<FileIdentity>(identity) : std::nullopt);
  list.cutAtCtrlZ_ = status == ReadStatus::Ok && CtrlZCutsText(bytes);
  return status == ReadStatus::Ok ? r.status : status;
}

namespace {

std::vector<std::string> SortedItems(const WordList& list) {
  std::vector<std::string> items = list.Items();
  if (!list.Sorted()) {
    const CompareFn& compare = list.Compare();
    std::stable_sort(items.begin(), items.end(),
                     [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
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
  return Write(path, JoinLines(list.Items()), list, error);
}

bool SaveWordListCopy(const std::string& path, WordList& list, WriteError* error) {
  return Write(path, WordListBytes(list), list, error);
}

void MergeWordLists(WordList& list, const std::vector<std::string>& theirs) {
  const CompareFn& compare = list.Compare();
  auto less = [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; };
  std::vector<std::string> ours = SortedItems(list);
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
  std::vector<std::string> merged;
  merged.reserve(ours.size() + extra.size());
  std::merge(ours.begin(), ours.end(), extra.begin(), extra.end(), std::back_inserter(merged),
             less);
  list.SetSorted(false);
  list.Assign(std::move(merged));
  list.SetSorted(true);
  list.merged_ = true;
}

}  // namespace engine
