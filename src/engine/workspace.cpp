#include "engine/workspace.h"

#include <utility>

#include "engine/file_names.h"

namespace engine {

std::string ExistingTableFile(const std::string& file, const std::string& programDir) {
  if (FileExists(file)) return file;
  const std::vector<std::string> tables = ListFiles(programDir, "*.tab");
  return tables.empty() ? std::string() : JoinPath(programDir, tables.front());
}

Workspace::Workspace(CompareFn compare) : wordList(std::move(compare)) {}

LoadResult Workspace::LoadEvalTable(const std::string& programDir, const ProgressFn& progress) {
  std::string file = ExistingTableFile(activeTableFile, programDir);
  if (file.empty()) return LoadResult::NoTables;
  activeTableFile = std::move(file);
  activeWordListFile = DeriveWordListName(activeTableFile);

  // On a failure the list still holds the previous table's words: the owner stays, so a
  // save to the new word-list name is refused.
  std::string bytes;
  if (ReadTextFile(activeTableFile, bytes) != ReadStatus::Ok) return LoadResult::TableUnreadable;
  if (EvaluationTable::FromBytes(bytes, table, progress) != ReadStatus::Ok)
    return LoadResult::TableUnreadable;

  loadedPartly_ = false;
  if (FileExists(activeWordListFile)) {
    if (LoadWordList(activeWordListFile, wordList) != ReadStatus::Ok) {
      owner_.clear();
      loadedPartly_ = true;
      return LoadResult::WordListOverflow;
    }
    // A Ctrl-Z before the end hides the rest of the file: writing the list back would
    // drop it.
    loadedPartly_ = wordList.CutAtCtrlZ();
  } else {
    // No file, so no cut: the flag of the list loaded before is not this one's.
    wordList.Clear();
    wordList.MarkSaved(std::nullopt);
  }
  owner_ = loadedPartly_ ? std::string() : activeWordListFile;
  return LoadResult::Loaded;
}

SaveResult Workspace::SaveWordList(WriteError* error) {
  if (!MaySave()) return SaveResult::Refused;
  return engine::SaveWordList(activeWordListFile, wordList, error) ? SaveResult::Saved
                                                                   : SaveResult::WriteFailed;
}

SaveResult Workspace::SaveChangedWordList(WriteError* error) {
  if (!MaySave()) return SaveResult::Refused;
  if (wordList.Changed()) return SaveWordList(error);
  // The list still turns sorted, as at any save, though nothing is written.
  wordList.SetSorted(true);
  wordList.MarkSaved(wordList.DiskIdentity());
  return SaveResult::Unchanged;
}

SaveResult Workspace::AutosaveWordList(WriteError* error) {
  if (!MaySave()) return SaveResult::Refused;
  if (!wordList.Changed()) return SaveResult::Unchanged;
  return SaveWordListCopy(activeWordListFile, wordList, error) ? SaveResult::Saved
                                                               : SaveResult::WriteFailed;
}

bool Workspace::WordListChangedOnDisk() const {
  if (!MaySave()) return false;
  const std::optional<FileIdentity> now = IdentityOf(activeWordListFile);
  // A folder or a device in the list's place holds no words of another program: the save
  // goes ahead and says why it cannot be made.
  return now && now != wordList.DiskIdentity() && FileExists(activeWordListFile);
}

ReadStatus Workspace::MergeWordListFromDisk() {
  std::string bytes;
  FileIdentity identity;
  ReadStatus status = ReadTextFile(activeWordListFile, bytes, &identity);
  if (status != ReadStatus::Ok) return status;
  LinesResult theirs = SplitLines(bytes);
  if (!theirs.ok()) return theirs.status;
  MergeWordLists(wordList, theirs.lines);
  wordList.SetDiskIdentity(identity);
  return ReadStatus::Ok;
}

}  // namespace engine
