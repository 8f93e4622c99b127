// The active word list: a StringList that starts unsorted and turns sorted at the first
// save or recalculation of a run, then stays so.
#pragma once

#include <string>

#include "engine/file_io.h"
#include "engine/string_list.h"

namespace engine {

using WordList = StringList;

// Replace the list's entries with the file's lines under the list's mode.
ReadStatus LoadWordList(const std::string& path, WordList& list);
// Switch to sorted mode, then write every entry as a line (CR LF), replacing the file.
bool SaveWordList(const std::string& path, WordList& list);

}  // namespace engine
