// Message boxes, the input box, file dialogs, modal windows and the beep, as the
// commands use them. Each goes through a responder that tests can replace, so windows can
// be driven offscreen without nested event loops; with no responder the real Qt dialog
// is shown.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class QDialog;

namespace platform {

enum class MsgKind { Information, Warning, Error, Confirm };

struct MessageRequest {
  MsgKind kind;
  QString caption;
  QString text;
};

// The system's default beep. Counted, so tests can see it.
void beep();
int beepCount();
void resetBeepCount();

// Warning/error/information box with OK. Beeps first when beep is true.
void showMessage(QWidget* parent, MsgKind kind, const QString& caption, const QString& text,
                 bool withBeep);
// Question with "&Yes" and "&No"; true only for Yes. noByDefault: Enter answers No, for a
// question whose Yes loses something.
bool askYesNo(QWidget* parent, const QString& caption, const QString& text,
              bool noByDefault = false);
// Question with "&Yes", "&No" and "Cancel" (Escape). A message responder alone answers it
// Yes or No; a choice responder answers all three.
enum class Choice { Yes, No, Cancel };
Choice askYesNoCancel(QWidget* parent, const QString& caption, const QString& text);
// The application's general error box: titled with applicationTitle(), OK button, the
// message as given. No beep.
void showAppError(const QString& text);

// The application's title: "Numoria" at start, later the main window's caption. Kept here
// rather than as Qt's display name, which X11 would append to every window title.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Input box with OK and Cancel; the field holds initial, all selected; at most maxLength
// characters. nullopt on Cancel.
std::optional<QString> inputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QString& initial, int maxLength = 255);

struct FileDialogRequest {
  bool save = false;
  QString title;
  QString filter;         // "Custom Key Pad (*.pad)" style
  QString defaultSuffix;  // "pad", added when the typed name has none
  QString initialFile;    // name filled in
  QString directory;      // where the dialog opens
  QStringList history;    // earlier file names offered in the name field's list
  // The name field is a drop-down list (a combo box with its arrow) of history, even while
  // history is empty; otherwise a plain field that only completes what is typed.
  bool historyList = false;
  bool confirmOverwrite = true;
  // A save dialog stays open, with a message, while the chosen folder does not exist.
  bool pathMustExist = true;
};
// The chosen file's complete path, nullopt on Cancel.
std::optional<QString> getFileName(QWidget* parent, const FileDialogRequest& request);

// Shows dialog modally and returns when it is closed. Tests install a hook that acts on the
// dialog (types, clicks) and closes it instead of running an event loop.
int runModal(QDialog* dialog);

// Test seams. Empty functions restore the real dialogs.
using MessageResponder = std::function<bool(const MessageRequest&)>;  // Yes for Confirm
using InputResponder = std::function<std::optional<QString>(
    const QString& caption, const QString& prompt, const QString& initial)>;
using FileResponder = std::function<std::optional<QString>(const FileDialogRequest&)>;
using ModalHook = std::function<int(QDialog*)>;
using ChoiceResponder = std::function<Choice(const MessageRequest&)>;
void setChoiceResponder(ChoiceResponder responder);
void setMessageResponder(MessageResponder responder);
void setInputResponder(InputResponder responder);
void setFileResponder(FileResponder responder);
void setModalHook(ModalHook hook);

}  // namespace platform
