// File names as the program derives and finds them. Paths use "/"; names behave as on
// a case-insensitive file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Up to and including the last "/"; empty when there is none.
std::string DirPart(std::string_view path);
// After the last "/".
std::string NamePart(std::string_view path);
// The directory and the entry, joined by "/" unless the directory already ends with one.
std::string JoinPath(std::string_view dir, std::string_view name);

// The word-list name of a table: its name part with the extension (from the last "." of
// the name part) replaced by ".wdb", or ".wdb" appended. When no file of exactly that
// name exists (a dangling link counts as one), a file differing only in letter case (the
// first in alphabetical order), unless another table in the directory has that file's
// exact base name: of X.tab and x.tab, X.tab's list is X.wdb, never x.wdb.
std::string DeriveWordListName(std::string_view tableFile);
// The existing file DeriveWordListName gives, the word list that goes with the table
// when the table is deleted; empty when there is none.
std::string OwnWordListFile(std::string_view tableFile);
// The same with any extension, without the case-insensitive lookup.
std::string ReplaceExtension(std::string_view path, std::string_view newExt);

// path itself when it exists; else an existing file in the same directory whose name
// differs only in ASCII letter case; else path unchanged.
std::string ResolveCase(std::string_view path);

// True when name matches a mask such as "*.tab" ("*" and "?"), ignoring ASCII case.
bool MatchesMask(std::string_view name, std::string_view mask);

// Names (no directory) of the regular files in dir matching mask, in alphabetical order
// (ASCII case ignored, ties by bytes). Directories and dangling links are left out.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view mask);

}  // namespace engine
