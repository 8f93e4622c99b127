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

  void setDirectory(const std::string& dir);  // re-reads
  const std::string& directory() const { return dir_; }
  void setMask(const std::string& mask);  // re-reads
  void setMultiSelect(bool multi);
  void refresh();  // re-read the directory; clears the selection

  int itemIndex() const;                  // selected row (single selection), -1 if none
  void setItemIndex(int row);             // selects that row; out of range: none
  std::string itemName(int row) const;    // the entry's file name
  std::string fullName(int row) const;    // directory joined with the entry
  std::string selectedFullName() const;   // of itemIndex(); empty when none
  std::vector<int> selectedRows() const;  // in list order
  // Row of the entry whose full name equals path, -1 if none.
  int rowOf(const std::string& path) const;

 private:
  std::string dir_;
  std::string mask_ = "*.*";
};

}  // namespace platform
