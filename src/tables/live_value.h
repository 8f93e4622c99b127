// The value of the entry text as Calc finds it, for the views that follow the text as it
// is typed (the live value, Compare) and for the import.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/evaluation_table.h"
#include "platform/script_conversion.h"

namespace tables {

// The entry text as a table of this form holds it, cut to 255 bytes (never inside a
// UTF-8 character).
platform::TableBytes entryBytes(const QString& entryText, platform::TableForm form);

// The value of the text before the first ":" of entry (already in the table's bytes);
// nullopt when a value of the table is not a number.
std::optional<std::int16_t> entryValue(const engine::EvaluationTable& table,
                                       std::string_view entry);

// entryValue of entryBytes under the table, or nullopt: what the live value shows.
std::optional<std::int16_t> liveValue(const engine::EvaluationTable& table,
                                      const QString& entryText);

}  // namespace tables
