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

namespace tables {

namespace {

// "One entry per word" or "One entry per line"; nullopt on Cancel.
std::optional<SplitMode> AskSplitMode(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("frmImportMode"));
  dialog.setWindowTitle(QStringLiteral("Import Text"));
  auto* words = new QRadioButton(QStringLiteral("One entry per &word"), &dialog);
  words->setObjectName(QStringLiteral("rbWords"));
  words->setChecked(true);
  auto* lines = new QRadioButton(QStringLiteral("One entry per &line"), &dialog);
  lines->setObjectName(QStringLiteral("rbLines"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->setObjectName(QStringLiteral("buttons"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(words);
  layout->addWidget(lines);
  layout->addWidget(buttons);
  if (platform::runModal(&dialog) != QDialog::Accepted) return std::nullopt;
  return lines->isChecked() ? SplitMode::Lines : SplitMode::Words;
}

// A small window with Cancel while the import runs; Escape anywhere in the program does
// the same. Both only set the flag the import looks at between entries.
class CancelWindow : public QWidget {
 public:
  CancelWindow(QWidget* parent, std::atomic<bool>& cancel)
      : QWidget(parent, Qt::Tool), cancel_(cancel) {
    setObjectName(QStringLiteral("frmImportCancel"));
    setWindowTitle(QStringLiteral("Import Text"));
    auto* label = new QLabel(QStringLiteral("Importing..."), this);
    auto* button = new QPushButton(QStringLiteral("Cancel"), this);
    button->setObjectName(QStringLiteral("btnCancel"));
    connect(button, &QPushButton::clicked, this, [this] { cancel_ = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(button);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::ApplicationShortcut);
    connect(escape, &QShortcut::activated, this, [this] { cancel_ = true; });
  }

 private:
  std::atomic<bool>& cancel_;
};

}  // namespace

QString ImportSummary(const ImportResult& result) {
  QString text = QStringLiteral("%1 added, %2 already in the list, %3 left out.")
                     .arg(result.added)
                     .arg(result.alreadyListed)
                     .arg(result.leftOut());
  if (result.limitReached)
    text += QStringLiteral("\nThe word list is full (%1 entries): the import stopped there.")
                .arg(engine::kMaxListEntries);
  if (result.droppedCharacters > 0)
    text += QStringLiteral("\n%1 characters could not be stored under this table.")
                .arg(result.droppedCharacters);
  return text;
}

void RunImportText(host::Host& host) {
  host::CommandScope guard(host);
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
    host::BusyScope busy(host);
    std::atomic<bool> cancel = false;
    CancelWindow cancelWindow(parent, cancel);
    cancelWindow.show();
    ImportControl control;
    control.progress = [&host](double percent) { host.reportProgress(percent); };
    control.cancel = &cancel;
    result = importTextFile(path, *mode, ws.table, ws.wordList, control);
  }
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
  platform::showMessage(parent, platform::MsgKind::Information, QStringLiteral("Import Text"),
                        ImportSummary(result), false);
}

}  // namespace tables
