/*
 * Carries a Settings to and from the profile file and works out which table opens first. Reading
 * starts from a default Settings and passes each member as the fallback, so defaults live in the
 * struct alone; key names must match between reading and writing.
 */
#include "shell/settings.h"

#include "engine/file_names.h"

namespace shell {

namespace {

constexpr const char* kTables = "Tables";
constexpr const char* kOptions = "Options";

bool ReadYesNo(const platform::ProfileFile& file, const char* key, bool defaultValue) {
  // Any number but 0 counts as yes.
  return file.ReadInteger(kOptions, key, defaultValue ? 1 : 0) != 0;
}

}  // namespace

Settings ReadSettings(const platform::ProfileFile& file) {
  Settings s;
  s.LastTable = file.ReadString(kTables, "Last Table", s.LastTable);
  s.LastWDB = file.ReadString(kTables, "Last WDB", s.LastWDB);
  s.Style = file.ReadString(kOptions, "Style", s.Style);
  s.AddWordOnCalc = ReadYesNo(file, "Add Word on Calc", s.AddWordOnCalc);
  s.ShowHints = ReadYesNo(file, "Show Hints", s.ShowHints);
  s.LiveValue = ReadYesNo(file, "Live Value", s.LiveValue);
  return s;
}

std::string LastTablePath(const std::string& stored, const std::string& programDir) {
  std::string name = stored;
  // Only the name part is tested, but the whole path is replaced: "notes/a.txt" becomes the bare
  // "simple.tab", which the next step puts in programDir. So this check has to come first.
  if (!engine::MatchesMask(engine::NamePart(name), "*.tab")) name = Settings().LastTable;
  if (engine::DirPart(name).empty()) name = engine::JoinPath(programDir, name);
  return engine::ResolveCase(name);
}

bool WriteSettings(platform::ProfileFile& file, const Settings& s) {
  return file.WriteString(kTables, "Last Table", s.LastTable) &&
         file.WriteString(kTables, "Last WDB", s.LastWDB) &&
         file.WriteString(kOptions, "Add Word on Calc", s.AddWordOnCalc ? "1" : "0") &&
         file.WriteString(kOptions, "Style", s.Style) &&
         file.WriteString(kOptions, "Show Hints", s.ShowHints ? "1" : "0") &&
         file.WriteString(kOptions, "Live Value", s.LiveValue ? "1" : "0");
}

}  // namespace shell
