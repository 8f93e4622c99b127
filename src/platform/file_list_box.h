// A list of the files in one directory that match a mask ("*.tab"), in alphabetical
// order, with single or multiple selection. Re-reads its directory only when asked.
#pragma once

#include <QListWidget>
#include <QString>
#include <string>
#include <vector>

namespace platform {

class FileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit FileListBox(QWidget* parent = nullptr);

  void SetDirectory(const std::string& dir);  // re-reads
  const std::string& Directory() const { return dir_; }
  void SetMask(const std::string& mask);  // re-reads
  void SetMultiSelect(bool multi);
  void Update();  // re-read the directory; clears the selection

  int ItemIndex() const;                  // selected row (single selection), -1 if none
  void SetItemIndex(int row);             // selects that row; out of range: none
  std::string ItemName(int row) const;    // the entry's file name
  std::string FullName(int row) const;    // directory joined with the entry
  std::string SelectedFullName() const;   // of ItemIndex(); empty when none
  std::vector<int> SelectedRows() const;  // in list order
  // Row of the entry whose full name equals path, -1 if none.
  int RowOf(const std::string& path) const;

 private:
  std::string dir_;
  std::string mask_ = "*.*";
};

}  // namespace platform
