// File > Import Text: the file dialog, the choice of how to split, the meter, Cancel and
// Escape, the counts at the end. The work itself is importText.
#pragma once

#include "host/host.h"
#include "tables/text_import.h"

namespace tables {

// The user command; holds the command guard while it runs.
void RunImportText(host::Host& host);

// The message box text at the end.
QString ImportSummary(const ImportResult& result);

}  // namespace tables
