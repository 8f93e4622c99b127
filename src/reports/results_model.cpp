/*
 * Decodes result rows and saved report lines into display text, and serves rows to a table view.
 * Both paths choose the decoding by the kind of the table a row came from: a GridRow carries that
 * kind with it, while a saved line holds only the table's name, which ReportTableKinds looks up.
 * The model keeps the raw bytes and converts a cell when the view asks for it.
 */
#include "reports/results_model.h"

#include "engine/file_names.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "reports/report_file.h"

namespace reports {

namespace {
constexpr std::size_t kTableColumn = 3;

QString FileNameText(std::string_view bytes) {
  return platform::FilePath::fromBytes(std::string(bytes)).displayName();
}
}  // namespace

QString CellText(const GridRow& row, std::size_t column) {
  return column == kTableColumn ? FileNameText(row[column])
                                : platform::fromTableBytes(row[column], row.utf8);
}

// The name is taken before item is moved into the map. emplace keeps the first entry, so when two
// files give the same table name, the first one listed counts.
ReportTableKinds::ReportTableKinds(std::string dir) : dir_(std::move(dir)) {
  // By the name the Table column holds, whatever the letter case of the extension.
  for (std::string& item : engine::ListFiles(dir_, "*.tab")) {
    std::string name = TableNameOf(item);
    items_.emplace(std::move(name), std::move(item));
  }
}

// The answer is cached, also for a name without a file, so a table that changes later keeps its
// old kind for the life of this object. The test against end() must come first, as item is
// dereferenced after it.
bool ReportTableKinds::Utf8(std::string_view tableName) {
  const auto known = kinds_.find(tableName);
  if (known != kinds_.end()) return known->second;
  const auto item = items_.find(tableName);
  const bool utf8 = item != items_.end() && TableIsUtf8(dir_, item->second);
  kinds_.emplace(std::string(tableName), utf8);
  return utf8;
}

QString ReportLineText(std::string_view line, ReportTableKinds& kinds) {
  // The last comma is used because a description may hold commas itself: "5,ab,x, y,simple" gives
  // the table "simple", and everything up to that comma is decoded by its kind.
  const auto comma = line.rfind(',');
  if (comma == std::string_view::npos) return platform::fromTableBytes(std::string(line), false);
  const std::string_view table = line.substr(comma + 1);
  return platform::fromTableBytes(std::string(line.substr(0, comma + 1)), kinds.Utf8(table)) +
         FileNameText(table);
}

QString ReportText(std::string_view bytes, ReportTableKinds& kinds) {
  QString shown;
  for (std::size_t start = 0;;) {
    // At the last piece end is npos, and substr clamps the huge count to what is left.
    // "a\r\nb\r\n" gives "a\nb\n": the final piece is empty but still passes through.
    const std::size_t end = bytes.find("\r\n", start);
    shown += ReportLineText(bytes.substr(start, end - start), kinds);
    if (end == std::string_view::npos) break;
    shown += u'\n';
    start = end + 2;
  }
  return shown;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children, so Qt must get 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(GridRow().size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role != Qt::DisplayRole) return {};
  return CellText(rows_[static_cast<std::size_t>(index.row())],
                  static_cast<std::size_t>(index.column()));
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // The row gutter only serves to resize rows; it shows no numbers.
  if (orientation == Qt::Vertical) return QString();
  if (section < 0 || section >= columnCount()) return {};
  return platform::toQt(HeaderRow()[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ResultsModel::appendRow(GridRow row) {
  // The new row's index is the old count. The begin and end calls must enclose the change, or
  // attached views lose track of the rows.
  const int n = rowCount();
  beginInsertRows({}, n, n);
  rows_.push_back(std::move(row));
  endInsertRows();
}

void ResultsModel::setRows(std::vector<GridRow> rows) {
  // A reset makes views drop their selection and current cell, since old indexes mean nothing for
  // the new rows.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

}  // namespace reports
