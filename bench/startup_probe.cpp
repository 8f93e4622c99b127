// Preloaded (LD_PRELOAD) into every program the start-up benchmark runs: ends the process as
// soon as the window named by NUMORIA_PROBE_WINDOW (a class it inherits) has painted once and
// the event loop is idle, so each figure is the start-up alone, measured the same way for the
// program and for the references. The moment it stops is written to NUMORIA_PROBE_STOPPED
// (nanoseconds of the monotonic clock), so the time the kernel takes to tear the process
// down, which grows with its memory, is not counted as start-up.
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

void NoteStop() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const QByteArray path = qgetenv("NUMORIA_PROBE_STOPPED");
  if (path.isEmpty()) return;
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text =
      std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!whole) ::unlink(path.constData());
}

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QByteArray windowClass) : windowClass_(std::move(windowClass)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      QWidget* window = static_cast<QWidget*>(watched)->window();
      if (window->inherits(windowClass_.constData())) {
        done_ = true;
        // After this paint and its flush to the screen.
        QTimer::singleShot(0, [] {
          // NUMORIA_PROBE_SMAPS=file keeps the process's memory map, to see what the peak is.
          const QByteArray smaps = qgetenv("NUMORIA_PROBE_SMAPS");
          if (!smaps.isEmpty()) {
            QFile in(QStringLiteral("/proc/self/smaps"));
            QFile out(QFile::decodeName(smaps));
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
              out.write(in.readAll());
          }
          NoteStop();
          _exit(0);
        });
      }
    }
    return false;
  }

 private:
  QByteArray windowClass_;
  bool done_ = false;
};

void InstallProbe() {
  QByteArray windowClass = qgetenv("NUMORIA_PROBE_WINDOW");
  if (windowClass.isEmpty()) windowClass = "QWidget";
  QCoreApplication::instance()->installEventFilter(new FirstPaint(windowClass));
  // A program that never shows its window (a message box in the way) fails the run.
  QTimer::singleShot(30000, [] { _exit(3); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
