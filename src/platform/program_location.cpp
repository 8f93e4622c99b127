#include "platform/program_location.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "platform/file_path.h"

namespace platform {

namespace {

constexpr const char* kHelpFile = "NUMORIA.HLP";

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

std::string executableDirectory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error).string();
  return exe.parent_path().string();
}

ProgramLocation locateProgram(const std::string& executableDir, const std::string& dataDir) {
  ProgramLocation location;
  location.sharedDir = SharedDirOf(executableDir);
  location.installed = !location.sharedDir.empty();
  location.programDir = WithoutTrailingSlash(location.installed ? dataDir : executableDir);
  return location;
}

std::string userDataDirectory() {
  // Not AppDataLocation itself: that follows the executable's name, the folder must not.
  return FilePath::fromUserText(
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
             QStringLiteral("/numoria"))
      .bytes();
}

ProgramLocation currentProgramLocation() {
  return locateProgram(executableDirectory(), userDataDirectory());
}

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
  const std::vector<std::string> present = engine::ListFiles(location.programDir, "*");
  std::vector<std::string> presentLower;
  presentLower.reserve(present.size());
  for (const std::string& name : present) presentLower.push_back(engine::AsciiLower(name));
  bool ok = true;
  for (const std::string& name : engine::ListFiles(location.sharedDir, "*")) {
    const std::string lower = engine::AsciiLower(name);
    bool there = false;
    for (const std::string& p : presentLower) there = there || p == lower;
    if (there) continue;
    const std::string from = engine::JoinPath(location.sharedDir, name);
    const std::string to = engine::JoinPath(location.programDir, name);
    const std::optional<std::string> bytes = engine::ReadFileBytes(from);
    if (!bytes || !engine::WriteFileAtomic(to, *bytes)) {
      if (ok && message)
        *message = (bytes ? engine::CannotCreateMessage(to) : engine::CannotOpenMessage(from));
      ok = false;
    }
  }
  return ok;
}

QString helpFilePath(const std::string& programDir) {
  std::string path = FindAnyCase(programDir, kHelpFile);
  if (path.empty()) {
    const std::string shared = SharedDirOf(executableDirectory());
    if (!shared.empty()) path = FindAnyCase(shared, kHelpFile);
  }
  if (path.empty()) path = engine::JoinPath(programDir, kHelpFile);
  return FilePath::fromBytes(path).displayName();
}

}  // namespace platform
