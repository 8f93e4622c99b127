#include "tables/compare_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/file_path.h"
#include "platform/help_service.h"
#include "platform/latin1.h"

namespace tables {

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
// An editor's save comes as several events (truncate, writes, rename): read once after them.
constexpr int kStaleDelayMs = 50;

// A fixed-pitch face, as the main window's value label is read, so the digits of the
// right-aligned values line up.
QFont ValueFont() {
  QFont mono(QStringLiteral("Courier New"), 9, QFont::Bold);
  mono.setStyleHint(QFont::TypeWriter);
  return mono;
}

}  // namespace

// The rows straight from the comparison: an update tells the view once that the values
// changed, and the texts are made only for the cells that are painted.
class CompareWindow::RowsModel : public QAbstractTableModel {
 public:
  RowsModel(const TableComparison& comparison, QObject* parent)
      : QAbstractTableModel(parent), comparison_(comparison), valueFont_(ValueFont()) {}

  // The rows were listed again, or another table became the active one.
  void reset(int activeRow, const QFont& nameFont) {
    beginResetModel();
    activeRow_ = activeRow;
    nameFont_ = nameFont;
    activeFont_ = nameFont;
    activeFont_.setBold(true);
    names_.clear();
    for (int i = 0; i < comparison_.rowCount(); ++i)
      names_.push_back(platform::FilePath::fromBytes(comparison_.row(i).name).displayName());
    endResetModel();
  }

  void valuesChanged() {
    if (names_.isEmpty()) return;
    emit dataChanged(index(0, kValueColumn), index(rowCount() - 1, kValueColumn));
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TableComparison::Row& row = comparison_.row(index.row());
    const bool active = index.row() == activeRow_;
    if (index.column() == kNameColumn) {
      switch (role) {
        case Qt::DisplayRole:
          // The active table: marked by a sign and bold, as the selection may be elsewhere.
          return (active ? QStringLiteral("\u25B6 ") : QStringLiteral("   ")) + names_[index.row()];
        case Qt::FontRole:
          return active ? activeFont_ : nameFont_;
        default:
          return {};
      }
    }
    switch (role) {
      case Qt::DisplayRole:
        return row.valueText();
      case Qt::FontRole:
        return valueFont_;
      case Qt::TextAlignmentRole:
        return static_cast<int>(row.failed ? Qt::AlignLeft | Qt::AlignVCenter
                                           : Qt::AlignRight | Qt::AlignVCenter);
      case Qt::ForegroundRole:
        return row.failed ? QVariant(QColor(Qt::darkRed)) : QVariant();
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == kNameColumn ? QStringLiteral("Table") : QStringLiteral("Value");
  }

 private:
  const TableComparison& comparison_;
  QList<QString> names_;
  int activeRow_ = -1;
  QFont nameFont_, activeFont_, valueFont_;
};

CompareWindow::CompareWindow(std::string programDir, QWidget* parent)
    : QWidget(parent, Qt::Window), comparison_(std::move(programDir)) {
  setObjectName(QStringLiteral("frmCompare"));
  setWindowTitle(QStringLiteral("Compare Tables"));
  platform::setHelpContext(this, 107);

  createMenus();
  model_ = new RowsModel(comparison_, this);
  createWidgets();

  watcher_ = new QFileSystemWatcher(this);
  staleTimer_ = new QTimer(this);
  staleTimer_->setSingleShot(true);
  staleTimer_->setInterval(kStaleDelayMs);
  connect(staleTimer_, &QTimer::timeout, this, [this] {
    // Hidden, it is read again when it is shown.
    if (stale_ && isVisible()) reloadStale();
  });
  // New and removed tables change the directory; a table written in place changes only
  // its file.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &CompareWindow::markStale);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &CompareWindow::markStale);
  const platform::FilePath dir = platform::FilePath::fromBytes(comparison_.directory());
  if (!dir.isEmpty() && dir.survivesQt()) watcher_->addPath(dir.displayName());
  watchTables();
  rebuildRows();
  // Every row in sight without empty space below, within reason.
  const int rows = std::clamp(comparison_.rowCount(), 4, 24);
  const int rowHeight = comparison_.rowCount() > 0
                            ? ui_.grid->rowHeight(0)
                            : ui_.grid->verticalHeader()->defaultSectionSize();
  resize(300, menus_.menuBar->sizeHint().height() +
                  ui_.grid->horizontalHeader()->sizeHint().height() + rows * rowHeight +
                  2 * ui_.grid->frameWidth());
}

// The Edit menu; Copy works wherever the focus is in the window.
void CompareWindow::createMenus() {
  menus_.menuBar = new QMenuBar(this);
  menus_.menuBar->setObjectName(QStringLiteral("MainMenu1"));
  menus_.editMenu = menus_.menuBar->addMenu(QStringLiteral("&Edit"));
  menus_.editMenu->setObjectName(QStringLiteral("Edit1"));
  actions_.copy =
      menus_.editMenu->addAction(QStringLiteral("&Copy"), this, &CompareWindow::copyRows);
  actions_.copy->setObjectName(QStringLiteral("Copy1"));
  actions_.copy->setShortcut(QKeySequence::Copy);
  actions_.copy->setShortcutContext(Qt::WindowShortcut);
  addAction(actions_.copy);
  // Closed from the keyboard as the results window is: Escape, or the platform's Close.
  auto* close = new QAction(this);
  close->setObjectName(QStringLiteral("CloseCompare"));
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)});
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
}

// The grid over model_, which is made first, below the menu bar.
void CompareWindow::createWidgets() {
  ui_.grid = new QTableView(this);
  ui_.grid->setObjectName(QStringLiteral("grdCompare"));
  ui_.grid->setAccessibleName(QStringLiteral("Value under each table"));
  ui_.grid->setModel(model_);
  ui_.grid->verticalHeader()->hide();
  ui_.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui_.grid->setSelectionMode(QAbstractItemView::SingleSelection);
  ui_.grid->setWordWrap(false);
  ui_.grid->setShowGrid(false);
  ui_.grid->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::ResizeToContents);
  ui_.grid->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
  ui_.grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ui_.grid->installEventFilter(this);
  connect(ui_.grid, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { chooseRow(index.row()); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menus_.menuBar);
  layout->addWidget(ui_.grid);
}

void CompareWindow::setEntryText(const QString& text) {
  // Only a seen change costs the files a look; a keystroke otherwise tests this flag.
  if (stale_) reloadStale();
  comparison_.update(text);
  model_->valuesChanged();
}

void CompareWindow::refresh(const std::string& activeTable) {
  // Cleared first: a change seen while the files are read marks them again.
  stale_ = false;
  staleTimer_->stop();
  const int rowsBefore = comparison_.rowCount();
  const int loads = comparison_.refresh();
  const bool activeChanged = activeTable != activeTable_;
  activeTable_ = activeTable;
  watchTables();
  if (loads > 0 || rowsBefore != comparison_.rowCount() || activeChanged) rebuildRows();
}

void CompareWindow::watchTables() {
  QStringList wanted;
  for (int i = 0; i < comparison_.rowCount(); ++i) {
    const platform::FilePath path = platform::FilePath::fromBytes(comparison_.row(i).path);
    if (path.survivesQt()) wanted.push_back(path.displayName());
  }
  // A file replaced by a rename has left the watch list: it comes back here.
  QStringList gone, added;
  const QStringList watched = watcher_->files();
  for (const QString& file : watched)
    if (!wanted.contains(file)) gone.push_back(file);
  for (const QString& file : wanted)
    if (!watched.contains(file)) added.push_back(file);
  if (!gone.isEmpty()) watcher_->removePaths(gone);
  if (!added.isEmpty()) watcher_->addPaths(added);
}

void CompareWindow::markStale() {
  stale_ = true;
  staleTimer_->start();
}

void CompareWindow::reloadStale() {
  refresh(activeTable_);
}

void CompareWindow::rebuildRows() {
  const int active = comparison_.rowOf(activeTable_);
  // The row the user moved to follows its table, by path, as tables come and go before it;
  // at first, the active table's.
  const QModelIndex before = ui_.grid->currentIndex();
  const int current = before.isValid() ? rowAfterChange(before.row()) : active;
  model_->reset(active, ui_.grid->font());
  shownPaths_.clear();
  for (int i = 0; i < comparison_.rowCount(); ++i) shownPaths_.push_back(comparison_.row(i).path);
  ui_.grid->resizeRowsToContents();
  if (current >= 0 && current < comparison_.rowCount())
    ui_.grid->setCurrentIndex(model_->index(current, kNameColumn));
}

int CompareWindow::rowAfterChange(int shownRow) const {
  const int count = static_cast<int>(shownPaths_.size());
  if (shownRow < 0 || shownRow >= count) return -1;
  // The paths come from the same listing, so equal spellings are the same table.
  std::map<std::string, int> rows;
  for (int i = 0; i < comparison_.rowCount(); ++i) rows.emplace(comparison_.row(i).path, i);
  const auto rowOf = [&](int shown) {
    const auto found = rows.find(shownPaths_[static_cast<std::size_t>(shown)]);
    return found == rows.end() ? -1 : found->second;
  };
  // Its table; gone, the nearest table still listed that followed it, else that preceded it.
  for (int i = shownRow; i < count; ++i)
    if (const int row = rowOf(i); row >= 0) return row;
  for (int i = shownRow - 1; i >= 0; --i)
    if (const int row = rowOf(i); row >= 0) return row;
  return comparison_.rowCount() > 0 ? 0 : -1;
}

void CompareWindow::chooseRow(int row) {
  if (row < 0 || row >= comparison_.rowCount()) return;
  emit tableChosen(comparison_.row(row).path);
}

void CompareWindow::copyRows() {
  QGuiApplication::clipboard()->setText(comparison_.copyText());
}

void CompareWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit activated();
}

bool CompareWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_.grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      chooseRow(ui_.grid->currentIndex().row());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tables
