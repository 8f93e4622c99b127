// The window's entry point in numoria-window.so, which main() opens when it has no arguments.
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "app/window_icon.h"
#include "numoria_version.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/program_location.h"
#include "shell/application.h"

extern "C" __attribute__((visibility("default"))) int numoria_run_window(int argc, char** argv) {
  const platform::ProgramLocation location = platform::currentProgramLocation();
  // Places nothing while another copy holds the folder: this start only hands over to it.
  std::string message;
  const bool prepared = platform::prepareProgramDirectory(location, &message);
  if (!prepared) std::fprintf(stderr, "numoria: %s\n", message.c_str());
  // The window finds its desktop entry, and so its icon in the task bar.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(numoria::kDesktopId));
  app::setWindowIcon();
  shell::StartOptions options;
  options.programDir = location.programDir;
  // The user sees the failure in a box too, before the window says it has no tables (a start
  // that hands over to a running copy ends before).
  if (!prepared)
    options.beforeWindow = [message] {
      platform::showAppError(platform::fileMessageText(message));
    };
  return shell::RunApplicationWith(argc, argv, options);
}
