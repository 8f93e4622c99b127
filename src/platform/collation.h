// The locale-aware, case-insensitive comparison that orders word lists and results.
#pragma once

#include "engine/string_list.h"

namespace platform {

// Built on QCollator (case-insensitive) over the Latin-1 text; falls back to English
// collation rules when the system locale is "C". Zero-padded value fields sort ascending.
engine::CompareFn LocaleCompare();

}  // namespace platform
