// The window's own icon, from the PNGs embedded in the window module.
#pragma once

namespace app {

// Sets the application's window icon. Callable before the application object exists: the
// pixmaps are read when a window first asks for them, and no icon theme or image plugin is
// looked up.
void setWindowIcon();

}  // namespace app
