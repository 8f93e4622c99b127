/*
 * Turns grid rows into the lines of a report file and writes them, with the same header row that
 * the results grid shows.
 */
#include "reports/report_file.h"

#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"

namespace reports {

namespace {

std::string JoinCells(const GridRow& row) {
  std::string line;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) line += ',';
    line += row[i];
  }
  // The cut comes after the joining, so an overlong line loses its end, the Table field first.
  return engine::Cut(line);
}

}  // namespace

const GridRow& HeaderRow() {
  static const GridRow header = {{"Value", "Word", "Description", "Table"}};
  return header;
}

std::vector<std::string> ReportLines(const std::vector<GridRow>& dataRows) {
  std::vector<std::string> lines;
  lines.reserve(dataRows.size() + 1);
  lines.push_back(JoinCells(HeaderRow()));
  for (const GridRow& row : dataRows) lines.push_back(JoinCells(row));
  return lines;
}

bool WriteReport(const std::string& path, const std::vector<GridRow>& dataRows,
                 engine::WriteError* error) {
  return engine::WriteLines(path, ReportLines(dataRows), error);
}

std::string WithDefaultSuffix(std::string_view path, std::string_view suffix) {
  const std::string name = engine::NamePart(path);
  // Only the name part is searched, so a dot in a directory does not count: "my.dir/list" with
  // "RPT" becomes "my.dir/list.RPT". A path without a name comes back unchanged.
  if (name.empty() || name.find('.') != std::string::npos) return std::string(path);
  return std::string(path) + "." + std::string(suffix);
}

}  // namespace reports
