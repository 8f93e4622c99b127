// The settings the program keeps between runs, read once at start and written once at close.
#pragma once

#include <string>

#include "platform/profile_file.h"

namespace shell {

inline constexpr const char* kStyleExtended = "Extended";
inline constexpr const char* kStyleCalculator = "Calculator";

struct Settings {
  std::string LastTable = "simple.tab";  // [Tables] Last Table
  std::string LastWDB = "simple.wdb";    // [Tables] Last WDB
  std::string Style = kStyleExtended;    // [Options] Style
  bool AddWordOnCalc = false;            // [Options] Add Word on Calc
  bool ShowHints = false;                // [Options] Show Hints
  bool LiveValue = true;                 // [Options] Live Value
};

// Key by key in the order the program has always read them; missing keys give defaults.
Settings ReadSettings(const platform::ProfileFile& file);

// The stored "Last Table" as the path a start opens: bare names are in the program directory;
// anything but a *.tab (an empty name too) gives the default "simple.tab", as another file
// would open as a table; the letter case need not match. The window and the command line
// both start from it.
std::string LastTablePath(const std::string& stored, const std::string& programDir);

// Key by key in the order the program has always written them, yes/no as "1"/"0". Stops at
// the first key that cannot be written and returns false.
bool WriteSettings(platform::ProfileFile& file, const Settings& settings);

}  // namespace shell
