// The New Table dialog frmNew: pick a base table, choose whether to copy its words.
// Created at start-up and reused, so "Copy Words" keeps its state between uses; its controls
// are made when it is first shown, which spares the start-up their fonts and the file list.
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

class NewTableDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewTableDialog(const std::string& programDir, QWidget* parent = nullptr);

  // Re-reads the list (no entry selected), shows the dialog modally until it is closed.
  void showForBaseTable();
  // Complete name of the selected entry; empty when none is selected.
  std::string baseTable() const;
  bool copyWords() const;

  void setVisible(bool visible) override;

 private:
  struct Widgets {
    QLabel* prompt = nullptr;
    QCheckBox* copyWordsBox = nullptr;
    QPushButton* okButton = nullptr;
    platform::FileListBox* availableTables = nullptr;
  };

  // At the first show; until then every pointer of ui_ is null.
  void createWidgets();

  std::string programDir_;
  Widgets ui_;
};

}  // namespace tables
