// Start-up and shutdown of the program: splash, title, the windows in their order, the
// event loop.
#pragma once

#include <functional>
#include <string>

namespace shell {

// What a start that finds no display says on stderr, the reason in place of %s: the launcher
// when no display is named, the start-up when the one named does not answer.
inline constexpr const char* kNoDisplayFormat =
    "numoria: no display to open the window on (%s); the command line works without one: "
    "numoria --help\n";

int RunApplication(int argc, char** argv);

// The same start-up on a given program directory and settings file (empty: the program's
// own); whenIdle, if set, runs once the event loop is first idle with the main window shown.
// For the start-up benchmark.
struct StartOptions {
  std::string programDir;
  std::string settingsPath;
  std::function<void()> whenIdle;
  // Runs before the main window is made: what the start-up has to say of the program
  // directory comes before what the window says of its tables.
  std::function<void()> beforeWindow;
};
int RunApplicationWith(int argc, char** argv, const StartOptions& options);

class MainWindow;
class SingleInstance;
// Start-up steps around the main window, for the program and its tests. Takes the program
// directory for this copy, or tells the copy running there (bringing its window to the
// front) and the user, and returns false: the program ends. Then removes the temporaries
// an earlier kill left.
bool ClaimProgramDirectory(SingleInstance& instance, const std::string& programDir);
// A later start raises the window; SIGTERM, SIGHUP and SIGINT close it in order, asking
// nothing; a lost display still saves the word list.
void ConnectEndings(SingleInstance& instance, MainWindow& window);

}  // namespace shell
