// The active word list: a StringList that starts unsorted and turns sorted at the first
// save or recalculation of a run, then stays so. It remembers its entries as last loaded
// or saved, and the file as it was then, so an unchanged list is never written and a file
// changed by another program meanwhile is noticed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_io.h"
#include "engine/string_list.h"

namespace engine {

class WordList : public StringList {
 public:
  using StringList::StringList;

  // True when the entries differ from those as last loaded or saved (or a merge took
  // entries in). Entries only put in another order by a save do not count.
  bool Changed() const;
  // The entries as they are now count as the file's: nothing to save.
  void MarkSaved(std::optional<FileIdentity> identity);

  // The file as last loaded or saved; nullopt when there was none.
  const std::optional<FileIdentity>& DiskIdentity() const { return diskIdentity_; }
  // After a merge with the file as it is now: that state of the file is the list's.
  void SetDiskIdentity(std::optional<FileIdentity> identity) { diskIdentity_ = identity; }
  // True when the last load stopped at a Ctrl-Z before the end of the file.
  bool CutAtCtrlZ() const { return cutAtCtrlZ_; }

 private:
  friend ReadStatus LoadWordList(const std::string& path, WordList& list);
  friend bool SaveWordList(const std::string& path, WordList& list, WriteError* error);
  // The entries as they are now are the lines of *text, the file's bytes, but the lines
  // whose numbers `skipped` holds.
  void MarkSavedAs(std::shared_ptr<const std::string> text, std::optional<FileIdentity> identity,
                   std::vector<std::size_t> skipped = {});
  friend void MergeWordLists(WordList& list, const std::vector<std::string>& theirs);

  // The entries as last saved, end to end, and where each one ends: two blocks rather than
  // a copy of every string, as the copy is made at every save.
  std::string savedText_;
  std::vector<std::size_t> savedEnds_;
  // Or, after a load or a sorted save, the file's bytes: its lines are the entries as they
  // were then. After a load, the same block the list's entries point into.
  std::shared_ptr<const std::string> loadedText_;
  std::vector<std::size_t> loadedSkipped_;
  std::optional<FileIdentity> diskIdentity_;
  bool cutAtCtrlZ_ = false;
  bool merged_ = false;
};

// Replace the list's entries with the file's lines under the list's mode. The list counts
// as unchanged afterwards, with the file's identity; a missing file gives an empty list.
ReadStatus LoadWordList(const std::string& path, WordList& list);

// The bytes a save writes: every entry as a line (CR LF), in the order the sorted mode
// gives them (stable: equal entries keep their order, duplicates present stay).
std::string WordListBytes(const WordList& list);

// Switch to sorted mode, then write WordListBytes, replacing the file; on success the list
// counts as saved.
bool SaveWordList(const std::string& path, WordList& list, WriteError* error = nullptr);
// The same bytes written while the list keeps its order and mode (the save made while the
// program runs must not change what it shows); on success the list counts as saved.
bool SaveWordListCopy(const std::string& path, WordList& list, WriteError* error = nullptr);

// Keep both sets of words: the list's entries and each of theirs that equals none of them
// (by the list's comparison), in sorted mode, counting as changed. Throws EngineError
// (kListIndexOutOfBounds), the list as it was, when the union would not fit.
void MergeWordLists(WordList& list, const std::vector<std::string>& theirs);

}  // namespace engine
