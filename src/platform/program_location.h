// Where the program keeps its tables, word lists and help: beside the executable when it runs
// from a folder of its own ("portable"), in the user's data folder when it is installed.
#pragma once

#include <QString>
#include <string>

namespace platform {

struct ProgramLocation {
  bool installed = false;
  std::string programDir;  // tables, word lists, the help file; no trailing "/"
  std::string sharedDir;   // <prefix>/share/numoria when installed, else empty
};

// The folder of the running executable, from the kernel (symbolic links resolved); usable
// before the application object exists.
std::string executableDirectory();

// Installed when executableDir is <prefix>/bin and <prefix>/share/numoria is a folder; then the
// program directory is dataDir. Otherwise the executable's folder.
ProgramLocation locateProgram(const std::string& executableDir, const std::string& dataDir);

// QStandardPaths::AppDataLocation for "numoria" (~/.local/share/numoria).
std::string userDataDirectory();

// The location of this executable: locateProgram(executableDirectory(), userDataDirectory()).
ProgramLocation currentProgramLocation();

// Installed only: makes the program directory and copies each file of sharedDir into it unless
// a file of that name, in any letter case, is there already (an edited table stays). Every
// start does this, so an upgrade brings new samples. False with a message on a failure; the
// files that could be copied are there.
bool prepareProgramDirectory(const ProgramLocation& location, std::string* message);

// The help file: the program directory's NUMORIA.HLP (any letter case), else the installed
// copy, else the name in the program directory (so the message names where it belongs).
QString helpFilePath(const std::string& programDir);

}  // namespace platform
