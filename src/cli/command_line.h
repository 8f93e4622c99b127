// numoria with arguments: evaluates, adds to and lists word lists from a shell or a script,
// without a window or a display. Exit status 0 on success, 1 for an evaluation or write
// error, 2 for a usage error or a table that cannot be loaded.
#pragma once

#include "platform/program_location.h"

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line on the program directory the window would use (made and given the
// samples first when installed); makes its own QCoreApplication.
int RunCommandLine(int argc, char** argv, const platform::ProgramLocation& location);

}  // namespace cli
