/*
 * Runs a window of 64 buttons filled from a layout file, which the user can create, open, edit and
 * save under another name. A button press adds its string to the letters box, and Send joins that
 * with the description for the host. New, Open, Change and Save As each take a CommandScope,
 * gather a complete new state, read or write the file, and call Adopt last. A cancel or failure
 * returns before Adopt, so the entries, file name, caption and buttons keep describing the same
 * pad.
 */
#include "pads/pad_custom.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "pads/pad_pictures.h"
#include "pads/pad_widgets.h"
#include "platform/dialogs.h"
#include "platform/latin1.h"
#include "tables/list_editor.h"

namespace pads {
namespace {

const char* const kCaption = "Custom Key Pad";
const char* const kFilter = "Custom Key Pad (*.pad)";

QString CaptionFor(std::string_view fileName) {
  return QString("%1 [%2]").arg(kCaption, platform::ToQt(fileName));
}

}  // namespace

TfrmPadCust::TfrmPadCust(host::Host& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
  PreparePadWindow(this, "frmPadCust", kCaption, 6);
  resize(594, 360);

  auto* bar = new QWidget(this);
  bar->setObjectName("panTop");
  bar->setFixedHeight(kTopBarHeight);
  btnSend1 = MakeBarButton(bar, "btnSend1", "Send", SendPicture(), 4);
  btnSend1->setDefault(true);
  btnClear = MakeBarButton(bar, "btnClear", QString(), ClearPicture(), 84);
  btnClear->setStatusTip("Clear");
  btnNew = MakeBarButton(bar, "btnNew", "New", NewPicture(), 164);
  btnOpen = MakeBarButton(bar, "btnOpen", "Open", OpenPicture(), 244);
  btnChange = MakeBarButton(bar, "btnChange", "Change", ChangePicture(), 324);
  btnSaveAs = MakeBarButton(bar, "btnSaveAs", "SaveAs", SaveAsPicture(), 404);
  // FormCreate: nothing to change or save before New or Open.
  btnChange->setEnabled(false);
  btnSaveAs->setEnabled(false);

  auto* band = new QWidget(this);
  band->setObjectName("panEntry");
  band->setFixedHeight(64);
  Edit1 = MakeLettersBox(band, 9, 4, 572);
  Label1 = MakeDescriptionLabel(band, 9, 38);
  Edit2 = MakeDescriptionBox(band, 88, 33, 493);
  Label1->setBuddy(Edit2);

  // Absolute positions: the buttons stay where they are when the window is resized.
  auto* panel = new QWidget(this);
  panel->setObjectName("panButtons");
  for (int n = 0; n < kPadButtons; ++n) {
    // Eight buttons to a row: n = 10 is column 2, row 1, so x = 6 + 144 = 150 and y = 6 + 28 = 34.
    const QRect geometry(6 + 72 * (n % 8), 6 + 28 * (n / 8), 70, 27);
    buttons_[n] = MakePadButton(panel, QString("SpeedButton%1").arg(n + 1), geometry, 11);
    // A fresh pad: every button blank and enabled, adding a single space.
    appends_[n] = " ";
    connect(buttons_[n], &QToolButton::clicked, this, [this, n] { SpeedButtonClick(n); });
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(band);
  layout->addWidget(panel, 1);

  connect(btnSend1, &QPushButton::clicked, this, &TfrmPadCust::btnSend1Click);
  connect(btnClear, &QPushButton::clicked, this, &TfrmPadCust::btnClearClick);
  connect(btnNew, &QPushButton::clicked, this, &TfrmPadCust::btnNewClick);
  connect(btnOpen, &QPushButton::clicked, this, &TfrmPadCust::btnOpenClick);
  connect(btnChange, &QPushButton::clicked, this, &TfrmPadCust::btnChangeClick);
  connect(btnSaveAs, &QPushButton::clicked, this, &TfrmPadCust::btnSaveAsClick);
  // Outside a QDialog a default button does not answer Enter, so Enter in the description box is
  // wired to Send here.
  connect(Edit2, &QLineEdit::returnPressed, this, &TfrmPadCust::btnSend1Click);
  Edit2->setFocus();
}

QToolButton* TfrmPadCust::SpeedButton(int number) const {
  if (number < 1 || number > kPadButtons) return nullptr;
  return buttons_[number - 1];
}

void TfrmPadCust::procSetButtons() {
  const auto states = AssignPadButtons(padText_.entries);
  for (int n = 0; n < kPadButtons; ++n) {
    buttons_[n]->setText(ButtonCaption(states[n].caption));
    buttons_[n]->setEnabled(states[n].enabled);
    // Taken from the plain string, not the button's text: an entry "A&B" adds "A&B ", while
    // ButtonCaption doubles the ampersand for display. Buttons past the last entry get a single
    // space but are disabled.
    appends_[n] = states[n].caption + " ";
  }
}

void TfrmPadCust::SpeedButtonClick(int index) {
  AppendToBox(Edit1, appends_[index]);
}

// Each button's string ends in a space, so the separator starts without one: "fire " and "note"
// become "fire : note".
void TfrmPadCust::btnSend1Click() {
  SendEntry(host_, Edit1, Edit2, ": ");
}

void TfrmPadCust::btnClearClick() {
  Edit1->clear();
  Edit2->clear();
}

// padText_ must be set before procSetButtons, which reads it. Taking State by value lets Save As
// pass the current entries without aliasing them.
void TfrmPadCust::Adopt(State state) {
  padText_ = std::move(state.text);
  padFileName_ = std::move(state.fileName);
  setWindowTitle(state.caption);
  procSetButtons();
  btnChange->setEnabled(true);
  btnSaveAs->setEnabled(true);
}

// Callers must return on false without calling Adopt, or the pad would show entries its file
// lacks.
bool TfrmPadCust::Write(const std::string& path, const PadText& text) {
  switch (WritePadFile(path, text)) {
    case PadWriteStatus::Ok:
      return true;
    case PadWriteStatus::TooLarge:
      // Such a file could not be opened again.
      platform::ShowAppError(engine::kTextGreaterThan32K);
      return false;
    case PadWriteStatus::CannotCreate:
      break;
  }
  platform::ShowAppError(platform::ToQt(engine::CannotCreateMessage(path)));
  return false;
}

// edited receives the editor's lines even when the result is false, except without an editor, when
// it is left untouched.
bool TfrmPadCust::EditEntries(const std::vector<std::string>& entries,
                              std::vector<std::string>& edited) {
  tables::TfrmEdit* editor = host_.ListEditor();
  if (!editor) return false;
  // The editor's last line break opens no line, so a blank last entry needs one more.
  std::vector<std::string> shown = entries;
  // Entries "A" and a blank are shown as "A" and two blanks, so that two entries come back.
  if (!shown.empty() && shown.back().empty()) shown.emplace_back();
  editor->SetLines(shown);
  editor->ShowModalWithCaption(platform::ToQt(engine::NamePart(padFileName_)));
  edited = editor->Lines();
  return editor->Changed();
}

void TfrmPadCust::btnNewClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const auto typed =
      platform::InputQuery(this, "New Pad Name [no extension]", "Prompt", "name", 255);
  if (!typed) return;
  const std::string fileName = platform::FromQt(*typed) + ".pad";
  const std::string path = engine::ResolveCase(fileName);
  // Emptying an existing layout needs the same consent as replacing it by Save As.
  if (engine::FileExists(path) &&
      !platform::AskYesNo(this, "Confirm",
                          platform::ToQt(engine::NamePart(path)) +
                              " already exists.\nDo you want to replace it?")) {
    return;
  }
  // A new file exists, empty, before the editor opens; an existing one is replaced only by
  // the edited entries, so a failed write cannot leave it emptied.
  if (!engine::FileExists(path) && !Write(path, PadText{})) return;

  // The editor's caption names the new file, so PadFileName is taken for the edit only.
  const std::string previousFile = std::exchange(padFileName_, path);
  std::vector<std::string> lines;
  // The result is ignored because a new pad is stored even if nothing was typed.
  EditEntries({}, lines);
  // Put back before the write: should that fail, the pad still belongs to its earlier file.
  padFileName_ = previousFile;

  State state{PadText{std::move(lines), true}, path, CaptionFor(fileName)};
  if (!Write(path, state.text)) return;
  Adopt(std::move(state));
}

void TfrmPadCust::btnOpenClick() {
  host::CommandScope guard(host_);
  if (!guard) return;
  platform::FileDialogRequest request;
  request.save = false;
  request.title = "Open Custom Key Pad";
  request.filter = kFilter;
  request.defaultSuffix = "pad";
  request.directory = QDir::currentPath();
  request.history = openHistory_;
  request.confirmOverwrite = false;
  const auto chosen = platform::GetFileName(this, request);
  if (!chosen) return;
  const std::string path = platform::FromQt(*chosen);
  // Nothing of the current pad changes until the whole file has been read.
  PadReadResult read = ReadPadFile(path);
  switch (read.status) {
    case PadReadStatus::Ok:
      break;
    case PadReadStatus::TooLarge:
      platform::ShowAppError(engine::kTextGreaterThan32K);
      return;
    case PadReadStatus::CannotOpen:
      platform::ShowAppError(platform::ToQt(engine::CannotOpenMessage(path)));
      return;
  }
  // A cancelled or failed Open leaves no trace in the history.
  openHistory_.append(*chosen);
  Adopt({std::move(read.text), path, CaptionFor(engine::NamePart(path))});
}

void TfrmPadCust::btnChangeClick() {
  host::CommandScope guard(host_);
  // An empty name means that no pad has been adopted yet.
  if (!guard || padFileName_.empty()) return;
  std::vector<std::string> lines;
  // Unchanged entries return here, so the file keeps its bytes and its last line end as they were.
  if (!EditEntries(padText_.entries, lines)) return;
  // Edited entries are written with a line end after the last one, whatever the loaded file had.
  // The caption stays, since the file does.
  State state{PadText{std::move(lines), true}, padFileName_, windowTitle()};
  if (!Write(padFileName_, state.text)) return;
  Adopt(std::move(state));
}

void TfrmPadCust::btnSaveAsClick() {
  host::CommandScope guard(host_);
  if (!guard || padFileName_.empty()) return;
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Save Custom Key Pad";
  request.filter = kFilter;
  request.defaultSuffix = "pad";
  request.initialFile = platform::ToQt(padFileName_);
  const std::string dir = engine::DirPart(padFileName_);
  // A bare file name has no directory part, so the dialog starts in the current directory.
  request.directory = dir.empty() ? QDir::currentPath() : platform::ToQt(dir);
  request.confirmOverwrite = true;
  const auto chosen = platform::GetFileName(this, request);
  if (!chosen) return;
  const std::string path = platform::FromQt(*chosen);
  // Written as loaded: full lines, and no line end after a last line that had none.
  if (!Write(path, padText_)) return;
  // The pad now belongs to the new file, so a later Change writes there and not to the old one.
  Adopt({padText_, path, CaptionFor(engine::NamePart(path))});
}

}  // namespace pads
