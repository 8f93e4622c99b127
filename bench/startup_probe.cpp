// Preloaded (LD_PRELOAD) into every program the start-up benchmark runs: ends the process as
// soon as the window named by NUMORIA_PROBE_WINDOW (a class it inherits) has painted once and
// the event loop is idle, so each figure is the start-up alone, measured the same way for the
// program and for the references.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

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
