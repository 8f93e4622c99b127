#include "platform/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "numoria_version.h"
#include "platform/user_folders.h"

namespace platform {
namespace {

// A lock younger than this may belong to a copy that has made the file and not yet locked it.
constexpr long long kSettleMs = 5000;

// The executable's file name, as /proc shows it: what QLockFile records and compares.
std::string processName(long long pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char target[4096];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  if (n <= 0) return {};
  std::string name(target, static_cast<std::size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  if (name.size() > kDeleted.size() && name.ends_with(kDeleted))
    name.resize(name.size() - kDeleted.size());
  return name.substr(name.rfind('/') + 1);
}

std::string hostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string contents() {
  const long long pid = ::getpid();
  return std::to_string(pid) + '\n' + processName(pid) + '\n' + hostName() + '\n';
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool young(const struct stat& info) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long ageMs = (static_cast<long long>(now.tv_sec) - info.st_mtim.tv_sec) * 1000 +
                          (now.tv_nsec - info.st_mtim.tv_nsec) / 1000000;
  return ageMs >= 0 && ageMs < kSettleMs;
}

// A lock file nobody holds an flock on: its maker is gone, unless it named a live process
// of this program's name (on this host) and is still young enough that its maker may be
// about to lock it. A PID that went to another program, or to nothing, is no owner.
bool makerMayStillLock(int fd, const struct stat& info) {
  char buffer[1024];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  std::vector<std::string> lines;
  std::string line;
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += buffer[i];
    }
  }
  if (lines.size() >= 3 && (lines[2].empty() || lines[2] == hostName())) {
    char* end = nullptr;
    const long long pid = std::strtoll(lines[0].c_str(), &end, 10);
    if (pid > 0 && end && *end == '\0') {
      if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
      const std::string running = processName(pid);
      const std::string recorded = lines[1].substr(lines[1].rfind('/') + 1);
      if (!running.empty() && running != recorded) return false;
    }
  }
  return young(info);
}

// Only the file at the path is the lock: one its owner removed as it unlocked is not.
bool stillAtPath(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

const char* alreadyRunningMessage() {
  static const std::string message =
      std::string(numoria::kName) + " is already running with this program directory.";
  return message.c_str();
}

ProgramDirLock::ProgramDirLock(const FilePath& programDir) : path_(lockFilePath(programDir)) {}

ProgramDirLock::ProgramDirLock(const QString& programDir)
    : ProgramDirLock(FilePath::fromUserText(programDir)) {}

ProgramDirLock::~ProgramDirLock() {
  unlock();
}

// As QDir(programDir).filePath(".numoria.lock") names it, on bytes.
FilePath ProgramDirLock::lockFilePath(const FilePath& programDir) {
  const std::string dir = programDir.isEmpty() ? "." : cleanPath(programDir.bytes());
  return FilePath::fromBytes(dir) / FilePath::fromBytes(".numoria.lock");
}

QString ProgramDirLock::lockFilePath(const QString& programDir) {
  return lockFilePath(FilePath::fromUserText(programDir)).displayName();
}

// The lock lasts as long as the program; only a gone owner makes it stale, never its age.
ProgramDirLock::Result ProgramDirLock::tryLock() {
  error_.clear();
  if (fd_ >= 0) return Result::Acquired;
  const std::string& path = path_.bytes();
  // A few rounds: the file may go or come between two steps.
  for (int round = 0; round < 5; ++round) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      if (writeAll(fd, contents())) {
        // Another start may be looking at the new file this very moment.
        for (int tries = 0; tries < 20; ++tries) {
          if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Result::Acquired;
          }
          ::usleep(1000);
        }
      }
      ::unlink(path.c_str());
      ::close(fd);
      break;
    }
    if (errno != EEXIST) break;
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      break;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      if (held) return Result::HeldByOther;
      break;
    }
    struct stat info {};
    if (!stillAtPath(fd, path) || ::fstat(fd, &info) != 0) {
      ::close(fd);
      continue;
    }
    if (makerMayStillLock(fd, info)) {
      ::close(fd);
      return Result::HeldByOther;
    }
    // Abandoned: holding its flock, it is ours once it names this copy. Written over, and
    // cut only when the old text was longer: emptying it first costs the file system a
    // truncation each start after a kill (half a millisecond on ext4).
    const std::string mine = contents();
    if (writeAll(fd, mine) && (info.st_size <= static_cast<off_t>(mine.size()) ||
                               ::ftruncate(fd, static_cast<off_t>(mine.size())) == 0)) {
      fd_ = fd;
      return Result::Acquired;
    }
    ::close(fd);
    break;
  }
  // The name is what the user can act on.
  error_ = QStringLiteral("Cannot create file %1").arg(path_.displayName());
  return Result::Failed;
}

void ProgramDirLock::unlock() {
  if (fd_ < 0) return;
  // Removed while still held: a start that opened it meanwhile sees it gone from the path.
  ::unlink(path_.bytes().c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
