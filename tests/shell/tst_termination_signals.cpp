/*
 * Checks what remains after a program is ended from outside: a termination signal has to lead to
 * an orderly close, and a lost display to a save on the way out. A process cannot watch its own
 * end, so these cases start a ProbeProcess with a mode word and the path of a marker file, then
 * judge it by its exit code and by what the marker holds. Where the test itself ends the probe or
 * its display, it first reads the probe's "ready" line. The order of pending signals and the
 * recognition of messages are checked inside the test process instead.
 */
#include <signal.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/probe_process.h"
#include "shell/termination_signals.h"

using shell::DisplayLossSave;
using shell::TerminationSignals;
using testing_support::ProbeProcess;

namespace {

// Gives "<missing>" for a file that cannot be opened, so a marker that was never written differs
// from one written empty, and a data row can expect its absence like any other content.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestTerminationSignals : public QObject {
  Q_OBJECT

 private slots:
  // The process ends by its own orderly path (exit code 0), not by the signal.
  void signalRunsTheOrderlyClose_data() {
    QTest::addColumn<int>("signo");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void signalRunsTheOrderlyClose() {
    QFETCH(int, signo);
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marker"));
    ProbeProcess probe({QStringLiteral("signals"), marker});
    // Without this wait the signal could arrive before the probe has its handling in place, and
    // the default action would then kill it.
    QCOMPARE(probe.nextLine(), QByteArray("ready"));
    QCOMPARE(::kill(pid_t(probe.pid()), signo), 0);
    QCOMPARE(probe.waitForExit(), 0);
    // The marker carries the signal's number, so SIGTERM must leave "orderly 15"; this shows that
    // the right signal reached the close, which the exit code alone does not.
    QCOMPARE(readAll(marker), "orderly " + QByteArray::number(signo) + "\n");
  }

  // Started under nohup: a hangup does not end it; a SIGTERM still closes in order.
  void hangupIgnoredAtStartStaysIgnored() {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marker"));
    ProbeProcess probe({QStringLiteral("signals"), marker, QStringLiteral("nohup")});
    QCOMPARE(probe.nextLine(), QByteArray("ready"));
    QCOMPARE(::kill(pid_t(probe.pid()), SIGHUP), 0);
    // A false result means that the 300 ms ran out with the probe still alive, so the hangup did
    // not end it.
    QVERIFY(!probe.process().waitForFinished(300));
    QCOMPARE(::kill(pid_t(probe.pid()), SIGTERM), 0);
    QCOMPARE(probe.waitForExit(), 0);
    QCOMPARE(readAll(marker), QByteArray("orderly 15\n"));
  }

  // A signal that comes while the event loop is not running waits for it, once per signal.
  void signalsBeforeTheLoopRunsArriveInIt() {
    TerminationSignals* termination = TerminationSignals::install();
    QVERIFY(termination);
    // A second install returns the same object, so asking again is harmless.
    QCOMPARE(TerminationSignals::install(), termination);
    QSignalSpy requested(termination, &TerminationSignals::terminationRequested);
    ::raise(SIGHUP);
    ::raise(SIGINT);
    // Both handlers have already run by now, as raise() returns only after them, but nothing is
    // emitted until events are processed. QTRY_COMPARE below runs the event loop, and the signals
    // then arrive in the order they were raised.
    QCOMPARE(requested.count(), 0);
    QTRY_COMPARE(requested.count(), 2);
    QCOMPARE(requested.at(0).at(0).toInt(), int(SIGHUP));
    QCOMPARE(requested.at(1).at(0).toInt(), int(SIGINT));
  }

  // The platform plugin's end of a lost display, played by the probe; the save runs exactly
  // once, and never on an orderly end or another message.
  void lostDisplaySavesOnTheWayOut_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("crashes");
    QTest::newRow("x11_warning_then_exit") << "x11" << QByteArray("saved\n") << false;
    QTest::newRow("wayland_fatal") << "wayland" << QByteArray("saved\n") << true;
    QTest::newRow("other_exit_first") << "exit" << QByteArray("saved\n") << false;
    QTest::newRow("other_warning") << "other" << QByteArray("<missing>") << false;
    QTest::newRow("orderly_end") << "orderly" << QByteArray("<missing>") << false;
  }
  void lostDisplaySavesOnTheWayOut() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, expected);
    QFETCH(bool, crashes);
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marker"));
    ProbeProcess probe({QStringLiteral("display"), marker, kind});
    const int code = probe.waitForExit();
    // waitForExit() gives -1 for a process that did not exit normally, as with the abort behind a
    // fatal message. Otherwise "x11" and "exit" must end with 1, while "other" and "orderly" end
    // with 0.
    if (crashes)
      QCOMPARE(code, -1);
    else
      QCOMPARE(code, kind == QStringLiteral("other") || kind == QStringLiteral("orderly") ? 0 : 1);
    QCOMPARE(readAll(marker), expected);
  }

  // The real thing: a window on an X server that then goes away.
  void lostXServerSavesOnTheWayOut() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) QSKIP("Xvfb is not installed (Debian package xvfb)");
    QProcess server;
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so the test cannot collide with a display already in use.
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("320x240x24")});
    QVERIFY(server.waitForStarted(10000));
    QByteArray display;
    // The number may come in pieces, so each poll appends what has arrived until the line end
    // shows it is whole. Evaluating the expression once more after that adds nothing and still
    // holds.
    QTRY_VERIFY_WITH_TIMEOUT((display += server.readAllStandardOutput()).endsWith('\n'), 10000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The line end has to go: an output of "5\n" becomes the display name ":5".
    env.insert(QStringLiteral("DISPLAY"),
               QStringLiteral(":") + QString::fromLatin1(display.trimmed()));

    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marker"));
    ProbeProcess probe({QStringLiteral("display-xcb"), marker}, env);
    // The probe must be connected before the server is killed; otherwise it would fail at startup
    // and not by losing its display.
    QCOMPARE(probe.nextLine(), QByteArray("ready"));
    server.kill();
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(probe.waitForExit(), 1);
    QCOMPARE(readAll(marker), QByteArray("saved\n"));
    // Ties the exit to the broken connection, since code 1 could also come from another failure.
    QVERIFY(probe.process().readAllStandardError().contains("The X11 connection broke"));
  }

  // The rows cover different endings after the same opening words, and an XCB error that does not
  // mean the connection is gone.
  void recognisesThePluginsMessages_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("lost");
    QTest::newRow("xcb") << "The X11 connection broke (error 1). Did the X11 server die?" << true;
    QTest::newRow("xlib") << "The X11 connection broke: I/O error (code 1)" << true;
    QTest::newRow("wayland") << "The Wayland connection broke. Did the Wayland compositor die?"
                             << true;
    QTest::newRow("wayland_error")
        << "The Wayland connection experienced a fatal error: Protocol error" << true;
    QTest::newRow("other") << "QXcbConnection: XCB error: 3 (BadWindow)" << false;
  }
  void recognisesThePluginsMessages() {
    QFETCH(QString, message);
    QFETCH(bool, lost);
    QCOMPARE(DisplayLossSave::isDisplayLossMessage(message), lost);
  }
};

// The guiless main creates a QCoreApplication, which gives the event loop the signal case needs
// without requiring a display for the test itself.
QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_termination_signals.moc"
