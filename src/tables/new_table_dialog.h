// The New Table dialog frmNew: pick a base table, choose whether to copy its words.
// Created at start-up and reused, so "Copy Words" keeps its state between uses.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QCheckBox;
class QPushButton;
namespace platform {
class FileListBox;
}

namespace tables {

class TfrmNew : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNew(const std::string& programDir, QWidget* parent = nullptr);

  // Re-reads the list (no entry selected), shows the dialog modally until it is closed.
  void ShowForBaseTable();
  // Complete name of the selected entry; empty when none is selected.
  std::string BaseTable() const;
  bool CopyWords() const;

  QLabel* Label1 = nullptr;
  QCheckBox* cbNCopyWDB = nullptr;
  QPushButton* btnNOK = nullptr;
  platform::FileListBox* flbNAvailableTables = nullptr;

 public slots:
  void btnNOKClick();
};

}  // namespace tables
