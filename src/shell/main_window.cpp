#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/file_names.h"
#include "engine/text.h"
#include "platform/collation.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/file_path.h"
#include "platform/font_family.h"
#include "platform/help_service.h"
#include "platform/latin1.h"
#include "platform/profile_file.h"
#include "platform/window_placement.h"
#include "reports/report_commands.h"
#include "reports/saved_reports_window.h"
#include "shell/about_box.h"
#include "shell/autosave_timer.h"
#include "shell/settings.h"
#include "shell/table_paths.h"
#include "shell/word_list_saver.h"
#include "tables/table_commands.h"
#include "widgets/box_meter.h"

namespace shell {

namespace {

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
  setWindowTitle(QString::fromLatin1(numoria::kName));
  // Near the designed "MS Sans Serif" 8 in its widths, so the designed sizes hold.
  setFont(platform::interfaceFont(8));
  saver_ = std::make_unique<WordListSaver>(workspace_, this, *autosave_);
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
  workspace_.activeTableFile = LastTablePath(settings.LastTable, programDir_);
  storedWordList_ = settings.LastWDB;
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
  settings.LastTable = storedName(workspace_.activeTableFile, programDir_);
  // With no table loaded, "Last WDB" stays as read, as "Last Table" does.
  settings.LastWDB = workspace_.activeWordListFile.empty()
                         ? storedWordList_
                         : storedName(workspace_.activeWordListFile, programDir_);
  settings.AddWordOnCalc = calc_.autoAdd();
  settings.Style = styleName_;
  settings.ShowHints = showHints_;
  settings.LiveValue = liveValue_;
  platform::ProfileFile file(settingsPath_);
  const WordListSaver::Mode mode =
      closingQuietly_ ? WordListSaver::Mode::Quiet : WordListSaver::Mode::Close;
  if (!WriteSettings(file, settings)) {
    // Still save the words and close: refusing to close would lose them for good.
    const QString text = QStringLiteral("Unable to write to ") +
                         platform::FilePath::fromBytes(settingsPath_).displayName();
    if (mode == WordListSaver::Mode::Quiet) {
      qWarning("%s", qPrintable(text));
    } else {
      platform::beep();
      platform::showAppError(text);
    }
  }
  return saver_->save(mode);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Not inside a command that is letting events run: close when it has ended. Nor inside
  // this very close, asking its question: that close goes on (or is retried quietly).
  if (busy_.deferClose() || closeInProgress_) {
    // Ended from outside, it may be killed before the command ends: the words go to their
    // file now, or as soon as the command's work has the list whole again.
    if (closingQuietly_ && !closeInProgress_) autosave_->noteUrgent();
    event->ignore();
    return;
  }
  // No save by itself while the close asks its questions.
  closeInProgress_ = true;
  holdAutosave();
  const bool saved = writeSettingsAndWords();
  closeInProgress_ = false;
  if (!saved) {
    holdAutosave();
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
  saver_->saveWithoutWindow();
}

void MainWindow::autosave() {
  // On the way out nobody is asked: another program's words are kept, as the close keeps
  // them, and a failure is said by the close, which tries again.
  if (closingQuietly_) {
    saver_->saveWithoutWindow();
    return;
  }
  if (const std::optional<QString> failure = saver_->autosave()) {
    showNotice(*failure);
    saveFailureShown_ = true;
    return;
  }
  clearSaveFailureOnceSaved();
}

void MainWindow::clearSaveFailureOnceSaved() {
  if (!saveFailureShown_ || workspace_.WordListChanged()) return;
  saveFailureShown_ = false;
  statusNotice_ = false;
  ui_.statusLine->clear();
  applyHintColour();
}

void MainWindow::holdAutosave() {
  autosave_->setHeld(closeInProgress_ || busy_.listMayBeChanging());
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
  if (isVisible() && busy_.shouldLetEventsRun()) {
    // The work may have the list half changed: no save runs in these events.
    busy_.enterWorkEvents();
    holdAutosave();
    QCoreApplication::processEvents();
    busy_.leaveWorkEvents();
    holdAutosave();
  }
  if (truncated >= 0 && truncated <= 100)
    ui_.progressMeter->setProgress(static_cast<int>(truncated));
}

bool MainWindow::beginCommand() {
  // The save by itself goes on while a command waits in a dialog: the list is whole then.
  if (busy_.beginCommand()) return true;
  platform::beep();
  return false;
}

void MainWindow::endCommand() {
  const bool closeDeferred = busy_.endCommand();
  if (workspace_.WordListChanged()) autosave_->noteChange();
  if (closeDeferred) QTimer::singleShot(0, this, &QWidget::close);
}

void MainWindow::setCaption() {
  std::string name = engine::NamePart(workspace_.activeTableFile);
  // In small letters, as on a case-insensitive system, unless another table of the list is
  // spelled the same but for letter case: then as spelled, to tell the two apart.
  const std::string lower = engine::AsciiLower(name);
  bool twin = false;
  for (int row = 0; row < ui_.activeTableList->count(); ++row) {
    const std::string other = ui_.activeTableList->itemName(row);
    twin = twin || (other != name && engine::AsciiLower(other) == lower);
  }
  if (!twin) name = lower;
  const QString caption = QString::fromLatin1(numoria::kName) + QStringLiteral(" [") +
                          platform::FilePath::fromBytes(name).displayName() + QStringLiteral("]");
  setWindowTitle(caption);
  platform::setApplicationTitle(caption);
}

void MainWindow::showNotice(const QString& text) {
  ui_.statusLine->setText(text);
  QPalette pal = ui_.statusLine->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  ui_.statusLine->setPalette(pal);
  statusNotice_ = true;
  saveFailureShown_ = false;
  entryNoticeShown_ = false;
}

void MainWindow::showStatus(const std::string& text) {
  showNotice(platform::fileMessageText(text));
}

void MainWindow::showEntryNotice(const std::string& text) {
  showStatus(text);
  entryNoticeShown_ = true;
}

void MainWindow::clearEntryNotice() {
  if (!entryNoticeShown_) return;
  entryNoticeShown_ = false;
  statusNotice_ = false;
  ui_.statusLine->clear();
  applyHintColour();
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
        saveFailureShown_ = false;
        entryNoticeShown_ = false;
        applyHintColour();
      }
      ui_.statusLine->setText(tip);
      return true;
    }
    case QEvent::Resize:
      if (watched == centralWidget()) layoutWidth();
      break;
    case QEvent::MouseButtonPress:
      // A right click opens a list's menu without making another table active, or changing
      // the tables chosen for a report.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        QMenu* popup = watched == ui_.activeTableList->viewport()   ? menus_.tablePopup
                       : watched == ui_.reportTableList->viewport() ? menus_.reportPopup
                                                                    : nullptr;
        if (popup) {
          popup->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
          return true;
        }
      }
      break;
    case QEvent::ContextMenu: {
      const auto* request = static_cast<QContextMenuEvent*>(event);
      // The press opened it already; the menu key still opens it through the list.
      if ((watched == ui_.reportTableList->viewport() ||
           watched == ui_.activeTableList->viewport()) &&
          request->reason() == QContextMenuEvent::Mouse)
        return true;
      // The menu key reaches the box, not its line edit, and the box would open Qt's own menu.
      if (watched == ui_.entryBox) {
        QLineEdit* edit = ui_.entryBox->lineEdit();
        menus_.entryPopup->popup(
            request->reason() == QContextMenuEvent::Mouse
                ? request->globalPos()
                : edit->mapToGlobal(
                      edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft()));
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace shell
