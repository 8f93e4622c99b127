// The table lists and the active table: its load with the window's part in it, the switch a
// click in the Active Table list makes, and what Delete and the reports ask of the lists.
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/utf8.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/file_path.h"
#include "platform/override_cursor.h"
#include "shell/autosave_timer.h"
#include "shell/main_window.h"
#include "shell/table_paths.h"
#include "shell/word_list_saver.h"
#include "tables/live_value.h"
#include "widgets/case_indicator.h"

namespace shell {

namespace {

const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

}  // namespace

engine::LoadResult MainWindow::loadActiveTable() {
  const engine::LoadResult result =
      workspace_.LoadEvalTable(programDir_, [this](double p) { reportProgress(p); });
  if (result == engine::LoadResult::NoTables) {
    // The last table deleted: nothing evaluates and no list takes words, as at a start
    // without tables, so no word goes to the list of a table that is gone.
    workspace_.table = engine::EvaluationTable();
    workspace_.wordList.Clear();
    workspace_.wordList.MarkSaved(std::nullopt);
    workspace_.SetWordListOwner({});
    loadedTableFile_.clear();
    loadedWordListFile_.clear();
    calc_.setTableLoaded(false);
    platform::showMessage(this, platform::MsgKind::Warning, QStringLiteral("Warning"),
                          QStringLiteral("You have no tables! Select Tables/New"), true);
    return result;
  }
  if (result == engine::LoadResult::TableUnreadable && !loadedTableFile_.empty()) {
    // The table and list of before stay, and so do the caption and the selection.
    workspace_.activeTableFile = loadedTableFile_;
    workspace_.activeWordListFile = loadedWordListFile_;
  } else if (result != engine::LoadResult::TableUnreadable) {
    loadedTableFile_ = workspace_.activeTableFile;
    loadedWordListFile_ = workspace_.activeWordListFile;
    calc_.setTableLoaded(true);
    autosave_->noteSaved();
  }
  setCaption();
  showActiveTableRow();
  if (result == engine::LoadResult::Loaded && workspace_.WordListLoadedPartly())
    showNotice(platform::fileMessageText(engine::NamePart(workspace_.activeWordListFile) +
                                         kPartlyReadStatus));
  if (result != engine::LoadResult::TableUnreadable)
    ui_.caseIndicator->setBrushColor(workspace_.table.CaseSensitive() ? kRed : kLime);
  // Said at each load, not at each evaluation: the table stays 8-bit, as files rely on.
  if (const std::size_t line = workspace_.table.NonUtf8Line();
      line > 0 && result != engine::LoadResult::TableUnreadable) {
    platform::OverrideCursor arrow(Qt::ArrowCursor);
    platform::showMessage(this, platform::MsgKind::Warning, QStringLiteral("Warning"),
                          platform::fileMessageText(engine::NonUtf8TableMessage(
                              engine::NamePart(workspace_.activeTableFile), line)),
                          true);
  }
  if (result == engine::LoadResult::TableUnreadable ||
      result == engine::LoadResult::WordListOverflow) {
    const QString text =
        result == engine::LoadResult::TableUnreadable
            ? QStringLiteral("Table Overflow, Reduce the size of your Table!")
            : QStringLiteral("Table Overflow, Reduce the size of your Word WDB File!");
    platform::OverrideCursor arrow(Qt::ArrowCursor);
    platform::showMessage(this, platform::MsgKind::Error, QStringLiteral("Error"), text, true);
  }
  refreshCompareWindow();  // the active table's mark, and a table that changed
  // The live value is that of the text under the table now active.
  if (liveValue_) {
    const std::optional<std::int16_t> value = tables::liveValue(workspace_.table, typedText());
    ui_.valueLabel->setText(value ? QString::number(*value) : QString());
  }
  return result;
}

void MainWindow::showActiveTableRow() {
  platform::FileListBox* list = ui_.activeTableList;
  QSignalBlocker block(list);
  int row = rowOfTable(*list, programDir_, workspace_.activeTableFile);
  if (row < 0) {
    list->refresh();
    row = rowOfTable(*list, programDir_, workspace_.activeTableFile);
  }
  list->setItemIndex(row);
}

bool MainWindow::saveWordListIfPresent() {
  const bool saved = saver_->save(WordListSaver::Mode::Command);
  if (saved) clearSaveFailureOnceSaved();
  return saved;
}

void MainWindow::refreshTableLists() {
  ui_.activeTableList->refresh();
  ui_.reportTableList->refresh();
}

std::string MainWindow::refreshTableListsAfterDelete() {
  // The list keeps the deleted entry until it is re-read, so its row is still the place.
  const int place = std::max(ui_.activeTableList->itemIndex(), 0);
  refreshTableLists();
  return ui_.activeTableList->fullName(place);
}

void MainWindow::selectActiveTable(const std::string& path) {
  ui_.activeTableList->setItemIndex(rowOfTable(*ui_.activeTableList, programDir_, path));
}

std::vector<std::string> MainWindow::selectedReportTables() const {
  std::vector<std::string> names;
  for (int row : ui_.reportTableList->selectedRows())
    names.push_back(ui_.reportTableList->itemName(row));
  return names;
}

void MainWindow::activeTableChosen() {
  // Commands that select a row themselves (Delete, a fallback) are not a user's choice.
  if (busy_.commandRunning()) return;
  const int row = ui_.activeTableList->itemIndex();
  if (row < 0) return;
  const std::string name = ui_.activeTableList->fullName(row);
  if (samePath(programDir_, name, workspace_.activeTableFile)) return;
  host::CommandScope guard(*this);
  if (!guard) return;
  host::BusyScope busy(*this);
  if (!saveWordListIfPresent()) {
    showActiveTableRow();  // the switch did not happen; show the table still active
    return;
  }
  switchTable(name);
}

void MainWindow::switchTable(const std::string& name) {
  if (!engine::FileExists(name)) {
    // Gone since the list was read: the load would fall back to another table.
    platform::showAppError(platform::fileMessageText(engine::CannotOpenMessage(name)));
    ui_.activeTableList->refresh();
    showActiveTableRow();
    return;
  }
  workspace_.activeTableFile = name;
  loadActiveTable();
}

}  // namespace shell
