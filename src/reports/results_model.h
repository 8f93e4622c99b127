// The rows of a results grid, served to the view on demand so that a full result list
// opens at once and scrolls without converting every cell up front.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reports/inquiry.h"

namespace reports {

// A cell as shown: words and descriptions as the kind of the row's table says (UTF-8 for a
// UTF-8 table's, Latin-1 for an 8-bit table's, whatever the bytes), the Table column as a
// file's name.
QString CellText(const GridRow& row, std::size_t column);

// The kind of each table a saved report names in its Table column ("simple" for
// simple.tab in dir), each table read once and only when asked for. A name no table of
// dir has counts as an 8-bit table's.
class ReportTableKinds {
 public:
  explicit ReportTableKinds(std::string dir);
  bool Utf8(std::string_view tableName);

 private:
  std::string dir_;
  std::map<std::string, std::string, std::less<>> items_;  // table name: its file
  std::map<std::string, bool, std::less<>> kinds_;
};

// A line of a saved report as shown: the fields before the table as its table's kind says,
// the table (the last field) as a file's name.
QString ReportLineText(std::string_view line, ReportTableKinds& kinds);
// A saved report's bytes as shown, line by line, each line ended by "\n" but the last.
QString ReportText(std::string_view bytes, ReportTableKinds& kinds);

class ResultsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void appendRow(GridRow row);
  void setRows(std::vector<GridRow> rows);
  const std::vector<GridRow>& rows() const { return rows_; }

 private:
  std::vector<GridRow> rows_;
};

}  // namespace reports
