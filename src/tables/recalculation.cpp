#include "tables/recalculation.h"

#include <algorithm>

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
  std::vector<std::string> scratch = RecalculatedEntries(table, list, progress);
  if (list.Sorted()) {
    // Adding one by one to a sorted list keeps the first of each run of equal entries in
    // its place; sorting stably and dropping the later equals first gives the same list,
    // and lets each add land at the end instead of shifting the list.
    const engine::CompareFn& compare = list.Compare();
    std::stable_sort(scratch.begin(), scratch.end(),
                     [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    auto last =
        std::unique(scratch.begin(), scratch.end(),
                    [&](const std::string& a, const std::string& b) { return compare(a, b) == 0; });
    scratch.erase(last, scratch.end());
  }
  list.Assign(scratch);
  list.SetSorted(true);
}

}  // namespace tables
