// A results window ResultsWindow: the rows of one inquiry in a four-column grid under a fixed
// header, saved as a report file from its File menu. Frees itself when closed.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/dialogs.h"
#include "reports/inquiry.h"

class QAction;
class QMenu;
class QMenuBar;
class QTableView;

namespace reports {

class ResultsModel;

class ResultsWindow : public QMainWindow {
  Q_OBJECT
 public:
  // parent: the main window, which owns every results window.
  ResultsWindow(host::Host& host, QWidget* parent);

  // Rows including the header row 0, as the report file holds them.
  int rowCount() const;
  // The cell in row (0 = header) and column (0..3), in Qt's order.
  std::string cell(int row, int column) const;
  void appendRow(GridRow row);
  void setRows(std::vector<GridRow> rows);
  const std::vector<GridRow>& dataRows() const;

 private:
  struct Widgets {
    QTableView* grid = nullptr;
  };
  struct Menus {
    QMenuBar* menuBar = nullptr;
    QMenu* fileMenu = nullptr;
  };
  struct Actions {
    QAction* save = nullptr;
    QAction* exit = nullptr;
    QAction* copy = nullptr;  // Ctrl+C in the grid, the selected cells
  };

  void createMenus();
  void createWidgets();
  // File/Save: the rows as a report file, chosen in the save dialog.
  void save();
  // The selected cells (else the current one) as tab-separated lines, in the grid's order.
  void copySelection();

  host::Host& host_;
  Widgets ui_;
  Menus menus_;
  Actions actions_;
  ResultsModel* model_ = nullptr;
  platform::FileDialogRequest saveRequest_;  // SaveDialog1
};

}  // namespace reports
