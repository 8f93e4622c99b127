// The program: the command line when there are arguments, else the window (also with
// --window, which the desktop entry gives, and the files a launcher adds after it, which the
// window leaves unread). Each lives in a module of its own, so this executable needs the C
// library alone: the command line starts without loading the GUI libraries, and the window
// maps no command-line code.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/application.h"

namespace {

using RunFn = int (*)(int, char**);

// The folder of this executable into dir; the current folder where /proc cannot tell.
void ExecutableDirectory(char (&dir)[PATH_MAX]) {
  const ssize_t length = ::readlink("/proc/self/exe", dir, sizeof dir - 1);
  if (length <= 0) {
    std::strcpy(dir, ".");
    return;
  }
  dir[length] = '\0';
  char* slash = std::strrchr(dir, '/');
  if (!slash)
    std::strcpy(dir, ".");
  else
    slash[slash == dir ? 1 : 0] = '\0';
}

// Beside the executable when it runs from its build folder, <prefix>/lib/numoria installed.
// The module finds the program's location itself. A module that is there but does not load
// (a library it needs is missing) is reported as it is, not as missing.
void* OpenModule(const char* executableDir, const char* name) {
  static constexpr const char* kPlaces[] = {"/", "/../lib/numoria/"};
  for (const char* place : kPlaces) {
    char path[PATH_MAX + 64];
    if (std::snprintf(path, sizeof path, "%s%s%s", executableDir, place, name) >=
            static_cast<int>(sizeof path) ||
        ::access(path, F_OK) != 0)
      continue;
    void* module = ::dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    if (!module) std::fprintf(stderr, "numoria: %s\n", ::dlerror());
    return module;
  }
  std::fprintf(stderr, "numoria: %s is neither in %s nor in %s/../lib/numoria\n", name,
               executableDir, executableDir);
  return nullptr;
}

// A standard descriptor the caller closed (numoria >&-) is held by /dev/null, opened so that
// its use still fails as on a closed one: else the next file opened (a word list's
// temporary) would take its number and the output would be written into that file.
void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
      ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
}

// Qt ends a program that finds no display with an abort; the user gets a word instead.
bool HasDisplay() {
  static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  for (const char* name : kNames) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  const bool window = argc <= 1 || std::strcmp(argv[1], "--window") == 0;
  if (window && !HasDisplay()) {
    std::fprintf(stderr, shell::kNoDisplayFormat, "DISPLAY is not set");
    return 1;
  }
  char dir[PATH_MAX];
  ExecutableDirectory(dir);
  void* module = OpenModule(dir, window ? "numoria-window.so" : "numoria-cli.so");
  if (!module) return 2;
  const auto run = reinterpret_cast<RunFn>(
      ::dlsym(module, window ? "numoria_run_window" : "numoria_run_command_line"));
  if (!run) {
    std::fprintf(stderr, "numoria: %s\n", ::dlerror());
    return 2;
  }
  return run(argc, argv);
}
