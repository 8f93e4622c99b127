// File > Import Text: the entries of a text file, valued under the active table and stored
// in its word list as Add stores a word. Plain logic; the window asks for the file and the
// mode, moves the meter, holds the command guard and shows the counts.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/evaluation_table.h"
#include "engine/word_list.h"

namespace tables {

enum class SplitMode {
  Words,  // "One entry per word"
  Lines,  // "One entry per line"
};

inline constexpr std::int64_t kMaxImportBytes = std::int64_t{64} * 1024 * 1024;

struct ImportText {
  QString text;
  std::string error;  // empty when the file was read
};

// The file as text: UTF-8 (a byte-order mark skipped) when it is valid UTF-8, else
// Latin-1. A missing or unreadable file gives "Cannot open file <path>" with the system's
// reason; one holding a NUL byte (UTF-16, binary) or larger than kMaxImportBytes is refused
// with a message saying so.
ImportText readImportText(const std::string& path);

struct ImportControl {
  engine::ProgressFn progress;                // percent of the entries gone through
  const std::atomic<bool>* cancel = nullptr;  // set (from within progress) to stop
};

struct ImportResult {
  enum class Status { Done, Cancelled, Failed };
  Status status = Status::Done;
  std::string error;       // Failed: the message to show (file, or a table value)
  int added = 0;           // new entries in the list
  int alreadyListed = 0;   // entries the list held already (or this import added before)
  int nothingToStore = 0;  // empty once converted and trimmed, or worth 0
  int beyondLimit = 0;     // not taken because the list reached its limit
  bool limitReached = false;
  int droppedCharacters = 0;  // characters the table cannot hold, left out of entries
  int storedCut = 0;          // added entries stored shorter than valued, and with another value
  int leftOut() const { return nothingToStore + beyondLimit; }
};

// Splits text (words: at white space; lines: at CR LF, CR or LF), converts each entry for
// the table's kind, trims and cuts it as Add does, and adds every entry with a value other
// than 0 to list. All or nothing: list changes only when the status is Done. Counts are
// those of the work done up to a cancel or failure.
ImportResult importText(const QString& text, SplitMode mode, const engine::EvaluationTable& table,
                        engine::WordList& list, const ImportControl& control = {});

// readImportText, then importText; a file that cannot be read fails with its message.
ImportResult importTextFile(const std::string& path, SplitMode mode,
                            const engine::EvaluationTable& table, engine::WordList& list,
                            const ImportControl& control = {});

}  // namespace tables
