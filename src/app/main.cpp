// The program: the command line when there are arguments, else the window, which lives in a
// module of its own so that the command line starts without loading the GUI libraries.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "platform/program_location.h"

namespace {

using RunWindowFn = int (*)(int, char**, const char*);

// Beside the executable when it runs from its build folder, <prefix>/lib/numoria installed.
void* OpenWindowModule(const std::string& executableDir) {
  const std::string name = "/numoria-window.so";
  void* module = dlopen((executableDir + name).c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!module)
    module = dlopen((executableDir + "/../lib/numoria" + name).c_str(), RTLD_LAZY | RTLD_LOCAL);
  return module;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramLocation location = platform::currentProgramLocation();
  if (argc > 1) return cli::RunCommandLine(argc, argv, location);

  std::string message;
  if (!platform::prepareProgramDirectory(location, &message))
    std::fprintf(stderr, "numoria: %s\n", message.c_str());

  void* module = OpenWindowModule(platform::executableDirectory());
  const auto run =
      module ? reinterpret_cast<RunWindowFn>(dlsym(module, "numoria_run_window")) : nullptr;
  if (!run) {
    std::fprintf(stderr, "numoria: %s\n", dlerror());
    return 2;
  }
  return run(argc, argv, location.programDir.c_str());
}
