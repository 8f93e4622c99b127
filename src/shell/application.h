// Start-up and shutdown of the program: splash, title, the windows in their order, the
// event loop.
#pragma once

#include <functional>
#include <string>

namespace shell {

int RunApplication(int argc, char** argv);

// The same start-up on a given program directory and settings file (empty: the program's
// own); whenIdle, if set, runs once the event loop is first idle with the main window shown.
// For the start-up benchmark.
struct StartOptions {
  std::string programDir;
  std::string settingsPath;
  std::function<void()> whenIdle;
};
int RunApplicationWith(int argc, char** argv, const StartOptions& options);

}  // namespace shell
