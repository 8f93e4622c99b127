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
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/latin1.h"
#include "tables/list_editor.h"

namespace reports {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 89, 33);
  return button;
}

// Restores the editor for its other uses however the viewing ends.
class ReadOnlyScope {
 public:
  explicit ReadOnlyScope(tables::TfrmEdit& editor) : editor_(editor) { editor_.SetReadOnly(true); }
  ~ReadOnlyScope() { editor_.SetReadOnly(false); }
  ReadOnlyScope(const ReadOnlyScope&) = delete;
  ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

 private:
  tables::TfrmEdit& editor_;
};

}  // namespace

TfrmRpt::TfrmRpt(host::Host& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName("frmRpt");
  setWindowTitle("Saved Reports");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  setFixedSize(250, 200);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Bevel1->setGeometry(0, 0, 250, 200);

  btnOpenReport = MakeButton(this, "btnOpenReport", "&View", 8, 8);
  btnDelete = MakeButton(this, "btnDelete", "&Delete", 8, 48);
  btnClose = MakeButton(this, "btnClose", "OK", 8, 152);
  btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  btnClose->setDefault(true);

  flbRAvailableReports = new platform::FileListBox(this);
  flbRAvailableReports->setObjectName("flbRAvailableReports");
  flbRAvailableReports->setGeometry(114, 8, 129, 178);
  flbRAvailableReports->setStatusTip("Select from existing reports");
  flbRAvailableReports->SetMultiSelect(false);
  flbRAvailableReports->SetMask("*.rpt");

  connect(btnOpenReport, &QPushButton::clicked, this, &TfrmRpt::btnOpenReportClick);
  connect(btnDelete, &QPushButton::clicked, this, &TfrmRpt::btnDeleteClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmRpt::btnCloseClick);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }

  // FormCreate: the list of the program directory.
  flbRAvailableReports->SetDirectory(host_.ProgramDir());
  RefreshList();
}

void TfrmRpt::RefreshList() {
  flbRAvailableReports->Update();
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  for (int i = 0; i < flbRAvailableReports->count(); ++i) {
    flbRAvailableReports->item(i)->setIcon(icon);
  }
}

void TfrmRpt::btnOpenReportClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const int row = flbRAvailableReports->ItemIndex();
  const std::string file = row >= 0 ? flbRAvailableReports->FullName(row)
                                    : engine::JoinPath(flbRAvailableReports->Directory(), "");
  tables::TfrmEdit* editor = host_.ListEditor();
  if (row < 0 || !editor) {
    platform::ShowAppError(platform::PathToQt(engine::CannotOpenMessage(file)));
    return;
  }
  switch (editor->LoadFile(file)) {
    case tables::TfrmEdit::LoadStatus::Ok:
      break;
    case tables::TfrmEdit::LoadStatus::TooLarge:
      platform::ShowAppError(engine::kTextGreaterThan32K);
      return;
    default:
      platform::ShowAppError(platform::PathToQt(engine::CannotOpenMessage(file)));
      return;
  }
  ReadOnlyScope readOnly(*editor);
  editor->ShowModalWithCaption(platform::PathToQt(engine::NamePart(file)));
}

void TfrmRpt::btnDeleteClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const int row = flbRAvailableReports->ItemIndex();
  const std::string name = row >= 0 ? flbRAvailableReports->ItemName(row) : std::string();
  const QString question = "Are you sure you want to delete " + platform::PathToQt(name) + "?";
  if (platform::AskYesNo(this, "Confirm", question) && row >= 0) {
    // A file that is already gone needs no message: the refresh shows the truth.
    std::remove(flbRAvailableReports->FullName(row).c_str());
  }
  RefreshList();
}

void TfrmRpt::btnCloseClick() {
  hide();
}

}  // namespace reports
