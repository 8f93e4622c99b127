// One running copy per program directory. A lock file in the directory says who writes
// there; a local server named after the directory lets a later start bring the running
// window to the front instead of opening a second one. The server is a plain Unix socket
// where QLocalServer would put it (Qt Network and its libraries would cost every start
// some milliseconds and a megabyte); QLocalSocket reaches it.
#pragma once

#include <QObject>

#include <QString>
#include "platform/file_path.h"
#include "platform/program_lock.h"

namespace shell {

using platform::ProgramDirLock;

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // True: this copy runs on programDir (it holds the lock and listens for later starts).
  // False: another copy runs there; tell it with notifyRunning() and end.
  // Where no lock file can be made, the server alone tells the copies apart, and
  // lockProblem() keeps the reason.
  bool acquire(const platform::FilePath& programDir);
  bool acquire(const QString& programDir);  // encoded as file names are
  QString lockProblem() const { return lockProblem_; }
  bool holdsLock() const;

  // Asks the copy running on programDir to bring its window to the front; false when none
  // answered within timeoutMs (a copy that holds the lock but does not listen: a command
  // line verb, or a window still starting).
  static bool notifyRunning(const platform::FilePath& programDir, int timeoutMs = 2000);
  static bool notifyRunning(const QString& programDir, int timeoutMs = 2000);
  // A short name from the canonical path, so any directory fits the socket name limit.
  static QString serverName(const platform::FilePath& programDir);
  static QString serverName(const QString& programDir);

 signals:
  void activationRequested();

 private:
  class Server;
  bool listen(const QString& name);

  ProgramDirLock* lock_ = nullptr;
  Server* server_ = nullptr;
  QString lockProblem_;
};

}  // namespace shell
