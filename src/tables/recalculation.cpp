#include "tables/recalculation.h"

#include "engine/word_entry.h"

namespace tables {

std::vector<std::string> RecalculatedEntries(const engine::EvaluationTable& table,
                                             const engine::WordList& list,
                                             const engine::ProgressFn& progress) {
  std::vector<std::string> scratch;
  const std::size_t n = list.Count();
  if (n == 0) return scratch;
  scratch.reserve(n);
  const double step = 100.0 / static_cast<double>(n);
  double percentage = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::int16_t value = 0;
    std::string entry = engine::RecalcEntry(table, list[i], value);
    if (value == 0) continue;
    scratch.push_back(std::move(entry));
    percentage += step;
    if (progress) progress(percentage);
  }
  return scratch;
}

void RecalculateWordList(const engine::EvaluationTable& table, engine::WordList& list,
                         const engine::ProgressFn& progress) {
  if (list.Count() == 0) return;
  // Under the sorted mode Assign keeps the first of each run of equal entries, as adding
  // them one by one would.
  list.Assign(RecalculatedEntries(table, list, progress));
  list.SetSorted(true);
}

}  // namespace tables
