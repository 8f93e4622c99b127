#include "pads/custom_pad.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/utf8.h"
#include "pads/pad_pictures.h"
#include "pads/pad_widgets.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "platform/script_conversion.h"
#include "tables/list_editor.h"

namespace pads {
namespace {

constexpr QLatin1StringView kCaption("Custom Key Pad");
constexpr QLatin1StringView kFilter("Custom Key Pad (*.pad)");

QString Caption(const QString& name) {
  return QStringLiteral("%1 [%2]").arg(kCaption, name);
}

// The caption names the file as it is stored, without its folder.
QString CaptionFor(const platform::FilePath& path) {
  return Caption(path.fileName().displayName());
}

// The name the file dialog chose; the dialogs give names as text.
platform::FilePath ChosenFile(const QString& chosen) {
  return platform::FilePath::fromUserText(chosen);
}

}  // namespace

CustomPad::CustomPad(host::Host& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host) {
  PreparePadWindow(this, "frmPadCust", kCaption, 6);
  resize(594, 360);
  createWidgets();
  createActions();
  connectCommands();
  ui_.descriptionBox->setFocus();
}

void CustomPad::createWidgets() {
  Widgets& w = ui_;
  w.topBar = new QWidget(this);
  w.topBar->setObjectName("panTop");
  w.topBar->setFixedHeight(kTopBarHeight);
  w.sendButton = MakeBarButton(w.topBar, "btnSend1", QStringLiteral("Send"), SendPicture(), 4);
  w.sendButton->setDefault(true);
  w.clearButton = MakeBarButton(w.topBar, "btnClear", QString(), ClearPicture(), 84);
  w.clearButton->setAccessibleName(QStringLiteral("Clear"));
  w.newButton = MakeBarButton(w.topBar, "btnNew", QStringLiteral("New"), NewPicture(), 164);
  w.openButton = MakeBarButton(w.topBar, "btnOpen", QStringLiteral("Open"), OpenPicture(), 244);
  w.changeButton =
      MakeBarButton(w.topBar, "btnChange", QStringLiteral("Change"), ChangePicture(), 324);
  w.saveAsButton =
      MakeBarButton(w.topBar, "btnSaveAs", QStringLiteral("SaveAs"), SaveAsPicture(), 404);

  w.entryBand = new QWidget(this);
  w.entryBand->setObjectName("panEntry");
  w.entryBand->setFixedHeight(64);
  w.lettersBox = MakeLettersBox(w.entryBand, 9, 4, 572);
  w.descriptionLabel = MakeDescriptionLabel(w.entryBand, 9, 38);
  w.descriptionBox = MakeDescriptionBox(w.entryBand, 88, 33, 493);
  w.descriptionLabel->setBuddy(w.descriptionBox);

  // Absolute positions: the buttons stay where they are when the window is resized.
  w.buttonPanel = new QWidget(this);
  w.buttonPanel->setObjectName("panButtons");
  for (int n = 0; n < kPadButtons; ++n) {
    const QRect geometry(6 + 72 * (n % 8), 6 + 28 * (n / 8), 70, 27);
    const auto slot = static_cast<std::size_t>(n);
    QToolButton*& button = w.padButtons[slot];
    button = MakePadButton(w.buttonPanel, QStringLiteral("SpeedButton%1").arg(n + 1), geometry, 11);
    // A fresh pad: every button blank and enabled, adding a single space.
    appends_[slot] = QStringLiteral(" ");
    button->setAccessibleName(QStringLiteral("Space"));
    connect(button, &QToolButton::clicked, this,
            [this, slot] { AppendTextToBox(ui_.lettersBox, appends_[slot]); });
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(w.topBar);
  layout->addWidget(w.entryBand);
  layout->addWidget(w.buttonPanel, 1);
}

void CustomPad::createActions() {
  Actions& a = actions_;
  a.send = MakeSendAction(this);
  a.clear = MakeClearAction(this);
  a.newPad = MakePadAction(this, "newAction", QStringLiteral("&New"),
                           QKeySequence::keyBindings(QKeySequence::New));
  a.openPad = MakePadAction(this, "openAction", QStringLiteral("&Open"),
                            QKeySequence::keyBindings(QKeySequence::Open));
  // F2 edits an item on the Linux desktops; Ctrl+E is the description box's end of line.
  a.changePad =
      MakePadAction(this, "changeAction", QStringLiteral("C&hange"), {QKeySequence(Qt::Key_F2)});
  // Ctrl+Shift+S, as GNOME and KDE bind Save As, where the platform binds none.
  QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
  if (saveAsKeys.isEmpty()) saveAsKeys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
  a.saveAs = MakePadAction(this, "saveAsAction", QStringLiteral("Save &As"), saveAsKeys);
  // FormCreate: nothing to change or save before New or Open.
  a.changePad->setEnabled(false);
  a.saveAs->setEnabled(false);
}

void CustomPad::connectCommands() {
  const Widgets& w = ui_;
  const Actions& a = actions_;
  BindBarButton(w.sendButton, a.send, SendKey());
  BindBarButton(w.clearButton, a.clear);
  // The designed hint, never shown in a pad's window, is what a screen reader tells.
  w.clearButton->setStatusTip(w.clearButton->accessibleDescription());
  BindBarButton(w.newButton, a.newPad);
  BindBarButton(w.openButton, a.openPad);
  BindBarButton(w.changeButton, a.changePad);
  BindBarButton(w.saveAsButton, a.saveAs);
  connect(a.send, &QAction::triggered, this, &CustomPad::send);
  connect(a.clear, &QAction::triggered, this, &CustomPad::clear);
  connect(a.newPad, &QAction::triggered, this, &CustomPad::newPad);
  connect(a.openPad, &QAction::triggered, this, &CustomPad::openPad);
  connect(a.changePad, &QAction::triggered, this, &CustomPad::changePad);
  connect(a.saveAs, &QAction::triggered, this, &CustomPad::saveAs);
}

void CustomPad::setButtons() {
  const auto states = AssignPadButtons(padText_.entries);
  for (std::size_t n = 0; n < ui_.padButtons.size(); ++n) {
    // A long entry is cut at the right; the tooltip and the accessible name keep it whole.
    // A long UTF-8 key is cut to 255 bytes before a letter the cut would split.
    const bool cutWhole = utf8_ && static_cast<std::size_t>(n) < padText_.entries.size();
    const QString whole = platform::fromTableBytes(
        cutWhole ? std::string(engine::CutUtf8(padText_.entries[static_cast<std::size_t>(n)]))
                 : states[n].caption,
        utf8_);
    ui_.padButtons[n]->setText(ButtonCaptionText(ElidedCaption(ui_.padButtons[n], whole)));
    ui_.padButtons[n]->setToolTip(whole);
    ui_.padButtons[n]->setAccessibleName(!states[n].enabled ? QStringLiteral("Unused")
                                         : whole.isEmpty()  ? QStringLiteral("Space")
                                                            : whole);
    ui_.padButtons[n]->setEnabled(states[n].enabled);
    appends_[n] = whole + u' ';
  }
}

void CustomPad::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event)) {
    actions_.send->trigger();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CustomPad::send() {
  SendEntry(host_, ui_.lettersBox, ui_.descriptionBox, ": ");
}

void CustomPad::clear() {
  ui_.lettersBox->clear();
  ui_.descriptionBox->clear();
}

void CustomPad::adopt(State state) {
  padText_ = std::move(state.text);
  // Decided as for a table: bytes that are valid UTF-8 and not all ASCII.
  utf8_ = engine::IsUtf8Table(padText_.entries);
  padFileName_ = std::move(state.fileName);
  setWindowTitle(state.caption);
  setButtons();
  actions_.changePad->setEnabled(true);
  actions_.saveAs->setEnabled(true);
}

bool CustomPad::write(const platform::FilePath& path, const PadText& text) {
  engine::WriteError error;
  switch (WritePadFile(path.bytes(), text, &error)) {
    case PadWriteStatus::Ok:
      return true;
    case PadWriteStatus::TooLarge:
      // Such a file could not be opened again.
      platform::showAppError(QString::fromLatin1(engine::kTextGreaterThan32K));
      return false;
    case PadWriteStatus::CannotCreate:
      break;
  }
  platform::showAppError(
      platform::fileMessageText(engine::CannotCreateMessage(path.bytes(), error.Reason())));
  return false;
}

bool CustomPad::writable(const platform::FilePath& path) {
  engine::WriteError error;
  if (engine::CanWriteFile(path.bytes(), &error)) return true;
  platform::showAppError(
      platform::fileMessageText(engine::CannotCreateMessage(path.bytes(), error.Reason())));
  return false;
}

bool CustomPad::editEntries(const std::vector<std::string>& entries,
                            std::vector<std::string>& edited) {
  tables::ListEditor& editor = host_.listEditor();
  // The editor's last line break opens no line, so a blank last entry needs one more.
  std::vector<std::string> shown = entries;
  if (!shown.empty() && shown.back().empty()) shown.emplace_back();
  editor.setLines(shown, utf8_);
  editor.showModalWithCaption(padFileName_.fileName().displayName());
  edited = editor.lines();
  return editor.changed();
}

bool CustomPad::writeEdited(const platform::FilePath& path, std::vector<std::string>& lines) {
  tables::ListEditor& editor = host_.listEditor();
  while (!write(path, PadText{lines, true})) {
    if (!editor.showAgainToRetry(path.fileName().displayName())) return false;
    lines = editor.lines();
  }
  return true;
}

void CustomPad::newPad() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const auto typed = platform::inputQuery(this, QStringLiteral("New Pad Name [no extension]"),
                                          QStringLiteral("Prompt"), QStringLiteral("name"), 255);
  if (!typed) return;
  // An empty name would make the hidden file ".pad", which Open never lists.
  if (typed->isEmpty()) {
    platform::showAppError(QStringLiteral("Cannot create file .pad"));
    return;
  }
  // An existing file in another letter case is the one replaced, and the one named.
  const platform::FilePath path = platform::FilePath::fromBytes(engine::ResolveCase(
      platform::FilePath::fromUserText(*typed + QStringLiteral(".pad")).bytes()));
  // Said before the question and the editor, so no edit is made for a file that cannot take it.
  if (!writable(path)) return;
  // Emptying an existing layout needs the same consent as replacing it by Save As.
  if (engine::FileExists(path.bytes()) &&
      !platform::askYesNo(this, QStringLiteral("Confirm"),
                          path.fileName().displayName() +
                              QStringLiteral(" already exists.\nDo you want to replace it?"))) {
    return;
  }
  // A new file exists, empty, before the editor opens; an existing one is replaced only by
  // the edited entries, so a failed write cannot leave it emptied.
  if (!engine::FileExists(path.bytes()) && !write(path, PadText{})) return;

  // The editor's caption names the new file, so PadFileName is taken for the edit only.
  const platform::FilePath previousFile = std::exchange(padFileName_, path);
  std::vector<std::string> lines;
  editEntries({}, lines);
  padFileName_ = previousFile;

  if (!writeEdited(path, lines)) return;
  // The caption gives the name as typed, its folder too, with the file's own name (which may
  // differ from the typed one in letter case).
  const QString typedFolder = typed->left(typed->lastIndexOf(u'/') + 1);
  adopt({PadText{std::move(lines), true}, path,
         Caption(typedFolder + path.fileName().displayName())});
}

void CustomPad::openPad() {
  host::CommandScope guard(host_);
  if (!guard) return;
  platform::FileDialogRequest request;
  request.save = false;
  request.title = QStringLiteral("Open Custom Key Pad");
  request.filter = kFilter;
  request.defaultSuffix = QStringLiteral("pad");
  request.directory = QDir::currentPath();
  request.history = openHistory_;
  request.historyList = true;
  request.confirmOverwrite = false;
  const auto chosen = platform::getFileName(this, request);
  if (!chosen) return;
  const platform::FilePath path = ChosenFile(*chosen);
  PadReadResult read = ReadPadFile(path.bytes());
  switch (read.status) {
    case PadReadStatus::Ok:
      break;
    case PadReadStatus::TooLarge:
      platform::showAppError(QString::fromLatin1(engine::kTextGreaterThan32K));
      return;
    case PadReadStatus::CannotOpen:
      platform::showAppError(platform::fileMessageText(engine::CannotOpenMessage(path.bytes())));
      return;
  }
  if (!openHistory_.contains(*chosen)) openHistory_.append(*chosen);
  // Keys in UTF-8 with one stray byte are read as Latin-1, as such a table is; said so, or
  // every key would show garbled and value 0 without a word.
  const std::size_t nonUtf8Line = engine::TableEncodingOf(read.text.entries).nonUtf8Line;
  adopt({std::move(read.text), path, CaptionFor(path)});
  if (nonUtf8Line > 0)
    platform::showMessage(
        this, platform::MsgKind::Warning, QStringLiteral("Warning"),
        platform::fileMessageText(engine::NonUtf8PadMessage(path.fileName().bytes(), nonUtf8Line)),
        true);
}

void CustomPad::changePad() {
  host::CommandScope guard(host_);
  if (!guard || padFileName_.isEmpty() || !writable(padFileName_)) return;
  std::vector<std::string> lines;
  if (!editEntries(padText_.entries, lines)) return;
  if (!writeEdited(padFileName_, lines)) return;
  adopt({PadText{std::move(lines), true}, padFileName_, windowTitle()});
}

void CustomPad::saveAs() {
  host::CommandScope guard(host_);
  if (!guard || padFileName_.isEmpty()) return;
  // A file read with lone LF line ends grows once written with CR LF; one that would then
  // pass the capacity is kept as it is, and said before the dialog, as the editor says it.
  if (JoinPadText(padText_).size() > platform::kMaxTextFileBytes) {
    platform::showMessage(this, platform::MsgKind::Error, QStringLiteral("Error"),
                          QString::fromLatin1(tables::kCapacityExceeded), true);
    return;
  }
  platform::FileDialogRequest request;
  request.save = true;
  request.title = QStringLiteral("Save Custom Key Pad");
  request.filter = kFilter;
  request.defaultSuffix = QStringLiteral("pad");
  request.initialFile = padFileName_.displayName();
  const platform::FilePath dir = padFileName_.directory();
  request.directory = dir.isEmpty() ? QDir::currentPath() : dir.displayName();
  request.confirmOverwrite = true;
  const auto chosen = platform::getFileName(this, request);
  if (!chosen) return;
  const platform::FilePath path = ChosenFile(*chosen);
  // Written as loaded: full lines, and no line end after a last line that had none.
  if (!write(path, padText_)) return;
  adopt({padText_, path, CaptionFor(path)});
}

}  // namespace pads
