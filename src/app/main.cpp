// The program: the command line when there are arguments, else the window, which lives in a
// module of its own so that the command line starts without loading the GUI libraries.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "platform/program_location.h"

namespace {

using RunWindowFn = int (*)(int, char**);

// The executable's folder, from the kernel. The window's path through this file stays this
// short: the module finds the program's location itself, and the pages of the command line's
// code are never read in.
std::string ExecutableFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ::getcwd(buffer, sizeof buffer) ? buffer : ".";
  path.resize(slash == 0 ? 1 : slash);
  return path;
}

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
  if (argc > 1) return cli::RunCommandLine(argc, argv, platform::currentProgramLocation());

  void* module = OpenWindowModule(ExecutableFolder());
  const auto run =
      module ? reinterpret_cast<RunWindowFn>(dlsym(module, "numoria_run_window")) : nullptr;
  if (!run) {
    std::fprintf(stderr, "numoria: %s\n", dlerror());
    return 2;
  }
  return run(argc, argv);
}
