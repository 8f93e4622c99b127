// The program: the command line when there are arguments, else the window, which lives in a
// module of its own so that the command line starts without loading the GUI libraries.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "cli/command_line.h"
#include "platform/program_location.h"

namespace {

using RunWindowFn = int (*)(int, char**);

// Beside the executable when it runs from its build folder, <prefix>/lib/numoria installed.
// The executable's folder comes from the kernel. The window's path through this file stays
// this short, on libc alone: the module finds the program's location itself, and the pages
// of the command line's code are never read in.
void* OpenWindowModule() {
  char folder[4096];
  const ssize_t n = ::readlink("/proc/self/exe", folder, sizeof folder - 1);
  folder[n > 0 ? n : 0] = '\0';
  if (char* slash = std::strrchr(folder, '/'))
    slash[slash == folder ? 1 : 0] = '\0';  // "/" itself stays
  else if (!::getcwd(folder, sizeof folder))
    std::strcpy(folder, ".");
  char path[4200];
  for (const char* place : {"", "/../lib/numoria"}) {
    std::snprintf(path, sizeof path, "%s%s/numoria-window.so", folder, place);
    if (void* module = dlopen(path, RTLD_LAZY | RTLD_LOCAL)) return module;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return cli::RunCommandLine(argc, argv, platform::currentProgramLocation());

  void* module = OpenWindowModule();
  const auto run =
      module ? reinterpret_cast<RunWindowFn>(dlsym(module, "numoria_run_window")) : nullptr;
  if (!run) {
    std::fprintf(stderr, "numoria: %s\n", dlerror());
    return 2;
  }
  return run(argc, argv);
}
