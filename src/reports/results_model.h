// The rows of a results grid, served to the view on demand so that a full result list
// opens at once and scrolls without converting every cell up front.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string_view>
#include <vector>

#include "reports/inquiry.h"

namespace reports {

// A cell or caption as shown: the rows of one report may come from 8-bit and UTF-8 tables
// alike, so bytes that are valid UTF-8 beyond ASCII (a UTF-8 table's) show as UTF-8, all
// others as Latin-1.
QString ShownText(const std::string& bytes);
// A cell as shown: words and descriptions are 8-bit text, the Table column a file's name.
QString CellText(const GridRow& row, std::size_t column);
// A line of a saved report as shown: the same, the table being the last field.
QString ReportLineText(std::string_view line);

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
