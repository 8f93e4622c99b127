#include "engine/word_list.h"

namespace engine {

ReadStatus LoadWordList(const std::string& path, WordList& list) {
  LinesResult r = ReadLines(path);
  // A failed read leaves what was read before the failure, as a partial load would.
  list.Assign(std::move(r.lines));
  return r.status;
}

bool SaveWordList(const std::string& path, WordList& list) {
  list.SetSorted(true);
  return WriteLines(path, list.Items());
}

}  // namespace engine
