#include "reports/results_model.h"

#include "engine/utf8.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "reports/report_file.h"

namespace reports {

QString ShownText(const std::string& bytes) {
  return platform::fromTableBytes(bytes, engine::IsUtf8Table(bytes));
}

namespace {
constexpr std::size_t kTableColumn = 3;

QString FileNameText(std::string_view bytes) {
  return platform::FilePath::fromBytes(std::string(bytes)).displayName();
}
}  // namespace

QString CellText(const GridRow& row, std::size_t column) {
  return column == kTableColumn ? FileNameText(row[column]) : ShownText(row[column]);
}

QString ReportLineText(std::string_view line) {
  const auto comma = line.rfind(',');
  if (comma == std::string_view::npos) return ShownText(std::string(line));
  return ShownText(std::string(line.substr(0, comma + 1))) + FileNameText(line.substr(comma + 1));
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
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
  const int n = rowCount();
  beginInsertRows({}, n, n);
  rows_.push_back(std::move(row));
  endInsertRows();
}

void ResultsModel::setRows(std::vector<GridRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

}  // namespace reports
