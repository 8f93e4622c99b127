#include "cli/program_lock.h"

#include "platform/file_path.h"

namespace cli {

std::unique_ptr<platform::ProgramDirLock> LockProgramDirectory(const std::string& programDir) {
  auto lock = std::make_unique<platform::ProgramDirLock>(
      platform::FilePath::fromBytes(programDir).displayName());
  if (lock->tryLock() != platform::ProgramDirLock::Result::Acquired) return nullptr;
  return lock;
}

}  // namespace cli
