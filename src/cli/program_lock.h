// The lock that keeps two writers off one program directory.
#pragma once

#include <QLockFile>
#include <memory>
#include <string>

namespace cli {

// The program directory's lock, held until the result is destroyed; null when another copy
// of the program holds it (a lock left by a crash is taken over).
std::unique_ptr<QLockFile> LockProgramDirectory(const std::string& programDir);

}  // namespace cli
