// A second process for the tests of single_instance and termination_signals: it does one
// thing the real program does at start-up and prints what happened, one word a line.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "shell/single_instance.h"
#include "shell/termination_signals.h"

namespace {

// Flushed line by line because stdout is fully buffered on a pipe; a parent waiting for a word
// would otherwise not see it while the process runs.
void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// The file is closed when f goes out of scope, so the line is written out even if the process ends
// right after the call.
void append(const QString& path, const QByteArray& line) {
  QFile f(path);
  if (f.open(QIODevice::Append)) f.write(line + '\n');
}

// The test ends a holder by closing its stdin.
void quitOnStdinEnd(QCoreApplication& app) {
  // The notifier is a child of app and so is deleted with it.
  auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
    char buf[64];
    // Bytes that do arrive are read and dropped; 0 (end of input) or -1 (error) ends the program.
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) {
      // A descriptor at end of input stays readable, so an enabled notifier would go on firing
      // until the loop stops.
      notifier->setEnabled(false);
      app.quit();
    }
  });
}

int acquire(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[2]);
  shell::SingleInstance instance;
  // The losing process prints the message, reports whether the running one could be notified, and
  // leaves with 3.
  if (!instance.acquire(dir)) {
    say(platform::alreadyRunningMessage());
    say(shell::SingleInstance::notifyRunning(dir) ? "notified" : "not notified");
    return 3;
  }
  // Connected before the word is printed, so a parent that reacts to that word finds the handler
  // in place.
  QObject::connect(&instance, &shell::SingleInstance::activationRequested,
                   [] { say("activated"); });
  say(instance.holdsLock() ? "acquired" : "acquired unguarded");
  quitOnStdinEnd(app);
  return app.exec();
}

int cliLock(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The lock object lives until the function returns, so it spans the event loop that waits for
  // stdin to close.
  shell::ProgramDirLock lock(QString::fromLocal8Bit(argv[2]));
  switch (lock.tryLock()) {
    case shell::ProgramDirLock::Result::Acquired:
      say("locked");
      quitOnStdinEnd(app);
      return app.exec();
    case shell::ProgramDirLock::Result::HeldByOther:
      say("held");
      return 3;
    case shell::ProgramDirLock::Result::Failed:
      say("failed");
      return 4;
  }
  return 5;
}

int termination(int argc, char** argv) {
  // As from a terminal, whatever the test runner ignores.
  for (int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
  // SIGHUP is set to ignored before install, the state in which nohup starts a program.
  if (argc > 3 && std::strcmp(argv[3], "nohup") == 0) std::signal(SIGHUP, SIG_IGN);
  QCoreApplication app(argc, argv);
  const QString marker = QString::fromLocal8Bit(argv[2]);
  auto* termination = shell::TerminationSignals::install();
  if (!termination) return 6;
  QObject::connect(termination, &shell::TerminationSignals::terminationRequested, &app,
                   [&app, marker](int signo) {
                     // The marker gets the signal's number, for example "orderly 15" for SIGTERM
                     // on Linux.
                     append(marker, "orderly " + QByteArray::number(signo));
                     app.quit();
                   });
  say("ready");
  return app.exec();
}

// Stands in for the platform plugin's end of a broken display connection.
int display(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString marker = QString::fromLocal8Bit(argv[2]);
  const QByteArray kind = argv[3];
  // The mode ends by one of several routes, and the marker file shows whether the save ran:
  // message then exit, qFatal, a bare exit, or a normal quit. In "other" a harmless warning that
  // also names X11 comes before the normal quit.
  shell::DisplayLossSave::install();
  shell::DisplayLossSave::set([marker] { append(marker, "saved"); });
  if (kind == "x11") {
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    std::exit(1);
  }
  if (kind == "wayland") qFatal("The Wayland connection broke. Did the Wayland compositor die?");
  if (kind == "exit") std::exit(1);
  if (kind == "other") qWarning("The X11 connection is fine");
  // The orderly end: aboutToQuit clears the save.
  QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
  // The quit above is queued because a direct call before exec would have no running loop to end.
  return app.exec();
}

// A real window on a real X server, which the test then ends.
int displayXcb(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString marker = QString::fromLocal8Bit(argv[2]);
  shell::DisplayLossSave::install();
  shell::DisplayLossSave::set([marker] { append(marker, "saved"); });
  QRasterWindow window;
  window.resize(100, 100);
  window.show();
  // Queued, so "ready" is printed from the running event loop, after show.
  QMetaObject::invokeMethod(
      &app, [] { say("ready"); }, Qt::QueuedConnection);
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  // Each mode reads argv[2], and "display" argv[3] too. Wrong usage gives 2, apart from the codes
  // 3 to 6 that the modes return.
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "acquire") return acquire(argc, argv);
  if (mode == "cli-lock") return cliLock(argc, argv);
  if (mode == "signals") return termination(argc, argv);
  if (mode == "display" && argc > 3) return display(argc, argv);
  if (mode == "display-xcb") return displayXcb(argc, argv);
  return 2;
}
