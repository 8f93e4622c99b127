// The lock that keeps two writers off one program directory.
#pragma once

#include <memory>
#include <string>

#include "platform/program_lock.h"

namespace cli {

// The program directory's lock, the same the window holds, kept until the result is
// destroyed; null when another copy of the program holds it (a lock left by a crash is
// taken over). Where no lock file can be made the result holds no lock.
std::unique_ptr<platform::ProgramDirLock> LockProgramDirectory(const std::string& programDir);

}  // namespace cli
