#include "cli/program_lock.h"

#include "platform/file_path.h"

namespace cli {

std::unique_ptr<platform::ProgramDirLock> LockProgramDirectory(const std::string& programDir) {
  auto lock = std::make_unique<platform::ProgramDirLock>(platform::FilePath::fromBytes(programDir));
  // Where no lock file can be made (a read-only folder) nothing can be written either: the
  // write that follows says why, rather than a copy said to run that does not.
  if (lock->tryLock() == platform::ProgramDirLock::Result::HeldByOther) return nullptr;
  return lock;
}

}  // namespace cli
