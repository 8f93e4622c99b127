// Controls and behaviour that every pad window shares: the top-bar buttons, the letters
// and description boxes, the pad buttons, and the Send hand-over to the main window.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <string_view>

#include "host/host.h"

class QAction;
class QFont;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace pads {

inline constexpr int kTopBarHeight = 33;
inline constexpr int kBoxHeight = 21;

// 80 x 25 at (x, 4); never reached by Tab nor focused by a click, so Edit2 keeps the focus.
QPushButton* MakeBarButton(QWidget* bar, const char* name, const QString& caption,
                           const QPixmap& picture, int x);
// Edit1: read-only, 255 characters; selectable with the mouse, but the focus stays in Edit2.
QLineEdit* MakeLettersBox(QWidget* parent, int x, int y, int width);
// Edit2: the one control Tab reaches.
QLineEdit* MakeDescriptionBox(QWidget* parent, int x, int y, int width);
QLabel* MakeDescriptionLabel(QWidget* parent, int x, int y);
// A command of a pad: an action of the pad's window, so its keys work wherever the focus is
// in that window and nowhere else. No key is given for Escape: it neither clears nor closes.
QAction* MakePadAction(QWidget* pad, const char* name, const QString& text,
                       const QList<QKeySequence>& keys);
// Send: Enter (the pad's key handling) and Ctrl+Return.
QAction* MakeSendAction(QWidget* pad);
// Clear: Ctrl+L, the Linux "clear"; Ctrl+U would be the description box's own line delete.
QAction* MakeClearAction(QWidget* pad);
// The key a screen reader is told for Send.
QKeySequence SendKey();
// The bar button clicks its action, is enabled with it, and says its key in its accessible
// description ("Clear (Ctrl+L)"); told is the key named when it is not the action's own.
void BindBarButton(QPushButton* button, QAction* action, const QKeySequence& told = {});
// A picture-or-caption button that never takes the focus; Arial at captionPixels.
QToolButton* MakePadButton(QWidget* parent, const QString& name, const QRect& geometry,
                           int captionPixels);

// A button caption that shows the text as it is ("&" is not a mnemonic).
QString ButtonCaption(std::string_view text);
QString ButtonCaptionText(const QString& text);

// The pads' caption face: Liberation Sans, metric-compatible with the designed Arial.
QFont CaptionFont(int pixels);
// A letter button's caption and picture made to fit its designed size with room: a smaller
// face only where the caption is too wide, a smaller picture where the two are too tall.
void FitCaption(QToolButton* button);
// A custom-pad caption cut at the right with "…" to fit its button.
QString ElidedCaption(const QToolButton* button, const QString& text);

// Enter anywhere in a pad is Send.
bool IsEnterKey(const QKeyEvent* event);

// Edit1 := Edit1 + add, cut to 255 bytes.
void AppendToBox(QLineEdit* letters, std::string_view add);
// The same for text already decoded (a custom pad's keys), cut to 255 characters.
void AppendTextToBox(QLineEdit* letters, const QString& add);
// The entry composed from both boxes goes to the main window's entry box, then its Calc runs.
void SendEntry(host::Host& host, const QLineEdit* letters, const QLineEdit* description,
               std::string_view separator);
// letters alone when the description is empty, else letters + separator + description,
// each and the whole cut to 255 characters. Nothing is trimmed.
QString ComposeEntryText(const QString& letters, const QString& description,
                         const QString& separator);

// Pads are top-level windows owned by the main window, freed when closed.
void PreparePadWindow(QWidget* pad, const char* objectName, const QString& caption,
                      int helpContext);

}  // namespace pads
