// The locale-aware, case-insensitive comparison that orders word lists and results.
#pragma once

#include "engine/string_list.h"

namespace platform {

// Built on QCollator (case-insensitive) over the Latin-1 text; falls back to English
// collation rules when the system locale is "C". Zero-padded value fields sort ascending;
// entries whose value fields differ are ordered by those bytes, without the collator, and
// so are entries of blanks, "-", ":", "=", digits and ASCII letters alone, by the weights
// an English collator gives those bytes.
engine::CompareFn localeCompare();
// The same order from the collator alone, which the value-field path is checked against.
engine::CompareFn collatorCompare();

// localeCompare for the entries of a UTF-8 table's word list: the bytes are decoded as
// UTF-8, not as Latin-1, before the collator weighs them.
engine::CompareFn utf8LocaleCompare();

}  // namespace platform
