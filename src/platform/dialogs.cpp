#include "platform/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTreeView>
#include <QVBoxLayout>

#include "numoria_version.h"

namespace platform {

namespace {

struct DialogState {
  int beeps = 0;
  QString title = QString::fromLatin1(numoria::kName);
  MessageResponder message;
  ChoiceResponder choice;
  InputResponder input;
  FileResponder file;
  ModalHook modal;
};

DialogState& State() {
  static DialogState state;
  return state;
}

QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Information:
      return QMessageBox::Information;
    case MsgKind::Warning:
      return QMessageBox::Warning;
    case MsgKind::Error:
      return QMessageBox::Critical;
    case MsgKind::Confirm:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// A run of text without spaces longer than this (a file name, most often) may break
// anywhere, so the box need not grow past the screen to show it.
constexpr qsizetype kLongestUnbroken = 32;
constexpr char16_t kBreakHere = u'\u200B';  // zero width space

// text with a break opportunity after every character of its long runs; whole characters
// (with their marks and surrogate pairs) are kept together.
QString Breakable(const QString& text) {
  QString out;
  qsizetype run = 0;  // the start of the current run without spaces
  auto flush = [&](qsizetype end) {
    const QString part = text.mid(run, end - run);
    if (part.size() <= kLongestUnbroken) {
      out += part;
      return;
    }
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, part);
    qsizetype start = 0;
    while (characters.toNextBoundary() > 0) {
      out += part.mid(start, characters.position() - start);
      if (characters.position() < part.size()) out += kBreakHere;
      start = characters.position();
    }
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!text[i].isSpace()) continue;
    flush(i);
    out += text[i];
    run = i + 1;
  }
  flush(text.size());
  return out;
}

// True for Yes (or OK).
bool ShowBox(QWidget* parent, MsgKind kind, const QString& caption, const QString& text, bool yesNo,
             bool noByDefault = false) {
  QMessageBox box(IconOf(kind), caption, Breakable(text), QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("MessageBox"));
  QPushButton* yes = nullptr;
  if (yesNo) {
    yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("btnNo"));
    yes->setObjectName(QStringLiteral("btnYes"));
    box.setDefaultButton(noByDefault ? no : yes);
    box.setEscapeButton(no);
  } else {
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
  }
  runModal(&box);
  return yesNo ? box.clickedButton() == yes : true;
}

// The file dialog that refuses a name in a folder that does not exist, before it closes.
class SaveFileDialog : public QFileDialog {
 public:
  SaveFileDialog(QWidget* parent, const FileDialogRequest& request)
      : QFileDialog(parent, request.title, request.directory),
        checkPath_(request.save && request.pathMustExist) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (checkPath_ && !files.isEmpty()) {
      const QFileInfo chosen(files.first());
      if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
        showMessage(this, MsgKind::Warning, windowTitle(),
                    QDir::toNativeSeparators(chosen.absolutePath()) +
                        QStringLiteral("\nPath does not exist.\nCheck the path and try again."),
                    true);
        return;
      }
    }
    QFileDialog::accept();
  }

 private:
  bool checkPath_;
};

// The dialog's own name field goes inside an editable combo box in its place, so the earlier
// names are a list the user can see and open, while the dialog still reads the field.
// Qt's own dialog opens its Size, Type and Date columns narrower than their texts: each is
// fitted to what it shows once the folder is read, and again for each folder entered.
void FitColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!view || !model) return;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
    for (int column = 1; column < view->header()->count(); ++column)
      view->resizeColumnToContents(column);
  });
}

void OfferHistory(QFileDialog& dialog, const QStringList& history) {
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QLayout* layout = dialog.layout();
  if (!name || !layout) return;
  auto* list = new QComboBox(&dialog);
  list->setObjectName(QStringLiteral("fileNameList"));
  list->setInsertPolicy(QComboBox::NoInsert);  // Enter opens the file, it adds no entry
  list->setSizePolicy(name->sizePolicy());
  delete layout->replaceWidget(name, list);
  QCompleter* completer = name->completer();  // the dialog's own, of the folder's files
  const QString typed = name->text();
  list->setEditable(true);
  list->setLineEdit(name);
  name->setCompleter(completer);
  list->addItems(history);
  list->setCurrentIndex(-1);
  name->setText(typed);
  if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))) {
    label->setBuddy(list);
    // The field inside the list is no longer the label's buddy: it is named as the list is.
    const QString shown = QString(label->text()).remove(u'&');
    list->setAccessibleName(shown);
    name->setAccessibleName(shown);
  }
}

}  // namespace

void beep() {
  ++State().beeps;
  // Without a GUI application there is no platform to beep with (console tests).
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

int beepCount() {
  return State().beeps;
}
void resetBeepCount() {
  State().beeps = 0;
}

void setApplicationTitle(const QString& title) {
  State().title = title;
}
QString applicationTitle() {
  return State().title;
}

void showMessage(QWidget* parent, MsgKind kind, const QString& caption, const QString& text,
                 bool withBeep) {
  if (withBeep) beep();
  if (State().message) {
    State().message(MessageRequest{kind, caption, text});
    return;
  }
  ShowBox(parent, kind, caption, text, false);
}

bool askYesNo(QWidget* parent, const QString& caption, const QString& text, bool noByDefault) {
  if (State().message) return State().message(MessageRequest{MsgKind::Confirm, caption, text});
  return ShowBox(parent, MsgKind::Confirm, caption, text, true, noByDefault);
}

Choice askYesNoCancel(QWidget* parent, const QString& caption, const QString& text) {
  const MessageRequest request{MsgKind::Confirm, caption, text};
  if (State().choice) return State().choice(request);
  if (State().message) return State().message(request) ? Choice::Yes : Choice::No;
  QMessageBox box(QMessageBox::Question, caption, Breakable(text), QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("MessageBox"));
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  yes->setObjectName(QStringLiteral("btnYes"));
  no->setObjectName(QStringLiteral("btnNo"));
  cancel->setObjectName(QStringLiteral("btnCancel"));
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  runModal(&box);
  if (box.clickedButton() == yes) return Choice::Yes;
  return box.clickedButton() == no ? Choice::No : Choice::Cancel;
}

void showAppError(const QString& text) {
  if (State().message) {
    State().message(MessageRequest{MsgKind::Error, applicationTitle(), text});
    return;
  }
  ShowBox(QApplication::activeWindow(), MsgKind::Error, applicationTitle(), text, false);
}

std::optional<QString> inputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QString& initial, int maxLength) {
  if (State().input) {
    std::optional<QString> answer = State().input(caption, prompt, initial);
    // The real field takes no more than maxLength characters.
    if (answer && maxLength >= 0 && answer->size() > maxLength) answer->truncate(maxLength);
    return answer;
  }
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("InputQuery"));
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(prompt, &dialog);
  label->setObjectName(QStringLiteral("lblPrompt"));
  auto* edit = new QLineEdit(&dialog);
  edit->setObjectName(QStringLiteral("edtValue"));
  if (maxLength >= 0) edit->setMaxLength(maxLength);
  edit->setText(initial);
  edit->selectAll();
  label->setBuddy(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  edit->setFocus();
  if (runModal(&dialog) != QDialog::Accepted) return std::nullopt;
  return edit->text();
}

std::optional<QString> getFileName(QWidget* parent, const FileDialogRequest& request) {
  if (State().file) return State().file(request);
  SaveFileDialog dialog(parent, request);
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.filter.isEmpty()) dialog.setNameFilters(request.filter.split(QStringLiteral(";;")));
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.initialFile.isEmpty()) dialog.selectFile(request.initialFile);
  if (request.historyList) OfferHistory(dialog, request.history);
  FitColumns(dialog);
  if (runModal(&dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.first();
}

int runModal(QDialog* dialog) {
  if (State().modal) return State().modal(dialog);
  return dialog->exec();
}

void setMessageResponder(MessageResponder responder) {
  State().message = std::move(responder);
}
void setInputResponder(InputResponder responder) {
  State().input = std::move(responder);
}
void setFileResponder(FileResponder responder) {
  State().file = std::move(responder);
}
void setModalHook(ModalHook hook) {
  State().modal = std::move(hook);
}

void setChoiceResponder(ChoiceResponder responder) {
  State().choice = std::move(responder);
}

}  // namespace platform
