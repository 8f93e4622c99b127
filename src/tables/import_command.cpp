/*
 * Runs the Import Text command from the user's choices to the closing message. RunImportText asks
 * for a file and then for a way to split it, and a Cancel at either question ends the command
 * before the workspace is fetched. The import then runs under a busy scope while a small window
 * shares one atomic flag with it: the window sets the flag, and the import gets its address. Once
 * that scope has closed, the result's status decides between silence, an error message and the
 * counts that ImportSummary puts into words.
 */
#include "tables/import_command.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <atomic>
#include <optional>

#include "engine/file_io.h"
#include "engine/file_names.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"

namespace tables {

namespace {

// How to split the file: "One entry per word" (the default) or "One entry per line".
class SplitModeDialog : public QDialog {
 public:
  explicit SplitModeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportMode"));
    setWindowTitle(QStringLiteral("Import Text"));
    createWidgets();
  }

  // Testing one button is enough: both are children of the same dialog, and Qt makes sibling radio
  // buttons exclusive, so checking one clears the other.
  SplitMode mode() const {
    return ui_.linesButton->isChecked() ? SplitMode::Lines : SplitMode::Words;
  }

 private:
  struct Widgets {
    QRadioButton* wordsButton = nullptr;
    QRadioButton* linesButton = nullptr;
    QDialogButtonBox* buttons = nullptr;  // OK, Cancel
  };

  void createWidgets() {
    ui_.wordsButton = new QRadioButton(QStringLiteral("One entry per &word"), this);
    ui_.wordsButton->setObjectName(QStringLiteral("rbWords"));
    ui_.wordsButton->setChecked(true);
    ui_.linesButton = new QRadioButton(QStringLiteral("One entry per &line"), this);
    ui_.linesButton->setObjectName(QStringLiteral("rbLines"));
    ui_.buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ui_.buttons->setObjectName(QStringLiteral("buttons"));
    // Accepted is the only result that AskSplitMode takes as an answer; Escape and the title bar's
    // close button end in reject as well, so they also give nullopt.
    connect(ui_.buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_.buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui_.wordsButton);
    layout->addWidget(ui_.linesButton);
    layout->addWidget(ui_.buttons);
  }

  Widgets ui_;
};

// nullopt on Cancel.
std::optional<SplitMode> AskSplitMode(QWidget* parent) {
  SplitModeDialog dialog(parent);
  if (platform::runModal(&dialog) != QDialog::Accepted) return std::nullopt;
  // Closing the dialog only hides it, so the buttons can still be read until this function
  // returns.
  return dialog.mode();
}

// A small window with Cancel while the import runs; Escape anywhere in the program does
// the same. Both only set the flag the import looks at between entries.
class CancelWindow : public QWidget {
 public:
  CancelWindow(QWidget* parent, std::atomic<bool>& cancel)
      : QWidget(parent, Qt::Tool), cancel_(cancel) {
    setObjectName(QStringLiteral("frmImportCancel"));
    setWindowTitle(QStringLiteral("Import Text"));
    createWidgets();
    createActions();
  }

 private:
  struct Widgets {
    QLabel* label = nullptr;
    QPushButton* cancelButton = nullptr;
  };
  struct Actions {
    QShortcut* escape = nullptr;  // application-wide
  };

  void createWidgets() {
    ui_.label = new QLabel(QStringLiteral("Importing..."), this);
    ui_.cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    ui_.cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(ui_.cancelButton, &QPushButton::clicked, this, [this] { cancel_ = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui_.label);
    layout->addWidget(ui_.cancelButton);
  }

  void createActions() {
    actions_.escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // By default a shortcut works only while its own window is active, which would miss Escape
    // when the main window has the focus.
    actions_.escape->setContext(Qt::ApplicationShortcut);
    connect(actions_.escape, &QShortcut::activated, this, [this] { cancel_ = true; });
  }

  // Not owned: the flag must outlive the window, so RunImportText declares it first.
  std::atomic<bool>& cancel_;
  Widgets ui_;
  Actions actions_;
};

}  // namespace

// The counts always appear; each optional part brings its own leading line break, so no blank line
// is left when one is absent. With 5 added, 2 already listed, 1 left out and nothing else to
// report, the text is "5 added, 2 already in the list, 1 left out."
QString ImportSummary(const ImportResult& result) {
  QString text = QStringLiteral("%1 added, %2 already in the list, %3 left out.")
                     .arg(result.added)
                     .arg(result.alreadyListed)
                     .arg(result.leftOut());
  if (result.limitReached)
    text += QStringLiteral("\nThe word list is full (%1 entries): the import stopped there.")
                .arg(engine::kMaxListEntries);
  if (result.droppedCharacters > 0)
    text += QLatin1Char('\n') + platform::droppedCharactersText(result.droppedCharacters) +
            QLatin1Char('.');
  if (result.storedCut > 0)
    text += QLatin1Char('\n') + platform::storedCutEntriesText(result.storedCut) + QLatin1Char('.');
  return text;
}

void RunImportText(host::Host& host) {
  host::CommandScope guard(host);
  // Tested before any dialog opens; the guard is then held until the function returns, the final
  // message included.
  if (!guard) return;
  QWidget* parent = host.parentWindow();
  platform::FileDialogRequest request;
  request.title = QStringLiteral("Import Text");
  request.filter = QStringLiteral("Text files (*.txt);;All files (*)");
  request.directory = platform::FilePath::fromBytes(host.programDir()).displayName();
  const std::optional<QString> chosen = platform::getFileName(parent, request);
  if (!chosen || chosen->isEmpty()) return;
  const std::optional<SplitMode> mode = AskSplitMode(parent);
  if (!mode) return;
  const std::string path = platform::FilePath::fromUserText(*chosen).bytes();

  engine::Workspace& ws = host.workspace();
  ImportResult result;
  {
    // Locals are destroyed in reverse order, the Cancel window first and this scope last, so the
    // messages below open with both gone.
    host::BusyScope busy(host);
    std::atomic<bool> cancel = false;
    CancelWindow cancelWindow(parent, cancel);
    // Unlike the dialogs before it, this returns at once, and the import starts with the window
    // still open.
    cancelWindow.show();
    ImportControl control;
    control.progress = [&host](double percent) { host.reportProgress(percent); };
    control.cancel = &cancel;
    result = importTextFile(path, *mode, ws.table, ws.wordList, control);
  }
  // Leaves without a summary, and ahead of the step that may create the word-list file.
  if (result.status == ImportResult::Status::Cancelled) return;
  if (result.status == ImportResult::Status::Failed) {
    platform::showAppError(platform::fileMessageText(result.error));
    return;
  }
  // As after Add: later saves reach only a word-list file that exists.
  const std::string& file = ws.activeWordListFile;
  // Made here, the empty file is the list's own state of it, not another program's change.
  if (result.added > 0 && !file.empty() && !engine::FileExists(file) &&
      engine::WriteFileAtomic(file, ""))
    ws.wordList.SetDiskIdentity(engine::IdentityOf(file));
  // Every status other than Cancelled and Failed ends here, even with nothing added.
  platform::showMessage(parent, platform::MsgKind::Information, QStringLiteral("Import Text"),
                        ImportSummary(result), false);
}

}  // namespace tables
