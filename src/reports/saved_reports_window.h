// The saved-reports window frmRpt: lists the "*.rpt" files of the program directory,
// views one read-only in the list editor, deletes one. Created at start-up, hidden on close.
#pragma once

#include <QDialog>

#include "host/host.h"

class QPushButton;
class QFrame;
namespace platform {
class FileListBox;
}

namespace reports {

class SavedReportsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SavedReportsWindow(host::Host& host, QWidget* parent = nullptr);

  // Re-read the report files of the directory (after a Save or a Delete).
  void refreshList();

 private:
  struct Widgets {
    QFrame* bevel = nullptr;
    QPushButton* viewButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* closeButton = nullptr;
    platform::FileListBox* reportList = nullptr;
  };

  void createWidgets();
  // View: the selected report, read-only in the list editor.
  void viewReport();
  // Delete: the selected report, after a question.
  void deleteReport();

  host::Host& host_;
  Widgets ui_;
};

}  // namespace reports
