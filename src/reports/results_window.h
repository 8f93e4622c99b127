// A results window TfrmGrid: the rows of one inquiry in a four-column grid under a fixed
// header, saved as a report file from its File menu. Frees itself when closed.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/dialogs.h"
#include "reports/inquiry.h"

class QTableView;
class QMenuBar;
class QMenu;
class QAction;

namespace reports {

class ResultsModel;

class TfrmGrid : public QMainWindow {
  Q_OBJECT
 public:
  // parent: the main window, which owns every results window.
  TfrmGrid(host::Host& host, QWidget* parent);

  // Rows including the header row 0, as the report file holds them.
  int RowCount() const;
  // The cell of column col (0..3) in row (0 = header).
  std::string Cells(int col, int row) const;
  void AppendRow(GridRow row);
  void SetRows(std::vector<GridRow> rows);
  const std::vector<GridRow>& DataRows() const;

  QTableView* StringGrid1 = nullptr;
  ResultsModel* model = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* Save2 = nullptr;
  QAction* Exit1 = nullptr;
  platform::FileDialogRequest SaveDialog1;

 public slots:
  void Save1Click();
  void Exit1Click();

 private:
  void FormCreate();

  host::Host& host_;
};

}  // namespace reports
