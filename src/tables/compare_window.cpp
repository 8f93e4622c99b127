#include "tables/compare_window.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/file_path.h"
#include "platform/help_service.h"
#include "platform/latin1.h"

namespace tables {

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;

// The face of the main window's value label, so a value reads the same in both.
QFont ValueFont() {
  QFont mono(QStringLiteral("Courier New"), 9, QFont::Bold);
  mono.setStyleHint(QFont::TypeWriter);
  return mono;
}

}  // namespace

CompareWindow::CompareWindow(std::string programDir, QWidget* parent)
    : QWidget(parent, Qt::Window), comparison_(std::move(programDir)) {
  setObjectName(QStringLiteral("frmCompare"));
  setWindowTitle(QStringLiteral("Compare Tables"));
  platform::SetHelpContext(this, 107);

  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  copyAction_ = edit->addAction(QStringLiteral("&Copy"), this, &CompareWindow::copyRows);
  copyAction_->setObjectName(QStringLiteral("Copy1"));
  copyAction_->setShortcut(QKeySequence::Copy);
  copyAction_->setShortcutContext(Qt::WindowShortcut);
  addAction(copyAction_);

  grid_ = new QTableWidget(0, 2, this);
  grid_->setObjectName(QStringLiteral("grdCompare"));
  grid_->setAccessibleName(QStringLiteral("Value under each table"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("Table"), QStringLiteral("Value")});
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setWordWrap(false);
  grid_->setShowGrid(false);
  grid_->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->installEventFilter(this);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(grid_);
  resize(300, 360);
  rebuildRows();
}

void CompareWindow::setEntryText(const QString& text) {
  comparison_.update(text);
  showValues();
}

void CompareWindow::refresh(const std::string& activeTable) {
  const int rowsBefore = comparison_.rowCount();
  const int loads = comparison_.refresh();
  const bool activeChanged = activeTable != activeTable_;
  activeTable_ = activeTable;
  if (loads > 0 || rowsBefore != comparison_.rowCount() || activeChanged) rebuildRows();
}

void CompareWindow::rebuildRows() {
  const int current = grid_->currentRow();
  const int rows = comparison_.rowCount();
  grid_->setRowCount(rows);
  const int active = comparison_.rowOf(activeTable_);
  const QFont valueFont = ValueFont();
  for (int i = 0; i < rows; ++i) {
    const TableComparison::Row& row = comparison_.row(i);
    auto* name = grid_->item(i, kNameColumn);
    if (!name) {
      name = new QTableWidgetItem;
      grid_->setItem(i, kNameColumn, name);
    }
    // The active table: marked by a sign and bold, as the selection may be elsewhere.
    const QString shown = platform::FilePath::fromBytes(row.name).displayName();
    name->setText(i == active ? QStringLiteral("\u25B6 ") + shown : QStringLiteral("   ") + shown);
    QFont nameFont = grid_->font();
    nameFont.setBold(i == active);
    name->setFont(nameFont);
    auto* value = grid_->item(i, kValueColumn);
    if (!value) {
      value = new QTableWidgetItem;
      grid_->setItem(i, kValueColumn, value);
    }
    value->setFont(valueFont);
  }
  grid_->resizeRowsToContents();
  if (current >= 0 && current < rows) grid_->setCurrentCell(current, kNameColumn);
  showValues();
}

void CompareWindow::showValues() {
  for (int i = 0; i < comparison_.rowCount(); ++i) {
    const TableComparison::Row& row = comparison_.row(i);
    QTableWidgetItem* value = grid_->item(i, kValueColumn);
    if (!value) continue;
    // Only the text changes: no item is made anew on a keystroke.
    if (value->text() != row.valueText) value->setText(row.valueText);
    const Qt::Alignment align =
        row.failed ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    if (value->textAlignment() != static_cast<int>(align)) value->setTextAlignment(align);
    const QColor colour = row.failed ? QColor(Qt::darkRed) : palette().color(QPalette::Text);
    if (value->foreground().color() != colour) value->setForeground(colour);
  }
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
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      chooseRow(grid_->currentRow());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tables
