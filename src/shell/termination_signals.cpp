/*
 * Turns events that would kill the process into work done in ordinary code. A signal handler
 * writes the signal number as one byte into a socket pair, and a notifier on the other end wakes
 * the event loop, where readPending() emits it. Separately, one pending save sits behind a mutex;
 * the message handler and the atexit handler both try to run it, and whichever comes first takes
 * it. Both install() functions need the application object to exist.
 */
#include "shell/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace shell {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler gets no object, so its end of the pair is global; -1 means nothing to write to.
std::atomic<int> writeFd{-1};
// A lock inside a signal handler could deadlock with the code it interrupted.
static_assert(std::atomic<int>::is_always_lock_free);
TerminationSignals* installed = nullptr;

// Only async-signal-safe calls: one byte into the pipe, errno kept for the code it cut into.
extern "C" void onTerminationSignal(int signalNumber) {
  const int savedErrno = errno;
  const int fd = writeFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    // SIGTERM, 15, travels as the byte 15 and comes out as terminationRequested(15).
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

bool wasIgnored(int signalNumber) {
  struct sigaction old {};
  return ::sigaction(signalNumber, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

TerminationSignals* TerminationSignals::install() {
  if (installed) return installed;
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
  // A burst of signals must never block the handler.
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  // Set before any handler is installed, so the first signal already finds its descriptor.
  writeFd.store(fds[0]);
  installed = new TerminationSignals(fds[1], QCoreApplication::instance());

  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Each of the three waits while the handler runs for another, so it is not interrupted by
  // itself.
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (int s : kSignals) {
    if (!wasIgnored(s)) ::sigaction(s, &action, nullptr);
  }
  return installed;
}

TerminationSignals::TerminationSignals(int readFd, QObject* parent)
    : QObject(parent),
      readFd_(readFd),
      notifier_(new QSocketNotifier(readFd, QSocketNotifier::Read, this)) {
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

TerminationSignals::~TerminationSignals() {
  // Default handling back first, so no handler writes into a closed (or reused) descriptor.
  for (int s : kSignals) {
    struct sigaction old {};
    // Only signals that still have this handler are reset; an ignored one stays ignored.
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == onTerminationSignal)
      ::signal(s, SIG_DFL);
  }
  const int fd = writeFd.exchange(-1);
  if (fd >= 0) ::close(fd);
  ::close(readFd_);
  installed = nullptr;
}

void TerminationSignals::readPending() {
  unsigned char bytes[64];
  for (;;) {
    const ssize_t n = ::read(readFd_, bytes, sizeof bytes);
    // The empty non-blocking socket gives -1 and ends the loop: 70 waiting bytes take reads of 64
    // and 6, then this one.
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) emit terminationRequested(bytes[i]);
  }
}

namespace {

std::mutex saveMutex;
std::function<void()> pendingSave;
QtMessageHandler previousHandler = nullptr;

void runPendingSave() {
  std::function<void()> save;
  {
    std::lock_guard<std::mutex> lock(saveMutex);
    // Taken out under the lock, so it runs at most once; called after unlocking, so a save that
    // logs or calls set() cannot deadlock.
    save = std::exchange(pendingSave, nullptr);
  }
  if (save) save();
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Said first, so the reason is on record even if the save takes long.
  if (previousHandler) previousHandler(type, context, message);
  if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
      DisplayLossSave::isDisplayLossMessage(message))
    runPendingSave();
}

}  // namespace

void DisplayLossSave::install() {
  static std::once_flag once;
  std::call_once(once, [] {
    previousHandler = qInstallMessageHandler(onMessage);
    std::atexit(runPendingSave);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     &DisplayLossSave::clear);
  });
}

void DisplayLossSave::set(std::function<void()> save) {
  std::lock_guard<std::mutex> lock(saveMutex);
  pendingSave = std::move(save);
}

void DisplayLossSave::clear() {
  set(nullptr);
}

bool DisplayLossSave::isDisplayLossMessage(const QString& message) {
  return message.startsWith(QLatin1String("The X11 connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

}  // namespace shell
