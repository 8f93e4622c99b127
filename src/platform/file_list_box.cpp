/*
 * Lists the file names engine::ListFiles returns for a directory and mask, and turns rows back
 * into paths. Each row holds its name twice: decoded text to show, and the raw bytes from which
 * itemName() and fullName() work. A new directory or mask rebuilds all rows, so row numbers taken
 * before then may point to other files.
 */
#include "platform/file_list_box.h"

#include <QByteArray>

#include "engine/file_names.h"
#include "platform/file_path.h"

namespace platform {

namespace {
// The entry's bytes, kept apart from the shown text, which may not survive decoding.
constexpr int kNameRole = Qt::UserRole + 1;
}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setSortingEnabled(false);
}

void FileListBox::setDirectory(const std::string& dir) {
  dir_ = dir;
  refresh();
}

void FileListBox::setMask(const std::string& mask) {
  mask_ = mask;
  refresh();
}

void FileListBox::setMultiSelect(bool multi) {
  // Cleared before the switch, so rows picked together in extended mode do not stay selected in
  // single mode.
  clearSelection();
  setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                         : QAbstractItemView::SingleSelection);
}

void FileListBox::refresh() {
  clear();
  if (dir_.empty()) return;
  for (const std::string& name : engine::ListFiles(dir_, mask_)) {
    auto* item = new QListWidgetItem(FilePath::fromBytes(name).displayName());
    item->setData(kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    addItem(item);
  }
}

int FileListBox::itemIndex() const {
  // With extended selection the current row can be unselected, after a Ctrl+click for instance; it
  // then gives -1 even if other rows are selected.
  if (selectionMode() != QAbstractItemView::SingleSelection) {
    const int row = currentRow();
    return row >= 0 && item(row)->isSelected() ? row : -1;
  }
  // Asks the selection, not currentRow(), which can outlast a clearSelection().
  const std::vector<int> rows = selectedRows();
  return rows.empty() ? -1 : rows.front();
}

void FileListBox::setItemIndex(int row) {
  if (row < 0 || row >= count()) {
    clearSelection();
    setCurrentRow(-1);
    return;
  }
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

std::string FileListBox::itemName(int row) const {
  const QListWidgetItem* entry = item(row);
  if (!entry) return {};
  const QByteArray bytes = entry->data(kNameRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string FileListBox::fullName(int row) const {
  if (row < 0 || row >= count()) return {};
  return engine::JoinPath(dir_, itemName(row));
}

std::string FileListBox::selectedFullName() const {
  const int row = itemIndex();
  return row < 0 ? std::string() : fullName(row);
}

std::vector<int> FileListBox::selectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < count(); ++row)
    if (item(row)->isSelected()) rows.push_back(row);
  return rows;
}

// Compares bytes: path must be spelled as JoinPath builds it from dir_, or the result is -1.
int FileListBox::rowOf(const std::string& path) const {
  for (int row = 0; row < count(); ++row)
    if (fullName(row) == path) return row;
  return -1;
}

}  // namespace platform
