// The state the main window owns and every command shares: the active table, its word
// list and the two file names, with loading and saving as the commands run them.
#pragma once

#include <string>

#include "engine/evaluation_table.h"
#include "engine/word_list.h"

namespace engine {

enum class LoadResult {
  Loaded,
  NoTables,          // no table file found: nothing changed
  TableUnreadable,   // the table file could not be read: table in memory unchanged
  WordListOverflow,  // the word-list file could not be read: the load ends there
};

enum class SaveResult {
  Saved,
  Refused,      // the list was not loaded in full from activeWordListFile: nothing written
  WriteFailed,  // the file could not be written: the old file is whole
  Unchanged,    // the entries are the file's as loaded or last saved: nothing written
};

// file when it exists, else the first "*.tab" of programDir (alphabetical) as a complete name
// (programDir joined with the entry); empty when programDir has no table.
std::string ExistingTableFile(const std::string& file, const std::string& programDir);

class Workspace {
 public:
  explicit Workspace(CompareFn compare = AsciiCaseInsensitiveCompare);

  EvaluationTable table;
  WordList wordList;
  std::string activeTableFile;
  std::string activeWordListFile;

  // The load of the active table and its word list. When activeTableFile names no
  // existing file, the first "*.tab" of programDir (alphabetical) is taken and
  // activeTableFile becomes its complete name (programDir joined with the entry).
  // Sets activeWordListFile to the derived name before reading the table.
  LoadResult LoadEvalTable(const std::string& programDir, const ProgressFn& progress = {});

  // Sorted mode, then the list to activeWordListFile. Refused unless the list holds that
  // file's entries as last loaded in full (or the file was absent at the load). error
  // receives the reason of a WriteFailed.
  SaveResult SaveWordList(WriteError* error = nullptr);
  // The save of a close or a switch: as SaveWordList, but Unchanged, writing nothing,
  // when the entries are those last loaded or saved (the list still turns sorted).
  SaveResult SaveChangedWordList(WriteError* error = nullptr);
  // The save made while the program runs: the same bytes as SaveChangedWordList, under
  // the same rules, but the list keeps its order and mode.
  SaveResult AutosaveWordList(WriteError* error = nullptr);

  // The entries changed since the load or the last save.
  bool WordListChanged() const { return wordList.Changed(); }
  // The list's file exists and is not as it was at the load or the last save: another
  // program wrote it meanwhile. False when the list belongs to no file.
  bool WordListChangedOnDisk() const;
  // "Keep both sets of words": the file's entries as it is now merged into the list
  // (MergeWordLists), which then counts as holding the file as it is now. The status of
  // the read; the list is unchanged unless Ok. Throws EngineError as MergeWordLists does.
  ReadStatus MergeWordListFromDisk();
  // The last load of the word list stopped before the end of its file (at a Ctrl-Z, or
  // a line or count too many), so it is never written back over.
  bool WordListLoadedPartly() const { return loadedPartly_; }

  // The file the word list belongs to; empty when it belongs to none.
  const std::string& WordListOwner() const { return owner_; }
  // For commands that make the list belong to its file by other means (e.g. New making
  // a fresh, empty word list for a new table).
  void SetWordListOwner(std::string file) { owner_ = std::move(file); }

  // The text's value under the active table (text before the first ":" is the caller's).
  std::int16_t Evaluate(std::string_view text) const { return table.EvaluateText(text); }

 private:
  bool MaySave() const { return !owner_.empty() && owner_ == activeWordListFile; }

  std::string owner_;
  bool loadedPartly_ = false;
};

}  // namespace engine
