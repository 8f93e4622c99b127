/*
 * Evaluates typed entry text under one table: liveValue first converts the text to the table's own
 * bytes, then entryValue evaluates them and turns an engine error into nullopt.
 */
#include "tables/live_value.h"

#include "engine/errors.h"
#include "engine/text.h"

namespace tables {

platform::TableBytes entryBytes(const QString& entryText, platform::TableForm form) {
  return platform::toTableBytes(entryText, form, engine::kMaxText);
}

std::optional<std::int16_t> entryValue(const engine::EvaluationTable& table,
                                       std::string_view entry) {
  const std::size_t colon = entry.find(':');
  try {
    // For "cat:12" only "cat" is evaluated; without a colon the whole entry is.
    return table.EvaluateText(colon == std::string_view::npos ? entry : entry.substr(0, colon));
  } catch (const engine::EngineError&) {
    return std::nullopt;
  }
}

std::optional<std::int16_t> liveValue(const engine::EvaluationTable& table,
                                      const QString& entryText) {
  return entryValue(table, entryBytes(entryText, platform::formOf(table)).bytes);
}

}  // namespace tables
