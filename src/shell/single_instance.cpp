#include "shell/single_instance.h"

#include <QCryptographicHash>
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

}  // namespace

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
