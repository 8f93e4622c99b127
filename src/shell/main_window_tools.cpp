// The live value, the Compare Tables window and Import Text: what the main window adds to
// the entry panel beyond Calc.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/help_service.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "platform/window_placement.h"
#include "shell/main_window.h"
#include "tables/compare_window.h"
#include "tables/import_command.h"
#include "tables/live_value.h"

namespace shell {

void MainWindow::createToolActions() {
  Actions& a = actions_;
  a.liveValue = new QAction(QStringLiteral("&Live Value"), this);
  a.liveValue->setObjectName(QStringLiteral("LiveValue1"));
  a.liveValue->setCheckable(true);
  a.liveValue->setChecked(true);
  platform::setHelpContext(a.liveValue, 109);
  a.compare = new QAction(QStringLiteral("&Compare"), this);
  a.compare->setObjectName(QStringLiteral("Compare1"));
  a.compare->setShortcut(QKeySequence(Qt::Key_F9));
  platform::setHelpContext(a.compare, 107);
  a.importText = new QAction(QStringLiteral("&Import Text..."), this);
  a.importText->setObjectName(QStringLiteral("ImportText1"));
  a.importText->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  platform::setHelpContext(a.importText, 108);
}

void MainWindow::connectTools() {
  connect(ui_.entryBox, &QComboBox::editTextChanged, this, &MainWindow::entryTextChanged);
  connect(actions_.liveValue, &QAction::triggered, this, &MainWindow::toggleLiveValue);
  connect(actions_.compare, &QAction::triggered, this, &MainWindow::showCompareWindow);
  connect(actions_.importText, &QAction::triggered, this, &MainWindow::importText);
}

QString MainWindow::typedText() const {
  return ui_.entryBox->currentText();
}

void MainWindow::reportDroppedCharacters(int count) {
  platform::beep();
  ui_.statusLine->setText(platform::droppedCharactersText(count));
  // Shown even with the hints off; the next hint puts the hint colour back.
  QPalette pal = ui_.statusLine->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  ui_.statusLine->setPalette(pal);
  saveFailureShown_ = false;
  entryNoticeShown_ = true;
}

void MainWindow::entryTextChanged(const QString& text) {
  if (compareWindow_ && compareWindow_->isVisible()) compareWindow_->setEntryText(text);
  // Inside a command (Calc, a pad's Send) the command sets the value itself.
  if (!liveValue_ || busy_.busy()) return;
  const std::optional<std::int16_t> value = tables::liveValue(workspace_.table, text);
  ui_.valueLabel->setText(value ? QString::number(*value) : QString());
}

void MainWindow::toggleLiveValue() {
  liveValue_ = !liveValue_;
  actions_.liveValue->setChecked(liveValue_);
  // Checked again: the box shows the value of what is typed now, not of the last Calc.
  if (liveValue_) entryTextChanged(ui_.entryBox->currentText());
}

void MainWindow::showCompareWindow() {
  if (!compareWindow_) {
    compareWindow_ = new tables::CompareWindow(programDir_, this);
    connect(compareWindow_, &tables::CompareWindow::tableChosen, this,
            &MainWindow::compareTableChosen);
    connect(compareWindow_, &tables::CompareWindow::activated, this,
            &MainWindow::refreshCompareWindow);
    // Beside the main window, where it does not hide the entry box, and all on the screen.
    platform::placeBeside(compareWindow_, this, 8);
  }
  compareWindow_->show();
  refreshCompareWindow();
  compareWindow_->setEntryText(ui_.entryBox->currentText());
  compareWindow_->raise();
  compareWindow_->activateWindow();
}

void MainWindow::compareTableChosen(const std::string& path) {
  // Refused like any second command; the list is left showing the active table.
  if (busy_.commandRunning()) {
    platform::beep();
    return;
  }
  // The same path as a click in the Active Table list, with its word-list save.
  platform::FileListBox* list = ui_.activeTableList;
  int row = list->rowOf(path);
  if (row < 0) {
    list->refresh();
    row = list->rowOf(path);
  }
  if (row < 0) return;
  {
    QSignalBlocker block(list);  // one switch, below, not a second through the row change
    list->setItemIndex(row);
  }
  activeTableChosen();
  // Whether the switch happened or not, the list shows the table now active.
  showActiveTableRow();
}

void MainWindow::refreshCompareWindow() {
  if (compareWindow_) compareWindow_->refresh(workspace_.activeTableFile);
}

void MainWindow::refreshCompareValues() {
  if (compareWindow_ && compareWindow_->isVisible())
    compareWindow_->setEntryText(ui_.entryBox->currentText());
}

void MainWindow::importText() {
  tables::RunImportText(*this);
}

}  // namespace shell
