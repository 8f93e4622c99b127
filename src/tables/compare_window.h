// The "Compare Tables" window: every table of the program directory with the value of the
// entry text under it, following the text as it is typed. One at most, modeless. A change
// to the directory or a table file, by this program or another, marks the rows stale; they
// are read again shortly after, or at the next update if that comes first.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "tables/table_comparison.h"

class QAction;
class QFileSystemWatcher;
class QMenu;
class QMenuBar;
class QTableView;
class QTimer;

namespace tables {

class CompareWindow : public QWidget {
  Q_OBJECT
 public:
  CompareWindow(std::string programDir, QWidget* parent = nullptr);

  // Values of text under every table; no table is read again unless one was marked stale.
  void setEntryText(const QString& text);
  // Reads again the tables whose file changed, lists new and gone ones, marks activeTable
  // (a complete name) as the active one.
  void refresh(const std::string& activeTable);

  const TableComparison& comparison() const { return comparison_; }
  // The rows as "name<TAB>value" lines to the clipboard.
  void copyRows();

 signals:
  // A double click or Enter on a row: that table (complete name) is to become active.
  void tableChosen(const std::string& path);
  // The window became active: the caller refreshes it with the active table.
  void activated();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class RowsModel;
  struct Widgets {
    QTableView* grid = nullptr;
  };
  struct Menus {
    QMenuBar* menuBar = nullptr;
    QMenu* editMenu = nullptr;
  };
  struct Actions {
    QAction* copy = nullptr;  // Ctrl+C, the rows as "name<TAB>value" lines
  };

  void createMenus();
  void createWidgets();
  void rebuildRows();
  // Where the row shown at shownRow before the tables were listed again is now.
  int rowAfterChange(int shownRow) const;
  void chooseRow(int row);
  // Watches the table files the rows now name, and no others.
  void watchTables();
  void markStale();
  void reloadStale();

  TableComparison comparison_;
  std::string activeTable_;
  std::vector<std::string> shownPaths_;  // the rows' tables as the view shows them
  RowsModel* model_ = nullptr;
  Widgets ui_;
  Menus menus_;
  Actions actions_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* staleTimer_ = nullptr;  // gathers the events of one save into one reload
  bool stale_ = false;
};

}  // namespace tables
