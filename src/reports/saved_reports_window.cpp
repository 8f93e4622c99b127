/*
 * Lists the report files of the program directory and lets the user view or delete the selected
 * one. Viewing loads the file into the editor shared through the host, replaces the text with a
 * decoded form and shows it read-only. Deleting asks first and then refreshes the list from disk.
 * Both commands take the command guard and use the list's current row, which is negative when
 * nothing is selected.
 */
#include "reports/saved_reports_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QListWidgetItem>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cstdio>

#include "engine/errors.h"
#include "engine/file_names.h"
#include "engine/lines.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/file_path.h"
#include "platform/help_service.h"
#include "platform/window_placement.h"
#include "reports/results_model.h"
#include "tables/list_editor.h"

namespace reports {

namespace {

// The position varies but the size is fixed at 89 by 33. The parent owns the button, so callers
// need not delete it.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 89, 33);
  return button;
}

// Restores the editor for its other uses however the viewing ends.
class ReadOnlyScope {
 public:
  explicit ReadOnlyScope(tables::ListEditor& editor) : editor_(editor) {
    // The destructor switches read-only off without regard to the earlier state, so these scopes
    // must not be nested on one editor.
    editor_.setReadOnly(true);
  }
  ~ReadOnlyScope() { editor_.setReadOnly(false); }
  // A copy would end the read-only state when it is destroyed, while the first scope is still in
  // use.
  ReadOnlyScope(const ReadOnlyScope&) = delete;
  ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

 private:
  tables::ListEditor& editor_;
};

}  // namespace

SavedReportsWindow::SavedReportsWindow(host::Host& host, QWidget* parent)
    : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("frmRpt"));
  setWindowTitle(QStringLiteral("Saved Reports"));
  platform::setHelpContext(this, 9);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  setFixedSize(250, 200);

  // Must come before the directory is set and the list refreshed, since reportList is null until
  // then.
  createWidgets();

  platform::centreOnScreen(this, platform::ScreenArea::Full);

  // FormCreate: the list of the program directory.
  ui_.reportList->setDirectory(host_.programDir());
  refreshList();
}

// The buttons on the left, the list on the right, over a raised bevel.
void SavedReportsWindow::createWidgets() {
  // Created first so that it lies beneath the buttons and the list, which are its siblings and
  // would otherwise be covered: it fills the whole 250 by 200 dialog.
  ui_.bevel = new QFrame(this);
  ui_.bevel->setObjectName(QStringLiteral("Bevel1"));
  ui_.bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.bevel->setGeometry(0, 0, 250, 200);

  ui_.viewButton = makeButton(this, "btnOpenReport", QStringLiteral("&View"), 8, 8);
  ui_.deleteButton = makeButton(this, "btnDelete", QStringLiteral("&Delete"), 8, 48);
  ui_.closeButton = makeButton(this, "btnClose", QStringLiteral("OK"), 8, 152);
  ui_.closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  // Enter activates this button, so it dismisses the dialog rather than viewing or deleting.
  ui_.closeButton->setDefault(true);

  ui_.reportList = new platform::FileListBox(this);
  ui_.reportList->setObjectName(QStringLiteral("flbRAvailableReports"));
  ui_.reportList->setAccessibleName(QStringLiteral("Saved reports"));
  ui_.reportList->setGeometry(114, 8, 129, 178);
  ui_.reportList->setStatusTip(QStringLiteral("Select from existing reports"));
  ui_.reportList->setAccessibleDescription(ui_.reportList->statusTip());
  ui_.reportList->setMultiSelect(false);
  ui_.reportList->setMask("*.rpt");

  connect(ui_.viewButton, &QPushButton::clicked, this, &SavedReportsWindow::viewReport);
  connect(ui_.deleteButton, &QPushButton::clicked, this, &SavedReportsWindow::deleteReport);
  // Hides rather than closes, so the dialog object and its list stay for the next showing.
  connect(ui_.closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

// The icons are set after the refresh, over the whole list, so entries that have just appeared get
// one too.
void SavedReportsWindow::refreshList() {
  ui_.reportList->refresh();
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  for (int i = 0; i < ui_.reportList->count(); ++i) {
    ui_.reportList->item(i)->setIcon(icon);
  }
}

// Every failure returns before the read-only scope begins, so the shared editor's read-only state
// changes only for a report that is really shown.
void SavedReportsWindow::viewReport() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const int row = ui_.reportList->itemIndex();
  // With no selection there is no file to name, so the path is the directory joined with an empty
  // name. It serves the message below and is never loaded.
  const std::string file =
      row >= 0 ? ui_.reportList->fullName(row) : engine::JoinPath(ui_.reportList->directory(), "");
  tables::ListEditor& editor = host_.listEditor();
  if (row < 0) {
    platform::showAppError(platform::fileMessageText(engine::CannotOpenMessage(file)));
    return;
  }
  // Any status other than Ok and TooLarge is reported as a file that cannot be opened.
  switch (editor.loadFile(file)) {
    case tables::ListEditor::LoadStatus::Ok:
      break;
    case tables::ListEditor::LoadStatus::TooLarge:
      platform::showAppError(QString::fromLatin1(engine::kTextGreaterThan32K));
      return;
    default:
      platform::showAppError(platform::fileMessageText(engine::CannotOpenMessage(file)));
      return;
  }
  // Lives until the function returns, so it spans both the replacing of the text and the showing.
  ReadOnlyScope readOnly(editor);
  // Shown only, so each line is decoded as its table's kind says: the table names are files'.
  ReportTableKinds kinds(ui_.reportList->directory());
  // textBytes must be read after loadFile, whose raw bytes it supplies. The table kinds are
  // gathered anew for each viewing, so changes to the tables since the last one count.
  editor.setViewText(ReportText(editor.textBytes(), kinds));
  editor.showModalWithCaption(platform::FilePath::fromBytes(file).fileName().displayName());
}

void SavedReportsWindow::deleteReport() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const int row = ui_.reportList->itemIndex();
  const std::string name = row >= 0 ? ui_.reportList->itemName(row) : std::string();
  const QString question = QStringLiteral("Are you sure you want to delete ") +
                           platform::FilePath::fromBytes(name).displayName() + QStringLiteral("?");
  // The row is tested again here, so a yes without a selection removes nothing. The list is not
  // refreshed between reading the row and using it, so the row still means the file named in the
  // question.
  if (platform::askYesNo(this, QStringLiteral("Confirm"), question) && row >= 0) {
    // A file that is already gone needs no message: the refresh shows the truth.
    std::remove(ui_.reportList->fullName(row).c_str());
  }
  // Runs after either answer, so files added or removed elsewhere show up as well.
  refreshList();
}

}  // namespace reports
