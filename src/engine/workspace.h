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
  Refused,      // the list was not loaded in full from ActiveWordListFile: nothing written
  WriteFailed,  // the file could not be written: the old file is whole
};

class Workspace {
 public:
  explicit Workspace(CompareFn compare = AsciiCaseInsensitiveCompare);

  EvaluationTable table;
  WordList wordList;
  std::string ActiveTableFile;
  std::string ActiveWordListFile;

  // The load of the active table and its word list. When ActiveTableFile names no
  // existing file, the first "*.tab" of programDir (alphabetical) is taken and
  // ActiveTableFile becomes its complete name (programDir joined with the entry).
  // Sets ActiveWordListFile to the derived name before reading the table.
  LoadResult LoadEvalTable(const std::string& programDir, const ProgressFn& progress = {});

  // Sorted mode, then the list to ActiveWordListFile. Refused unless the list holds that
  // file's entries as last loaded in full (or the file was absent at the load).
  SaveResult SaveWordList();

  // The file the word list belongs to; empty when it belongs to none.
  const std::string& WordListOwner() const { return owner_; }
  // For commands that make the list belong to its file by other means (e.g. New making
  // a fresh, empty word list for a new table).
  void SetWordListOwner(std::string file) { owner_ = std::move(file); }

  // The text's value under the active table (text before the first ":" is the caller's).
  std::int16_t Evaluate(std::string_view text) const { return table.EvaluateText(text); }

 private:
  std::string owner_;
};

}  // namespace engine
