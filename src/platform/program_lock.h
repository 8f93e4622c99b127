// The program directory's lock: one writer per program directory, whether the window or a
// writing verb of the command line holds it.
#pragma once

#include <QString>

#include "platform/file_path.h"

namespace platform {

// What a start on a program directory another copy holds is told, window and command line alike.
const char* alreadyRunningMessage();

// The lock alone, with no server: for the command line's writing verbs, and the ground of
// the window's single instance. The file is the one QLockFile makes (the PID, the program's
// name and the host, a line each) and its owner holds an flock on it, so copies that lock it
// through QLockFile and copies that lock it here keep each other out.
class ProgramDirLock {
 public:
  enum class Result { Acquired, HeldByOther, Failed };

  // The folder as the file system names it.
  explicit ProgramDirLock(const FilePath& programDir);
  // A folder named as text, encoded as file names are (FilePath::fromUserText).
  explicit ProgramDirLock(const QString& programDir);
  ~ProgramDirLock();
  ProgramDirLock(const ProgramDirLock&) = delete;
  ProgramDirLock& operator=(const ProgramDirLock&) = delete;

  // Takes the lock without waiting. A lock left by a copy that is gone (killed, crashed,
  // before a reboot) is taken over. Failed: the file could not be made (read-only folder,
  // missing folder, full disk); errorString() says why.
  Result tryLock();
  void unlock();
  bool isLocked() const { return fd_ >= 0; }
  QString errorString() const { return error_; }

  static FilePath lockFilePath(const FilePath& programDir);
  static QString lockFilePath(const QString& programDir);

 private:
  FilePath path_;
  int fd_ = -1;
  QString error_;
};

}  // namespace platform
