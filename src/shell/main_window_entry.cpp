// The entry panel: what Calc, Add and Clear read and write, and the Edit commands on the
// entry box.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "shell/main_window.h"

namespace shell {

// ---- entry panel ----

void MainWindow::calculate() {
  host::CommandScope guard(*this);
  if (guard) calc_.calculate();
  refreshCompareValues();
}

void MainWindow::addWord() {
  host::CommandScope guard(*this);
  if (guard) calc_.addWord();
}

void MainWindow::clearTotal() {
  calc_.clear();
}

void MainWindow::chooseHistoryEntry(int index) {
  if (index < 0) return;
  ui_.entryBox->setEditText(ui_.entryBox->itemText(index));
  calculate();
}

std::string MainWindow::entryText() const {
  return platform::fromQt(ui_.entryBox->currentText());
}

void MainWindow::setEntryText(const std::string& text) {
  ui_.entryBox->setEditText(platform::toQt(text));
}

void MainWindow::setEntryBoxText(const QString& text) {
  ui_.entryBox->setEditText(text);
}

std::string MainWindow::numberText() const {
  return platform::fromQt(ui_.valueLabel->text());
}

void MainWindow::setNumberText(const std::string& text) {
  ui_.valueLabel->setText(platform::toQt(text));
}

std::string MainWindow::totalText() const {
  return platform::fromQt(ui_.totalLabel->text());
}

void MainWindow::setTotalText(const std::string& text) {
  ui_.totalLabel->setText(platform::toQt(text));
}

void MainWindow::appendHistory(const QString& entry) {
  // Adding the first item would make it current and replace the typed text; keep the text.
  const QString text = ui_.entryBox->currentText();
  ui_.entryBox->addItem(entry);
  ui_.entryBox->setEditText(text);
}

void MainWindow::clearHistory() {
  ui_.entryBox->clear();
}

void MainWindow::focusEntry() {
  ui_.entryBox->setFocus();
}

void MainWindow::showAutoAdd(bool on) {
  actions_.autoAdd->setChecked(on);
  ui_.addButton->setVisible(!on);
}

void MainWindow::showError(const std::string& message) {
  // The message may quote a value of the active table, in its encoding.
  platform::showAppError(platform::fromTableBytes(message, workspace_.table.Utf8()));
}

// ---- edit commands on the entry box ----

void MainWindow::cut() {
  QLineEdit* edit = ui_.entryBox->lineEdit();
  if (edit->hasSelectedText()) edit->cut();
}

void MainWindow::copy() {
  QLineEdit* edit = ui_.entryBox->lineEdit();
  if (edit->hasSelectedText()) edit->copy();
}

void MainWindow::paste() {
  // An empty clipboard must not delete the selection.
  const QString text = QGuiApplication::clipboard()->text();
  if (!text.isEmpty()) ui_.entryBox->lineEdit()->insert(text);
}

void MainWindow::selectAll() {
  ui_.entryBox->lineEdit()->selectAll();
}

bool MainWindow::keepEntrySelection(QFocusEvent* event) {
  QLineEdit* edit = ui_.entryBox->lineEdit();
  if (!edit->hasSelectedText()) return false;
  // The box drops its selection as it loses the focus; Cut, Copy and Paste of the Edit
  // menu act on it wherever the focus went, so it is put back.
  const int start = edit->selectionStart();
  const int length = edit->selectionLength();
  const bool cursorAtStart = edit->cursorPosition() == start;
  static_cast<QObject*>(ui_.entryBox)->event(event);
  if (cursorAtStart)
    edit->setSelection(start + length, -length);
  else
    edit->setSelection(start, length);
  return true;
}

void MainWindow::prepareEntryPopup() {
  actions_.cut->setEnabled(ui_.entryBox->lineEdit()->hasSelectedText());
  actions_.copy->setEnabled(actions_.cut->isEnabled());
  actions_.paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace shell
