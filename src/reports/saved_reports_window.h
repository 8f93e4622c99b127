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

class TfrmRpt : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRpt(host::Host& host, QWidget* parent = nullptr);

  // Re-read the report files of the directory (after a Save or a Delete).
  void RefreshList();

  platform::FileListBox* flbRAvailableReports = nullptr;
  QPushButton* btnOpenReport = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnClose = nullptr;
  QFrame* Bevel1 = nullptr;

 public slots:
  void btnOpenReportClick();
  void btnDeleteClick();
  void btnCloseClick();

 private:
  host::Host& host_;
};

}  // namespace reports
