// The rows of a results grid, served to the view on demand so that a full result list
// opens at once and scrolls without converting every cell up front.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "reports/inquiry.h"

namespace reports {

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
