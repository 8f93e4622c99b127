#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "pads/pad_commands.h"
#include "platform/collation.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/file_path.h"
#include "platform/help_service.h"
#include "platform/latin1.h"
#include "platform/override_cursor.h"
#include "platform/profile_file.h"
#include "platform/window_placement.h"
#include "reports/report_commands.h"
#include "reports/saved_reports_window.h"
#include "shell/about_box.h"
#include "shell/autosave_timer.h"
#include "shell/settings.h"
#include "tables/list_editor.h"
#include "tables/live_value.h"
#include "tables/new_table_dialog.h"
#include "tables/table_commands.h"
#include "widgets/box_meter.h"
#include "widgets/case_indicator.h"

namespace shell {

namespace {

const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

// The collator loads the locale's rules (a few MB); the first sort of a run is soon enough,
// and start-up stays lean. A UTF-8 table's entries are compared as UTF-8.
engine::CompareFn deferredLocaleCompare(const engine::Workspace& workspace) {
  auto compare = std::make_shared<engine::CompareFn>();
  auto utf8Compare = std::make_shared<engine::CompareFn>();
  return [compare, utf8Compare, &workspace](std::string_view a, std::string_view b) {
    if (workspace.table.Utf8()) {
      if (!*utf8Compare) *utf8Compare = platform::utf8LocaleCompare();
      return (*utf8Compare)(a, b);
    }
    if (!*compare) *compare = platform::localeCompare();
    return (*compare)(a, b);
  };
}

// A bare name is in the program directory; links and "." parts resolve, so two spellings
// of one file are one table. Paths stay bytes.
std::string resolvedPath(const std::string& programDir, const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(programDir) / p;
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(p, error);
  return (error ? p.lexically_normal() : resolved).string();
}

bool samePath(const std::string& programDir, const std::string& a, const std::string& b) {
  return a == b || resolvedPath(programDir, a) == resolvedPath(programDir, b);
}

int rowOfTable(const platform::FileListBox& list, const std::string& programDir,
               const std::string& path) {
  const int exact = list.rowOf(path);
  if (exact >= 0 || path.empty()) return exact;
  const std::string wanted = resolvedPath(programDir, path);
  for (int row = 0; row < list.count(); ++row)
    if (resolvedPath(programDir, list.fullName(row)) == wanted) return row;
  return -1;
}

// The stored "Last Table" as a path: bare names are in the program directory; anything
// but a table would open some other file; the letter case need not match.
std::string lastTablePath(const std::string& stored, const std::string& programDir) {
  std::string name = stored;
  if (!engine::MatchesMask(engine::NamePart(name), "*.tab")) name = Settings().LastTable;
  if (engine::DirPart(name).empty()) name = engine::JoinPath(programDir, name);
  return engine::ResolveCase(name);
}

// A file in the program directory is stored by its bare name, so a long path is never
// cut at 255 bytes into the name of another file.
std::string storedName(const std::string& path, const std::string& programDir) {
  return engine::DirPart(path) == engine::JoinPath(programDir, "") ? engine::NamePart(path) : path;
}

constexpr const char* kPartlyRead =
    "The file was read only in part; writing it would lose the rest.";
constexpr const char* kNotTheList = "The words in memory belong to another word list.";
constexpr const char* kLoseAddedWords =
    "The words added since the last save cannot be saved. Close anyway and lose them?";
// The same before a command that replaces the list in memory (a switch of table).
constexpr const char* kGoOnWithoutAddedWords =
    "The words added since the last save cannot be saved. Go on anyway and lose them?";

}  // namespace

MainWindow::MainWindow(const std::string& programDir, const std::string& settingsPath,
                       QWidget* parent)
    : QMainWindow(parent),
      programDir_(programDir),
      settingsPath_(settingsPath),
      workspace_(deferredLocaleCompare(workspace_)),
      calc_(workspace_, *this) {
  setObjectName(QStringLiteral("frmNumoria"));
  autosave_ = std::make_unique<AutosaveTimer>([this] { autosave(); });
  setWindowTitle(QStringLiteral("Numoria"));
  // Near the designed "MS Sans Serif" 8 in its widths, so the designed sizes hold.
  setFont(QFont(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, 8));
  createWidgets();
  createActions();
  createMenus();
  reportCommands_ = std::make_unique<reports::ReportCommands>(*this);
  platform::installHelpKey(this);
  readSettings();
  createWindows();
  tableCommands_ = std::make_unique<tables::TableCommands>(*this, *newTableDialog_);
  connectCommands();
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  // Pads, results and the long-lived windows refer to this host; they go before its state.
  const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children)
    if (child->isWindow()) delete child;
  savedReports_ = nullptr;
  listEditor_ = nullptr;
  newTableDialog_ = nullptr;
}

// ---- start-up and shutdown ----

void MainWindow::readSettings() {
  const Settings settings = ReadSettings(platform::ProfileFile(settingsPath_));
  workspace_.ActiveTableFile = lastTablePath(settings.LastTable, programDir_);
  workspace_.ActiveWordListFile = settings.LastWDB;
  styleName_ = settings.Style;
  showHints_ = settings.ShowHints;
  actions_.showHints->setChecked(showHints_);
  liveValue_ = settings.LiveValue;
  actions_.liveValue->setChecked(liveValue_);
  actions_.extendedStyle->setChecked(styleName_ == kStyleExtended);
  actions_.smallStyle->setChecked(styleName_ == kStyleCalculator);

  // Bare names such as "simple.tab" refer to the program directory.
  std::error_code changed;
  std::filesystem::current_path(platform::FilePath::fromBytes(programDir_).toStd(), changed);
  ui_.activeTableList->setMask("*.tab");
  ui_.reportTableList->setMask("*.tab");
  {
    QSignalBlocker block(ui_.activeTableList);
    ui_.activeTableList->setDirectory(programDir_);
  }
  ui_.reportTableList->setDirectory(programDir_);

  workspace_.table = engine::EvaluationTable();
  workspace_.wordList.Clear();
  calc_.setTableLoaded(false);
  padOpen_.fill(false);
  calc_.setAutoAdd(settings.AddWordOnCalc);
  qApp->installEventFilter(this);  // the application's hints go to the status line
  applyHintColour();
  ui_.totalLabel->setText(QStringLiteral("0"));
  ui_.valueLabel->setText(QStringLiteral("0"));
  loadActiveTable();
  leaveBusy();

  applyStyleHeight();
  platform::centreOnScreen(this, platform::ScreenArea::Available);
}

bool MainWindow::writeSettingsAndWords() {
  Settings settings;
  settings.LastTable = storedName(workspace_.ActiveTableFile, programDir_);
  settings.LastWDB = storedName(workspace_.ActiveWordListFile, programDir_);
  settings.AddWordOnCalc = calc_.autoAdd();
  settings.Style = styleName_;
  settings.ShowHints = showHints_;
  settings.LiveValue = liveValue_;
  platform::ProfileFile file(settingsPath_);
  const SaveMode mode = closingQuietly_ ? SaveMode::Quiet : SaveMode::Close;
  if (!WriteSettings(file, settings)) {
    // Still save the words and close: refusing to close would lose them for good.
    const QString text = QStringLiteral("Unable to write to ") +
                         platform::FilePath::fromBytes(settingsPath_).displayName();
    if (mode == SaveMode::Quiet) {
      qWarning("%s", qPrintable(text));
    } else {
      platform::beep();
      platform::showAppError(text);
    }
  }
  return saveWordList(mode);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Not inside a command that is letting events run: close when it has ended. Nor inside
  // this very close, asking its question: that close goes on (or is retried quietly).
  if (busy_.deferClose() || closeInProgress_) {
    event->ignore();
    return;
  }
  // No save by itself while the close asks its questions.
  autosave_->setCommandRunning(true);
  closeInProgress_ = true;
  const bool saved = writeSettingsAndWords();
  closeInProgress_ = false;
  if (!saved) {
    autosave_->setCommandRunning(false);
    event->ignore();
    // Ended from outside while a question of this close was open: the quiet close now.
    if (closingQuietly_) QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  event->accept();
  emit closed();
}

void MainWindow::closeQuietly() {
  closingQuietly_ = true;
  // A question of the close itself is open: it goes as if cancelled, and the close that
  // asked it is made again, quietly.
  if (closeInProgress_) {
    if (QWidget* question = QApplication::activeModalWidget()) question->close();
    return;
  }
  close();
}

void MainWindow::saveWordListWithoutWindow() {
  engine::Workspace& ws = workspace_;
  if (!ws.WordListChanged()) return;
  try {
    // Nobody can be asked: both sets of words are kept.
    if (ws.WordListChangedOnDisk()) ws.MergeWordListFromDisk();
  } catch (const engine::EngineError&) {
  }
  ws.AutosaveWordList();
}

void MainWindow::autosave() {
  engine::Workspace& ws = workspace_;
  // A file another program changed is left to the next save, which asks.
  if (!ws.WordListChanged() || ws.WordListChangedOnDisk()) return;
  engine::WriteError error;
  if (ws.AutosaveWordList(&error) == engine::SaveResult::WriteFailed)
    showNotice(
        platform::fileMessageText(
            engine::CannotCreateMessage(engine::NamePart(ws.ActiveWordListFile), error.Reason()))
            .replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// ---- busy state, meter, guard ----

void MainWindow::enterBusy() {
  if (busy_.enter()) QApplication::setOverrideCursor(Qt::WaitCursor);
  ui_.tablePanel->setEnabled(false);
  ui_.reportPanel->setEnabled(false);
}

void MainWindow::leaveBusy() {
  if (busy_.leave()) QApplication::restoreOverrideCursor();
  // Directly, not through reportProgress: the end of a command is no place to run input.
  ui_.progressMeter->setProgress(0);
  ui_.entryPanel->setEnabled(true);
  const bool extended = styleName_ == kStyleExtended;
  ui_.tablePanel->setEnabled(extended);
  ui_.reportPanel->setEnabled(extended);
  ui_.entryBox->setFocus();
  ui_.entryBox->lineEdit()->selectAll();
}

void MainWindow::reportProgress(double percent) {
  const double truncated = std::trunc(percent);
  // Called once per processed line: let events run once a frame, so a long pass stays fast
  // and the window stays live; never before the window shows (the table load at start-up).
  if (isVisible() && busy_.shouldLetEventsRun()) QCoreApplication::processEvents();
  if (truncated >= 0 && truncated <= 100)
    ui_.progressMeter->setProgress(static_cast<int>(truncated));
}

bool MainWindow::beginCommand() {
  if (busy_.beginCommand()) {
    autosave_->setCommandRunning(true);
    return true;
  }
  platform::beep();
  return false;
}

void MainWindow::endCommand() {
  const bool closeDeferred = busy_.endCommand();
  if (workspace_.WordListChanged()) autosave_->noteChange();
  autosave_->setCommandRunning(false);
  if (closeDeferred) QTimer::singleShot(0, this, &QWidget::close);
}

// ---- table, word list and the lists ----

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
    workspace_.ActiveTableFile = loadedTableFile_;
    workspace_.ActiveWordListFile = loadedWordListFile_;
  } else if (result != engine::LoadResult::TableUnreadable) {
    loadedTableFile_ = workspace_.ActiveTableFile;
    loadedWordListFile_ = workspace_.ActiveWordListFile;
    calc_.setTableLoaded(true);
    autosave_->noteSaved();
  }
  setCaption();
  showActiveTableRow();
  if (result == engine::LoadResult::Loaded && workspace_.WordListLoadedPartly())
    showNotice(platform::fileMessageText(engine::NamePart(workspace_.ActiveWordListFile) +
                                         kPartlyReadStatus));
  if (result != engine::LoadResult::TableUnreadable)
    ui_.caseIndicator->setBrushColor(workspace_.table.CaseSensitive() ? kRed : kLime);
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

void MainWindow::setCaption() {
  const QString caption =
      QStringLiteral("Numoria [") +
      platform::FilePath::fromBytes(engine::NamePart(workspace_.ActiveTableFile)).displayName() +
      QStringLiteral("]");
  setWindowTitle(caption);
  platform::setApplicationTitle(caption);
}

void MainWindow::showNotice(const QString& text) {
  ui_.statusLine->setText(text);
  QPalette pal = ui_.statusLine->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  ui_.statusLine->setPalette(pal);
  statusNotice_ = true;
}

void MainWindow::showStatus(const std::string& text) {
  showNotice(platform::fileMessageText(text));
}

void MainWindow::showActiveTableRow() {
  platform::FileListBox* list = ui_.activeTableList;
  QSignalBlocker block(list);
  int row = rowOfTable(*list, programDir_, workspace_.ActiveTableFile);
  if (row < 0) {
    list->refresh();
    row = rowOfTable(*list, programDir_, workspace_.ActiveTableFile);
  }
  list->setItemIndex(row);
}

bool MainWindow::saveWordListIfPresent() {
  return saveWordList(SaveMode::Command);
}

bool MainWindow::saveWordList(SaveMode mode) {
  engine::Workspace& ws = workspace_;
  const std::string file = ws.ActiveWordListFile;
  if (!ws.WordListChanged()) {
    ws.SaveChangedWordList();  // writes nothing; the list turns sorted as at any save
    return true;
  }
  if (ws.WordListOwner() != file) {
    const char* reason =
        ws.WordListLoadedPartly() || ws.WordListOwner().empty() ? kPartlyRead : kNotTheList;
    const std::string message = engine::CannotCreateMessage(file, reason);
    if (mode == SaveMode::Quiet) return sayOnTheWayOut(message);
    platform::showAppError(platform::fileMessageText(message));
    return askLoseAddedWords(mode);
  }
  if (ws.WordListChangedOnDisk()) {
    platform::Choice choice = platform::Choice::Yes;  // asking nothing: keep both
    if (mode != SaveMode::Quiet)
      choice = platform::askYesNoCancel(
          this, QStringLiteral("Confirm"),
          platform::FilePath::fromBytes(engine::NamePart(file)).displayName() +
              QStringLiteral(" was changed by another program. Keep both sets of words?"));
    if (choice == platform::Choice::Cancel) return false;
    if (choice == platform::Choice::Yes) {
      engine::ReadStatus read = engine::ReadStatus::Unreadable;
      try {
        read = ws.MergeWordListFromDisk();
      } catch (const engine::EngineError& e) {
        if (mode != SaveMode::Quiet) platform::showAppError(platform::toQt(e.what()));
        if (mode != SaveMode::Quiet) return false;
      }
      if (read != engine::ReadStatus::Ok && mode != SaveMode::Quiet) {
        platform::showAppError(platform::fileMessageText(engine::CannotOpenMessage(file)));
        return false;
      }
    }
  }
  engine::WriteError error;
  if (ws.SaveChangedWordList(&error) == engine::SaveResult::WriteFailed) {
    const std::string message = engine::CannotCreateMessage(file, error.Reason());
    if (mode == SaveMode::Quiet) return sayOnTheWayOut(message);
    platform::showAppError(platform::fileMessageText(message));
    // A command goes no further; only the close may go on without the words.
    return mode == SaveMode::Close && askLoseAddedWords(mode);
  }
  autosave_->noteSaved();
  return true;
}

bool MainWindow::askLoseAddedWords(SaveMode mode) {
  return platform::askYesNo(
      this, QStringLiteral("Confirm"),
      QString::fromLatin1(mode == SaveMode::Close ? kLoseAddedWords : kGoOnWithoutAddedWords));
}

bool MainWindow::sayOnTheWayOut(const std::string& message) {
  // Ended from outside, nobody can be asked; the terminal or the session log still hears it.
  std::fprintf(stderr, "numoria: %s\n",
               platform::fileMessageText(message)
                   .replace(u'\n', QStringLiteral(": "))
                   .toLocal8Bit()
                   .constData());
  return true;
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

void MainWindow::refreshSavedReports() {
  if (savedReports_) savedReports_->refreshList();  // else it lists them when first shown
}

bool MainWindow::isPadOpen(host::PadKind kind) const {
  return padOpen_[static_cast<std::size_t>(kind)];
}

void MainWindow::setPadOpen(host::PadKind kind, bool open) {
  padOpen_[static_cast<std::size_t>(kind)] = open;
}

void MainWindow::activeTableChosen() {
  // Commands that select a row themselves (Delete, a fallback) are not a user's choice.
  if (busy_.commandRunning()) return;
  const int row = ui_.activeTableList->itemIndex();
  if (row < 0) return;
  const std::string name = ui_.activeTableList->fullName(row);
  if (samePath(programDir_, name, workspace_.ActiveTableFile)) return;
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
  workspace_.ActiveTableFile = name;
  loadActiveTable();
}

// ---- options, styles, layout ----

void MainWindow::toggleShowHints() {
  showHints_ = !showHints_;
  actions_.showHints->setChecked(showHints_);
  applyHintColour();
}

void MainWindow::applyHintColour() {
  // Off: the text stays in place in the panel's own colour, so it cannot be seen.
  QPalette pal = ui_.statusLine->palette();
  pal.setColor(QPalette::WindowText, showHints_ ? QColor(Qt::black) : pal.color(QPalette::Window));
  ui_.statusLine->setPalette(pal);
}

void MainWindow::setStyle(const char* name) {
  styleName_ = name;
  actions_.extendedStyle->setChecked(styleName_ == kStyleExtended);
  actions_.smallStyle->setChecked(styleName_ == kStyleCalculator);
  // While busy the panels stay off; leaveBusy gives them the style's state at the end.
  const bool extended = styleName_ == kStyleExtended && !busy_.busy();
  ui_.tablePanel->setEnabled(extended);
  ui_.reportPanel->setEnabled(extended);
  applyStyleHeight();
  resize(kClientWidth, height());
  ui_.entryBox->setFocus();
}

int MainWindow::styleClientHeight() const {
  if (actions_.extendedStyle->isChecked()) return kExtendedClientHeight;
  if (actions_.smallStyle->isChecked()) return kSmallClientHeight;
  return -1;
}

void MainWindow::applyStyleHeight() {
  const int client = styleClientHeight();
  if (client < 0) {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    return;
  }
  // The menu bar may wrap on a narrow window; the client area keeps its height.
  const int bar = menuBar()->heightForWidth(width());
  const int total = client + (bar > 0 ? bar : menuBar()->sizeHint().height());
  if (minimumHeight() != total || maximumHeight() != total) setFixedHeight(total);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  applyStyleHeight();
  // A window manager may ignore the fixed height: the style's height is set back.
  if (styleClientHeight() >= 0 && height() != minimumHeight()) resize(width(), minimumHeight());
}

void MainWindow::layoutWidth() {
  const Widgets& w = ui_;
  const int width = centralWidget()->width();
  w.entryPanel->setGeometry(w.entryPanel->x(), w.entryPanel->y(), width, w.entryPanel->height());
  w.statusLine->setGeometry(w.statusLine->x(), w.statusLine->y(), width, w.statusLine->height());
  w.reportPanel->setGeometry(w.reportPanel->x(), w.reportPanel->y(), width - w.tablePanel->width(),
                             w.reportPanel->height());
  // The outer width less 22, with the designed frame of 8 pixels round the client area.
  w.entryBox->setGeometry(w.entryBox->x(), w.entryBox->y(), width + 8 - 22, w.entryBox->height());
  w.caseIndicator->move(width - 16, w.caseIndicator->y());
  w.progressMeter->setBounds(width - 120, w.progressMeter->y(), w.progressMeter->width(),
                             w.progressMeter->height());
}

// ---- windows and help ----

void MainWindow::showSavedReports() {
  if (!savedReports_) savedReports_ = new reports::SavedReportsWindow(*this, this);
  savedReports_->show();
  savedReports_->raise();
  savedReports_->activateWindow();
}

void MainWindow::showHelpContents() {
  platform::HelpService::Instance().ShowContents();
}

void MainWindow::showAbout() {
  platform::runModal(new AboutBox(this));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Enter that no control took is the default button's, as in a dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (ui_.calcButton->isEnabled() && ui_.calcButton->isVisible()) ui_.calcButton->click();
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_.entryBox && event->type() == QEvent::FocusOut)
    return keepEntrySelection(static_cast<QFocusEvent*>(event));
  switch (event->type()) {
    case QEvent::StatusTip: {
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      // A notice stays until a hint takes its place.
      if (statusNotice_ && tip.isEmpty()) return true;
      if (statusNotice_) {
        statusNotice_ = false;
        applyHintColour();
      }
      ui_.statusLine->setText(tip);
      return true;
    }
    case QEvent::Resize:
      if (watched == centralWidget()) layoutWidth();
      break;
    case QEvent::MouseButtonPress:
      // A right click opens the table menu without making another table active.
      if (watched == ui_.activeTableList->viewport() &&
          static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        menus_.tablePopup->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace shell
