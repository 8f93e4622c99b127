// Controls and behaviour that every pad window shares: the top-bar buttons, the letters
// and description boxes, the pad buttons, and the Send hand-over to the main window.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <string_view>

#include "host/host.h"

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
// Edit1: read-only, 255 characters.
QLineEdit* MakeLettersBox(QWidget* parent, int x, int y, int width);
// Edit2: the one control Tab reaches.
QLineEdit* MakeDescriptionBox(QWidget* parent, int x, int y, int width);
QLabel* MakeDescriptionLabel(QWidget* parent, int x, int y);
// A picture-or-caption button that never takes the focus; Arial at captionPixels.
QToolButton* MakePadButton(QWidget* parent, const QString& name, const QRect& geometry,
                           int captionPixels);

// A button caption that shows the text as it is ("&" is not a mnemonic).
QString ButtonCaption(std::string_view text);

// Edit1 := Edit1 + add, cut to 255 bytes.
void AppendToBox(QLineEdit* letters, std::string_view add);
// The entry composed from both boxes goes to the main window's entry box, then its Calc runs.
void SendEntry(host::Host& host, const QLineEdit* letters, const QLineEdit* description,
               std::string_view separator);

// Pads are top-level windows owned by the main window, freed when closed.
void PreparePadWindow(QWidget* pad, const char* objectName, const QString& caption,
                      int helpContext);

}  // namespace pads
