// Shift+F10 opens the focused control's pop-up menu, as the menu key does: the key desktop
// users reach for on keyboards without a menu key, which Qt leaves to the application.
#pragma once

class QApplication;

namespace platform {

// Installs it for every window of the application, once; installing it again does nothing.
void installContextMenuKey(QApplication& app);

}  // namespace platform
