#include "shell/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/user_folders.h"

namespace shell {
namespace {

constexpr char kActivate[] = "activate\n";
// A request is one short line; a peer that sends more without one is hung up on.
constexpr qsizetype kLongestRequest = 64;

// QDir::tempPath on TMPDIR's bytes: for UTF-8 the folder QLocalServer and QLocalSocket use,
// for other bytes the folder itself, where Qt's decoding names one that is not there.
QByteArray temporaryFolder() {
  const std::string folder = platform::temporaryFolder(std::getenv("TMPDIR"));
  return {folder.data(), qsizetype(folder.size())};
}

// Where QLocalServer puts a socket of that name.
QByteArray socketPath(const QString& name) {
  return temporaryFolder() + '/' + QFile::encodeName(name);
}

bool toAddress(const QByteArray& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
  return true;
}

// Non-blocking: a server whose backlog is full answers EAGAIN rather than holding us.
int connectTo(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

// Waits for fd to become readable (or hung up); false on timeout.
bool waitReadable(int fd, const QDeadlineTimer& deadline) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ms = int(qMin<qint64>(deadline.remainingTime(), 1 << 30));
    const int n = ::poll(&p, 1, ms < 0 ? 0 : ms);
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

}  // namespace

// The listening socket and its connections, each read until its first line.
class SingleInstance::Server {
 public:
  Server(SingleInstance& owner, int fd, QByteArray path)
      : owner_(owner), fd_(fd), path_(std::move(path)), notifier_(fd, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, &owner_, [this] { accept(); });
  }

  ~Server() {
    for (auto& [fd, peer] : peers_) {
      delete peer.notifier;
      ::close(fd);
    }
    notifier_.setEnabled(false);
    ::close(fd_);
    ::unlink(path_.constData());
  }

  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

 private:
  struct Peer {
    QSocketNotifier* notifier = nullptr;
    QByteArray received;
  };

  void accept() {
    for (;;) {
      const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
      peers_[fd].notifier = notifier;
      QObject::connect(notifier, &QSocketNotifier::activated, &owner_, [this, fd] { read(fd); });
      read(fd);
    }
  }

  void read(int fd) {
    const auto it = peers_.find(fd);
    if (it == peers_.end()) return;
    Peer& peer = it->second;
    char buffer[kLongestRequest];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n > 0) peer.received.append(buffer, n);
    const qsizetype end = peer.received.indexOf('\n');
    if (n > 0 && end < 0 && peer.received.size() <= kLongestRequest) return;
    const bool activate = end >= 0 && peer.received.left(end + 1) == kActivate;
    // Hang up: the asking copy waits for that before it ends.
    peer.notifier->setEnabled(false);
    peer.notifier->deleteLater();
    peers_.erase(it);
    ::close(fd);
    if (activate) emit owner_.activationRequested();
  }

  SingleInstance& owner_;
  int fd_;
  QByteArray path_;
  QSocketNotifier notifier_;
  std::map<int, Peer> peers_;
};

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
  delete server_;
  delete lock_;
}

bool SingleInstance::holdsLock() const {
  return lock_ && lock_->isLocked();
}

bool SingleInstance::acquire(const QString& programDir) {
  return acquire(platform::FilePath::fromUserText(programDir));
}

bool SingleInstance::acquire(const platform::FilePath& programDir) {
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
  const QByteArray path = socketPath(name);
  sockaddr_un address{};
  if (!toAddress(path, address)) {
    qWarning("Cannot listen on %s: the name is too long", qPrintable(name));
    return false;
  }
  // Made in a folder of our own and given to the user alone before it takes the name, so
  // nobody else can reach it; the move replaces a socket a copy that died left there (the
  // lock, or the silence on it, says it is ours now).
  QByteArray folder = temporaryFolder() + "/.numoria-XXXXXX";
  if (!::mkdtemp(folder.data())) {
    qWarning("Cannot listen on %s: %s", qPrintable(name), std::strerror(errno));
    return false;
  }
  const QByteArray made = folder + "/s";
  sockaddr_un madeAddress{};
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const bool listening =
      fd >= 0 && toAddress(made, madeAddress) &&
      ::bind(fd, reinterpret_cast<const sockaddr*>(&madeAddress), sizeof madeAddress) == 0 &&
      ::chmod(made.constData(), S_IRWXU) == 0 && ::listen(fd, 16) == 0 &&
      ::rename(made.constData(), path.constData()) == 0;
  const int error = errno;
  ::unlink(made.constData());
  ::rmdir(folder.constData());
  if (!listening) {
    if (fd >= 0) ::close(fd);
    qWarning("Cannot listen on %s: %s", qPrintable(name), std::strerror(error));
    return false;
  }
  server_ = new Server(*this, fd, path);
  return true;
}

bool SingleInstance::notifyRunning(const QString& programDir, int timeoutMs) {
  return notifyRunning(platform::FilePath::fromUserText(programDir), timeoutMs);
}

bool SingleInstance::notifyRunning(const platform::FilePath& programDir, int timeoutMs) {
  sockaddr_un address{};
  if (!toAddress(socketPath(serverName(programDir)), address)) return false;
  const QDeadlineTimer deadline(timeoutMs);
  // A copy started a moment earlier holds the lock before it listens: wait for it a while.
  int fd = -1;
  for (;;) {
    fd = connectTo(address);
    if (fd >= 0) break;
    if ((errno != ENOENT && errno != ECONNREFUSED && errno != EAGAIN) || deadline.hasExpired())
      return false;
    QThread::msleep(50);
  }
  const ssize_t sent = ::send(fd, kActivate, sizeof kActivate - 1, MSG_NOSIGNAL);
  if (sent != ssize_t(sizeof kActivate - 1)) {
    ::close(fd);
    return false;
  }
  // The running copy hangs up once it has read the request.
  char byte = 0;
  while (waitReadable(fd, deadline)) {
    const ssize_t n = ::recv(fd, &byte, 1, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
  }
  ::close(fd);
  return true;
}

QString SingleInstance::serverName(const QString& programDir) {
  return serverName(platform::FilePath::fromUserText(programDir));
}

// As QFileInfo's canonicalFilePath, else its cleaned absoluteFilePath, on bytes.
QString SingleInstance::serverName(const platform::FilePath& programDir) {
  std::string path;
  if (char* resolved = ::realpath(programDir.bytes().c_str(), nullptr)) {
    path = resolved;
    std::free(resolved);
  } else {
    std::error_code error;
    path = programDir.bytes().starts_with('/')
               ? programDir.bytes()
               : std::filesystem::current_path(error).native() + '/' + programDir.bytes();
    path = platform::cleanPath(path);
  }
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(path.data(), qsizetype(path.size())), QCryptographicHash::Sha256);
  return QStringLiteral("numoria-") + QString::fromLatin1(digest.left(12).toHex());
}

}  // namespace shell
