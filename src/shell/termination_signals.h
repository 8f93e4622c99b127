// The program ended from outside still closes in order. SIGTERM (logout, kill), SIGHUP (a
// closed terminal) and SIGINT (Ctrl+C) reach the event loop as a Qt signal; a lost display
// connection, after which Qt ends the process itself, still runs a save that needs no window.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace shell {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers once (later calls give the same object), owned by the
  // application object; nullptr when the pipe cannot be made. A signal that was ignored when
  // the program started (nohup, a background job) stays ignored.
  static TerminationSignals* install();
  ~TerminationSignals() override;

 signals:
  // In the event loop, once per signal received.
  void terminationRequested(int signalNumber);

 private:
  TerminationSignals(int readFd, QObject* parent);
  void readPending();

  int readFd_;
  QSocketNotifier* notifier_;
};

// When the display connection breaks, Qt's platform plugin says so and ends the process
// (xcb: a warning, then exit(1); Wayland: exit, _exit or qFatal by version) from within the
// event loop, with no close event and no aboutToQuit. The save registered here runs once, on
// that message, before the end; and from an atexit handler for any other exit() that comes
// before the orderly close. The orderly close (aboutToQuit) clears it.
class DisplayLossSave {
 public:
  // Once, after the application object exists: the message handler (passing every message
  // on to the one it replaces) and the atexit handler.
  static void install();
  // The save: no widgets, no dialogs, no event loop (the display is gone); it may run on
  // another thread than the window's.
  static void set(std::function<void()> save);
  static void clear();
  static bool isDisplayLossMessage(const QString& message);
};

}  // namespace shell
