// How the main window names its tables: a path resolved against the program directory,
// two spellings of one file as one table, the entry of a table in a list, and the form
// "Last Table" is stored and read in.
#pragma once

#include <string>

namespace platform {
class FileListBox;
}

namespace shell {

// A bare name is in the program directory; links and "." parts resolve, so two spellings
// of one file are one table. Paths stay bytes.
std::string resolvedPath(const std::string& programDir, const std::string& path);
bool samePath(const std::string& programDir, const std::string& a, const std::string& b);
// The row of that table in list: its exact full name, else the entry that resolves to the
// same file; -1 when none.
int rowOfTable(const platform::FileListBox& list, const std::string& programDir,
               const std::string& path);

// A file in the program directory is stored by its bare name, so a long path is never
// cut at 255 bytes into the name of another file.
std::string storedName(const std::string& path, const std::string& programDir);

}  // namespace shell
