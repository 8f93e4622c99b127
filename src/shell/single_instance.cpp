#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace shell {
namespace {

constexpr char kActivate[] = "activate\n";
// A lock younger than this may belong to a copy that has made the file and not yet locked it.
constexpr qint64 kSettleMs = 5000;

}  // namespace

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

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
  delete server_;
  delete lock_;
}

bool SingleInstance::holdsLock() const {
  return lock_ && lock_->isLocked();
}

bool SingleInstance::acquire(const QString& programDir) {
  if (server_) return true;
  lockProblem_.clear();
  delete lock_;
  lock_ = new ProgramDirLock(programDir);
  const QString name = serverName(programDir);
  switch (lock_->tryLock()) {
    case ProgramDirLock::Result::Acquired:
      break;
    case ProgramDirLock::Result::HeldByOther:
      return false;
    case ProgramDirLock::Result::Failed:
      // No lock can be had here: whoever answers on the socket runs already.
      lockProblem_ = lock_->errorString();
      // Briefly: a read-only directory must not slow every start.
      if (notifyRunning(programDir, 200)) return false;
      break;
  }
  // Without a server the program still runs; only the bringing to the front is lost.
  listen(name);
  return true;
}

bool SingleInstance::listen(const QString& name) {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
  if (server_->listen(name)) return true;
  // A socket left by a copy that died: the lock (or the silent socket) says it is ours now.
  if (server_->serverError() == QAbstractSocket::AddressInUseError) {
    QLocalServer::removeServer(name);
    if (server_->listen(name)) return true;
  }
  qWarning("Cannot listen on %s: %s", qPrintable(name), qPrintable(server_->errorString()));
  return false;
}

void SingleInstance::onNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto readRequest = [this, socket] {
      if (!socket->canReadLine()) return;
      const QByteArray line = socket->readLine();
      if (line == kActivate) emit activationRequested();
      socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequest);
    readRequest();
  }
}

bool SingleInstance::notifyRunning(const QString& programDir, int timeoutMs) {
  QLocalSocket socket;
  const QDeadlineTimer deadline(timeoutMs);
  // A copy started a moment earlier holds the lock before it listens: wait for it a while.
  for (;;) {
    socket.connectToServer(serverName(programDir));
    if (socket.waitForConnected(timeoutMs)) break;
    const auto error = socket.error();
    if ((error != QLocalSocket::ServerNotFoundError &&
         error != QLocalSocket::ConnectionRefusedError) ||
        deadline.hasExpired())
      return false;
    QThread::msleep(50);
  }
  socket.write(kActivate);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The running copy hangs up once it has read the request.
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

QString SingleInstance::serverName(const QString& programDir) {
  const QFileInfo info(programDir);
  QString path = info.canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(info.absoluteFilePath());
  // File names are the file system's bytes.
  const QByteArray digest =
      QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256);
  return QStringLiteral("numoria-") + QString::fromLatin1(digest.left(12).toHex());
}

}  // namespace shell
