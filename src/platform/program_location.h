// Where the program keeps its tables, word lists and help: beside the executable when it runs
// from a folder of its own ("portable"), in the user's data folder when it is installed.
#pragma once

#include <string>

#include "platform/file_path.h"

namespace platform {

struct ProgramLocation {
  bool installed = false;
  std::string programDir;  // tables, word lists, the help file; no trailing "/"
  std::string sharedDir;   // <prefix>/share/numoria when installed, else empty; the help
                           // file there, the samples in its folder "samples"
};

// The running executable's file, from the kernel (symbolic links resolved); empty when the
// kernel does not say.
std::string executableFilePath();
// The folder of the running executable, from the kernel (symbolic links resolved); usable
// before the application object exists.
std::string executableDirectory();

// Installed when executableDir is <prefix>/bin and <prefix>/share/numoria is a folder; then the
// program directory is dataDir. Otherwise the executable's folder.
ProgramLocation locateProgram(const std::string& executableDir, const std::string& dataDir);

// "numoria" in the generic data folder (genericDataFolder in user_folders.h).
std::string userDataDirectoryIn(const std::string& genericDataFolder);
// ~/.local/share/numoria for this user, from the environment's bytes; in Qt's test mode, from
// QStandardPaths (~/.qttest/share/numoria).
std::string userDataDirectory();

// The location of this executable: locateProgram(executableDirectory(), userDataDirectory()).
ProgramLocation currentProgramLocation();

// The hidden file in the program directory that names, a line each, the samples already
// offered there.
extern const char* const kOfferedSamplesFile;

// Installed only: makes the program directory and places each sample of sharedDir/samples
// once: a sample the record names, or one the folder has in any
// letter case, is not written, so a deleted or edited table stays so and a sample a later
// version adds arrives once. A folder with tables and no record, from an older version, has
// every sample recorded and none placed. Nothing is placed while another copy holds the
// folder's lock: a start that hands over to it writes nothing. False with a message on a
// failure; the samples that could be placed are there.
bool prepareProgramDirectory(const ProgramLocation& location, std::string* message);

// The help file, program data: the installed copy in sharedDir (any letter case) when there
// is one, else the program directory's (an older version's copy there is not preferred),
// else the name where it belongs so the message names it.
FilePath helpFilePath(const std::string& programDir, const std::string& sharedDir);
// The same for this executable's installed folder, if any.
FilePath helpFilePath(const std::string& programDir);

}  // namespace platform
