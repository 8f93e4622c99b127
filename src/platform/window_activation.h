// A window that closes while it is the active one hands activation back to the window it
// belongs to. A window manager does so on its own; without one (a bare X server, a kiosk)
// no window was active after Compare or a results window closed, so the main window's
// shortcuts did nothing and its keys went on into the entry box as text.
#pragma once

class QApplication;

namespace platform {

// Installs it for every window of the application, once; installing it again does nothing.
void installOwnerActivation(QApplication& app);

}  // namespace platform
