#include "platform/program_location.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "platform/file_path.h"
#include "platform/program_lock.h"
#include "platform/user_folders.h"

namespace platform {

namespace {

constexpr const char* kHelpFile = "NUMORIA.HLP";
// The samples are a folder of their own inside the installed folder: installed to
// ~/.local, that folder is the user's data folder itself, and an install or an uninstall
// must not reach the user's tables there.
constexpr const char* kSamplesFolder = "samples";

std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// <prefix>/share/numoria for an executable in <prefix>/bin; empty when there is none.
std::string SharedDirOf(const std::string& executableDir) {
  const std::filesystem::path bin(WithoutTrailingSlash(executableDir));
  if (bin.filename() != "bin") return {};
  const std::filesystem::path shared = bin.parent_path() / "share" / "numoria";
  std::error_code error;
  if (!std::filesystem::is_directory(shared, error)) return {};
  return shared.string();
}

// The name in dir that equals name in ASCII letter case, if any.
std::string FindAnyCase(const std::string& dir, std::string_view name) {
  const std::string wanted = engine::AsciiLower(name);
  for (const std::string& entry : engine::ListFiles(dir, "*"))
    if (engine::AsciiLower(entry) == wanted) return engine::JoinPath(dir, entry);
  return {};
}

}  // namespace

std::string executableFilePath() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

std::string executableDirectory() {
  const std::string exe = executableFilePath();
  std::error_code error;
  if (exe.empty()) return std::filesystem::current_path(error).string();
  return std::filesystem::path(exe).parent_path().string();
}

ProgramLocation locateProgram(const std::string& executableDir, const std::string& dataDir) {
  ProgramLocation location;
  location.sharedDir = SharedDirOf(executableDir);
  location.installed = !location.sharedDir.empty();
  location.programDir = WithoutTrailingSlash(location.installed ? dataDir : executableDir);
  return location;
}

std::string userDataDirectoryIn(const std::string& genericDataFolder) {
  // Not AppDataLocation's rule: that follows the executable's name, the folder must not.
  return engine::JoinPath(genericDataFolder, "numoria");
}

std::string userDataDirectory() {
  // The tests' own folders, under ~/.qttest.
  if (QStandardPaths::isTestModeEnabled())
    return userDataDirectoryIn(FilePath::fromUserText(QStandardPaths::writableLocation(
                                                          QStandardPaths::GenericDataLocation))
                                   .bytes());
  return userDataDirectoryIn(genericDataFolder(currentUserEnvironment()));
}

ProgramLocation currentProgramLocation() {
  return locateProgram(executableDirectory(), userDataDirectory());
}

const char* const kOfferedSamplesFile = ".numoria-samples";

bool prepareProgramDirectory(const ProgramLocation& location, std::string* message) {
  if (!location.installed) return true;
  std::error_code error;
  std::filesystem::create_directories(location.programDir, error);
  if (error || !std::filesystem::is_directory(location.programDir)) {
    if (message)
      *message = engine::CannotCreateMessage(location.programDir) + "\n" +
                 (error ? error.message() : std::string(std::strerror(ENOTDIR)));
    return false;
  }
  // The running copy placed its samples when it started; this start only hands over to it.
  ProgramDirLock lock(FilePath::fromBytes(location.programDir));
  if (lock.tryLock() == ProgramDirLock::Result::HeldByOther) return true;

  const std::string recordPath = engine::JoinPath(location.programDir, kOfferedSamplesFile);
  const std::optional<std::string> record = engine::ReadFileBytes(recordPath);
  std::set<std::string> offered;  // lower case
  if (record)
    for (const std::string& line : engine::SplitLines(*record).lines)
      if (!line.empty()) offered.insert(engine::AsciiLower(line));
  std::set<std::string> present;  // lower case
  bool hasTables = false;
  for (const std::string& name : engine::ListFiles(location.programDir, "*")) {
    const std::string lower = engine::AsciiLower(name);
    hasTables = hasTables || (lower.size() > 4 && lower.ends_with(".tab"));
    present.insert(lower);
  }
  // A folder an older version seeded: a sample missing there may be one the user deleted.
  const bool place = record || !hasTables;

  bool ok = true;
  std::string newRecord = record.value_or(std::string());
  if (!newRecord.empty() && newRecord.back() != '\n') newRecord += "\r\n";
  const std::size_t recordSize = newRecord.size();
  const std::string samples = engine::JoinPath(location.sharedDir, kSamplesFolder);
  for (const std::string& name : engine::ListFiles(samples, "*")) {
    const std::string lower = engine::AsciiLower(name);
    if (offered.contains(lower)) continue;
    if (place && !present.contains(lower)) {
      const std::string from = engine::JoinPath(samples, name);
      const std::string to = engine::JoinPath(location.programDir, name);
      const std::optional<std::string> bytes = engine::ReadFileBytes(from);
      if (!bytes || !engine::WriteFileAtomic(to, *bytes)) {
        if (ok && message)
          *message = (bytes ? engine::CannotCreateMessage(to) : engine::CannotOpenMessage(from));
        ok = false;
        continue;  // offered again at the next start
      }
    }
    newRecord += name + "\r\n";
  }
  if (newRecord.size() != recordSize && !engine::WriteFileAtomic(recordPath, newRecord)) {
    if (ok && message) *message = engine::CannotCreateMessage(recordPath);
    ok = false;
  }
  return ok;
}

FilePath helpFilePath(const std::string& programDir, const std::string& sharedDir) {
  std::string path;
  if (!sharedDir.empty()) path = FindAnyCase(sharedDir, kHelpFile);
  if (path.empty()) path = FindAnyCase(programDir, kHelpFile);
  if (path.empty()) path = engine::JoinPath(sharedDir.empty() ? programDir : sharedDir, kHelpFile);
  return FilePath::fromBytes(path);
}

FilePath helpFilePath(const std::string& programDir) {
  return helpFilePath(programDir, SharedDirOf(executableDirectory()));
}

}  // namespace platform
