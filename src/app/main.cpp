// The program: the command line when there are arguments, else the window, which lives in a
// module of its own so that the command line starts without loading the GUI libraries.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "platform/program_location.h"

namespace {

using RunWindowFn = int (*)(int, char**);

// Beside the executable when it runs from its build folder, <prefix>/lib/numoria installed.
// The module finds the program's location itself.
void* OpenWindowModule(const std::string& executableDir) {
  for (const char* place : {"", "/../lib/numoria"}) {
    const std::string path = executableDir + place + "/numoria-window.so";
    if (void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return cli::RunCommandLine(argc, argv, platform::currentProgramLocation());

  void* module = OpenWindowModule(platform::executableDirectory());
  const auto run =
      module ? reinterpret_cast<RunWindowFn>(dlsym(module, "numoria_run_window")) : nullptr;
  if (!run) {
    std::fprintf(stderr, "numoria: %s\n", dlerror());
    return 2;
  }
  return run(argc, argv);
}
