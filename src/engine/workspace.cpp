#include "engine/workspace.h"

#include "engine/file_names.h"

namespace engine {

Workspace::Workspace(CompareFn compare) : wordList(std::move(compare)) {}

LoadResult Workspace::LoadEvalTable(const std::string& programDir, const ProgressFn& progress) {
  if (!FileExists(ActiveTableFile)) {
    std::vector<std::string> tables = ListFiles(programDir, "*.tab");
    if (tables.empty()) return LoadResult::NoTables;
    ActiveTableFile = JoinPath(programDir, tables.front());
  }
  ActiveWordListFile = DeriveWordListName(ActiveTableFile);

  // On a failure the list still holds the previous table's words: the owner stays, so a
  // save to the new word-list name is refused.
  std::string bytes;
  if (ReadTextFile(ActiveTableFile, bytes) != ReadStatus::Ok) return LoadResult::TableUnreadable;
  if (EvaluationTable::FromBytes(bytes, table, progress) != ReadStatus::Ok)
    return LoadResult::TableUnreadable;

  if (FileExists(ActiveWordListFile)) {
    if (LoadWordList(ActiveWordListFile, wordList) != ReadStatus::Ok) {
      owner_.clear();
      return LoadResult::WordListOverflow;
    }
  } else {
    wordList.Clear();
  }
  owner_ = ActiveWordListFile;
  return LoadResult::Loaded;
}

SaveResult Workspace::SaveWordList() {
  if (owner_.empty() || owner_ != ActiveWordListFile) return SaveResult::Refused;
  return engine::SaveWordList(ActiveWordListFile, wordList) ? SaveResult::Saved
                                                            : SaveResult::WriteFailed;
}

}  // namespace engine
