// Start-up and shutdown of the program: splash, title, the windows in their order, the
// event loop.
#pragma once

namespace shell {

int RunApplication(int argc, char** argv);

}  // namespace shell
