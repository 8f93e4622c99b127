#include "platform/program_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <string>

#include "numoria_version.h"

namespace platform {
namespace {

// A lock younger than this may belong to a copy that has made the file and not yet locked it.
constexpr qint64 kSettleMs = 5000;

}  // namespace

const char* alreadyRunningMessage() {
  static const std::string message =
      std::string(numoria::kName) + " is already running with this program directory.";
  return message.c_str();
}

ProgramDirLock::ProgramDirLock(const QString& programDir) : lock_(lockFilePath(programDir)) {
  // The lock lasts as long as the program; only a gone owner makes it stale, never its age.
  lock_.setStaleLockTime(0);
}

ProgramDirLock::~ProgramDirLock() {
  unlock();
}

QString ProgramDirLock::lockFilePath(const QString& programDir) {
  return QDir(programDir).filePath(QStringLiteral(".numoria.lock"));
}

ProgramDirLock::Result ProgramDirLock::tryLock() {
  error_.clear();
  if (lock_.isLocked()) return Result::Acquired;
  // QLockFile already takes over a lock whose process is gone or is another program.
  if (lock_.tryLock(0)) return Result::Acquired;
  if (lock_.error() == QLockFile::LockFailedError) {
    if (takeOverAbandoned() && lock_.tryLock(0)) return Result::Acquired;
    if (lock_.error() == QLockFile::LockFailedError) return Result::HeldByOther;
  }
  // QLockFile keeps no errno; the name is what the user can act on.
  error_ = QStringLiteral("Cannot create file %1").arg(lock_.fileName());
  return Result::Failed;
}

// The owner holds an flock on the file as long as it lives; a live process with the recorded
// PID that does not hold it is another copy that got the PID after the owner died.
// removeStaleLockFile() removes the file only when it can take that flock itself.
bool ProgramDirLock::takeOverAbandoned() {
  const QFileInfo info(lock_.fileName());
  if (!info.exists()) return true;
  const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
  if (age >= 0 && age < kSettleMs) return false;
  return lock_.removeStaleLockFile();
}

void ProgramDirLock::unlock() {
  lock_.unlock();
}

}  // namespace platform
