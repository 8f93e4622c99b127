#include "cli/program_lock.h"

#include "platform/latin1.h"

namespace cli {

std::unique_ptr<QLockFile> LockProgramDirectory(const std::string& programDir) {
  // The window takes the same file, so the command line never writes under a running window.
  auto lock = std::make_unique<QLockFile>(platform::PathToQt(programDir) +
                                          QStringLiteral("/.numoria.lock"));
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

}  // namespace cli
