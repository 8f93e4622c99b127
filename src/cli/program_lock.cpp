#include "cli/program_lock.h"

#include "platform/file_path.h"

namespace cli {

std::unique_ptr<QLockFile> LockProgramDirectory(const std::string& programDir) {
  // The window takes the same file, so the command line never writes under a running window.
  auto lock = std::make_unique<QLockFile>(platform::FilePath::fromBytes(programDir).displayName() +
                                          QStringLiteral("/.numoria.lock"));
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

}  // namespace cli
