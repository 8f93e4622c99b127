// Where a window first appears: in the middle of a screen area.
#pragma once

class QScreen;
class QWidget;

namespace platform {

enum class ScreenArea {
  Available,  // less the desktop's panels
  Full,       // the whole screen
};

// The area of the window's screen, else of the primary screen; nothing when there is none.
void centreOnScreen(QWidget* window, ScreenArea area, QScreen* screen = nullptr);

}  // namespace platform
