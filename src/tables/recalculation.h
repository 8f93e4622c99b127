// Recalculating a word list: every entry evaluated once under the table, re-formed with its
// value, the entries worth 0 left out, then the list replaced once and made sorted.
#pragma once

#include <string>
#include <vector>

#include "engine/evaluation_table.h"
#include "engine/word_list.h"

namespace tables {

// The new entries in the list's order (worth 0: left out). progress gets the running
// percentage, 100/n more for each kept entry. Throws EngineError as the scan does.
std::vector<std::string> RecalculatedEntries(const engine::EvaluationTable& table,
                                             const engine::WordList& list,
                                             const engine::ProgressFn& progress = {});

// RecalculatedEntries, then the list's entries replaced by them under its adding rule and
// the list made sorted. On an error the list keeps its old entries.
void RecalculateWordList(const engine::EvaluationTable& table, engine::WordList& list,
                         const engine::ProgressFn& progress = {});

}  // namespace tables
