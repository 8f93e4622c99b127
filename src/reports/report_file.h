// Report files: the grid's rows, header first, the four cells joined by "," with no
// quoting, each line cut at 255 bytes and ended by CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/file_io.h"
#include "reports/inquiry.h"

namespace reports {

// "Value", "Word", "Description", "Table".
const GridRow& HeaderRow();

std::vector<std::string> ReportLines(const std::vector<GridRow>& dataRows);
// Replaces the file atomically; false when it could not be written.
bool WriteReport(const std::string& path, const std::vector<GridRow>& dataRows,
                 engine::WriteError* error = nullptr);

// The name with "." + suffix added when its name part has no extension.
std::string WithDefaultSuffix(std::string_view path, std::string_view suffix);

}  // namespace reports
