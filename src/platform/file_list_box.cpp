#include "platform/file_list_box.h"

#include <QByteArray>

#include "engine/file_names.h"
#include "platform/latin1.h"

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

void FileListBox::SetDirectory(const std::string& dir) {
  dir_ = dir;
  Update();
}

void FileListBox::SetMask(const std::string& mask) {
  mask_ = mask;
  Update();
}

void FileListBox::SetMultiSelect(bool multi) {
  clearSelection();
  setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                         : QAbstractItemView::SingleSelection);
}

void FileListBox::Update() {
  clear();
  if (dir_.empty()) return;
  for (const std::string& name : engine::ListFiles(dir_, mask_)) {
    auto* item = new QListWidgetItem(PathToQt(name));
    item->setData(kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    addItem(item);
  }
}

int FileListBox::ItemIndex() const {
  if (selectionMode() != QAbstractItemView::SingleSelection) {
    const int row = currentRow();
    return row >= 0 && item(row)->isSelected() ? row : -1;
  }
  const std::vector<int> rows = SelectedRows();
  return rows.empty() ? -1 : rows.front();
}

void FileListBox::SetItemIndex(int row) {
  if (row < 0 || row >= count()) {
    clearSelection();
    setCurrentRow(-1);
    return;
  }
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

std::string FileListBox::ItemName(int row) const {
  const QListWidgetItem* entry = item(row);
  if (!entry) return {};
  const QByteArray bytes = entry->data(kNameRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string FileListBox::FullName(int row) const {
  if (row < 0 || row >= count()) return {};
  return engine::JoinPath(dir_, ItemName(row));
}

std::string FileListBox::SelectedFullName() const {
  const int row = ItemIndex();
  return row < 0 ? std::string() : FullName(row);
}

std::vector<int> FileListBox::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < count(); ++row)
    if (item(row)->isSelected()) rows.push_back(row);
  return rows;
}

int FileListBox::RowOf(const std::string& path) const {
  for (int row = 0; row < count(); ++row)
    if (FullName(row) == path) return row;
  return -1;
}

}  // namespace platform
