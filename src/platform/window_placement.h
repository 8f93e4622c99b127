// Where a window appears: in the middle of a screen area, or beside another window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace platform {

enum class ScreenArea {
  Available,  // less the desktop's panels
  Full,       // the whole screen
};

// The area of the window's screen, else of the primary screen; nothing when there is none.
void centreOnScreen(QWidget* window, ScreenArea area, QScreen* screen = nullptr);

// The top left of a frame of the given size beside anchor (gap pixels apart) inside area:
// right of anchor when it fits there, else left of it, else as far right as area allows.
// Level with anchor's top, moved up or down into area; a frame larger than area keeps to its
// top left.
QPoint besideWithin(const QRect& anchor, QSize frame, const QRect& area, int gap);

// Moves window beside anchor within the available area of anchor's screen.
void placeBeside(QWidget* window, const QWidget* anchor, int gap);

}  // namespace platform
