// The window's entry point in numoria-window.so, which main() opens when it has no arguments.
#include <QGuiApplication>

#include "numoria_version.h"
#include "shell/application.h"

extern "C" __attribute__((visibility("default"))) int numoria_run_window(int argc, char** argv,
                                                                         const char* programDir) {
  // The window finds its desktop entry, and so its icon in the task bar.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(numoria::kDesktopId));
  shell::StartOptions options;
  options.programDir = programDir;
  return shell::RunApplicationWith(argc, argv, options);
}
