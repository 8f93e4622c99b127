// The program as its own process: a second copy on one program directory, the end from
// outside (signals), and the temporaries a kill during a save left.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <filesystem>

#include "probe_process.h"
#include "shell/single_instance.h"
#include "support/program_dir.h"

namespace {

namespace fs = std::filesystem;
using Program = testing_support::ProgramDir;
using namespace Qt::StringLiterals;
constexpr uid_t kNobody = 65534;
using testing_support::ProbeProcess;

QStringList Args(const Program& p, const std::string& settings, const QStringList& more = {}) {
  return QStringList{QString::fromStdString(p.dir), QString::fromStdString(settings)} + more;
}

ProbeProcess Window(const QStringList& args) {
  return ProbeProcess(QStringLiteral(NUMORIA_WINDOW_PROBE), args);
}

}  // namespace

class TestProgramProcess : public QObject {
  Q_OBJECT

 private slots:
  // A second start on the same directory says so, brings the running window to the front
  // and ends, writing nothing; the first goes on.
  void aSecondStartSaysItAndRaisesTheFirst() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    ProbeProcess first = Window(Args(p, p.settings, {u"--minimized"_s}));
    QCOMPARE(first.nextLine(), QByteArray("running"));

    const std::string secondSettings = p.Path("config/second.INI");
    ProbeProcess second = Window(Args(p, secondSettings));
    const QByteArray said = QByteArray("message: ") + platform::alreadyRunningMessage();
    QCOMPARE(second.nextLine(), said);
    QCOMPARE(second.nextLine(), QByteArray("ended"));
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY(second.process().readAllStandardError().contains(platform::alreadyRunningMessage()));
    QCOMPARE(first.nextLine(), QByteArray("raised"));
    QVERIFY(!p.ReadPath(secondSettings));

    QCOMPARE(first.process().state(), QProcess::Running);
    ::kill(static_cast<pid_t>(first.pid()), SIGTERM);
    QCOMPARE(first.nextLine(), QByteArray("ended"));
    QCOMPARE(first.waitForExit(), 0);
  }

  // SIGTERM (logout, kill), SIGHUP (a closed terminal) and SIGINT (Ctrl+C) run the orderly
  // close: the words added and the settings are saved, and nothing is asked.
  void anEndFromOutsideSavesTheWordsAndSettings_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void anEndFromOutsideSavesTheWordsAndSettings() {
    QFETCH(int, signalNumber);
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    ProbeProcess window = Window(Args(p, p.settings, {u"--add"_s, u"cab"_s}));
    QCOMPARE(window.nextLine(), QByteArray("running"));
    // Well before the save by itself is due: only the orderly close writes the settings.
    QVERIFY(!p.ReadPath(p.settings));
    ::kill(static_cast<pid_t>(window.pid()), signalNumber);
    QCOMPARE(window.nextLine(), QByteArray("ended"));
    QCOMPARE(window.waitForExit(), 0);
    QCOMPARE(p.Read("simple.wdb"), std::string("00006=cab\r\n"));
    QCOMPARE(p.Setting("Tables", "Last Table"), std::string("simple.tab"));
  }

  // The display goes away under the running window (an X server that ends): the process
  // ends as Qt ends it, and the words added are saved on the way out.
  void aLostDisplayStillSavesTheWords() {
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (xvfb.isEmpty()) QSKIP("Xvfb is not installed (Debian package xvfb)");
    QProcess server;
    server.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s,
                        u"640x480x24"_s});
    QVERIFY(server.waitForStarted(10000));
    QByteArray display;
    QTRY_VERIFY_WITH_TIMEOUT((display += server.readAllStandardOutput()).endsWith('\n'), 10000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, u":"_s + QString::fromLatin1(display.trimmed()));

    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    ProbeProcess window(QStringLiteral(NUMORIA_WINDOW_PROBE),
                        Args(p, p.settings, {u"--add"_s, u"cab"_s}), env);
    QCOMPARE(window.nextLine(), QByteArray("running"));
    server.kill();
    QVERIFY(server.waitForFinished(10000));
    QVERIFY(window.waitForExit() != -1000);
    QCOMPARE(p.Read("simple.wdb"), std::string("00006=cab\r\n"));
  }

  // A display that no server answers (a session's DISPLAY kept after it ended): the start says
  // so and ends with 1, not with Qt's abort and its advice to reinstall.
  void aDisplayThatDoesNotAnswerIsSaid() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"DISPLAY"_s, u":7377"_s);  // no server there
    QProcess window;
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(NUMORIA_WINDOW_PROBE), Args(p, p.settings));
    QVERIFY(window.waitForFinished(20000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    QVERIFY2(window.readAllStandardError().contains(
                 "numoria: no display to open the window on (DISPLAY :7377 does not answer)"),
             "no word of the display");
  }

  // A program directory that cannot be written: the close names the file with the
  // system's reason, then asks; No keeps the window (and its words) until it is ended.
  // Root writes into any folder, so as root the program runs as "nobody".
  void aReadOnlyFolderAsksBeforeTheWordsGo_data() {
    QTest::addColumn<bool>("closeAnyway");
    QTest::newRow("no_keeps_the_window") << false;
    QTest::newRow("yes_closes") << true;
  }
  void aReadOnlyFolderAsksBeforeTheWordsGo() {
    QFETCH(bool, closeAnyway);
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    QString program = QStringLiteral(NUMORIA_WINDOW_PROBE);
    QStringList args = Args(p, p.settings, {u"--add"_s, u"cab"_s});
    if (!closeAnyway) args << u"--no"_s;
    if (::geteuid() == 0) {
      const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
      QVERIFY2(!setpriv.isEmpty(), "setpriv (util-linux) is needed to run as another user");
      for (const auto& entry : fs::recursive_directory_iterator(p.dir))
        QCOMPARE(::chown(entry.path().c_str(), kNobody, kNobody), 0);
      QCOMPARE(::chown(p.dir.c_str(), kNobody, kNobody), 0);
      args =
          QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, program} + args;
      program = setpriv;
    }
    ProbeProcess window(program, args);
    QCOMPARE(window.nextLine(), QByteArray("running"));
    QCOMPARE(::chmod(p.dir.c_str(), 0555), 0);
    window.process().closeWriteChannel();  // the user closes the window
    QCOMPARE(window.nextLine(), "message: Cannot create file " +
                                    QByteArray::fromStdString(p.Path("simple.wdb")) +
                                    " / Permission denied");
    QCOMPARE(window.nextLine(),
             QByteArray("message: The words added since the last save cannot be saved. Close "
                        "anyway and lose them?"));
    if (!closeAnyway) {
      QCOMPARE(window.nextLine(), QByteArray("still open"));
      QCOMPARE(window.process().state(), QProcess::Running);
      ::kill(static_cast<pid_t>(window.pid()), SIGTERM);
    }
    QCOMPARE(window.nextLine(), QByteArray("ended"));
    QCOMPARE(window.waitForExit(), 0);
    ::chmod(p.dir.c_str(), 0755);
    QCOMPARE(p.Read("simple.wdb"), std::string());  // as the first Add made it
  }

  // A start paints its windows on its own thread: a fill the raster engine finds large
  // enough goes to paint threads, which every start would then create and keep.
  void aStartRunsOnOneThread() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);  // the X platform reads on a thread
    ProbeProcess window(QStringLiteral(NUMORIA_WINDOW_PROBE), Args(p, p.settings), env);
    QCOMPARE(window.nextLine(), QByteArray("running"));
    QTest::qWait(200);  // the first paints done
    const fs::path tasks = "/proc/" + std::to_string(window.pid()) + "/task";
    const auto threads = std::distance(fs::directory_iterator(tasks), fs::directory_iterator());
    QCOMPARE(threads, 1);
    QCOMPARE(window.endAndWait(), 0);
  }

  // A hard-linked list's save cut short leaves its backup, named after it: the next start
  // says which file may be half written and where its earlier contents are; a backup of a
  // file that is gone is said nothing of.
  void aCutRewriteIsSaidAtTheNextStart() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    p.Write("simple.wdb", "00001=a\r\n00002=b");
    p.Write(".numoria~Ab12Yz.simple.wdb", "00001=a\r\n");
    p.Write(".numoria~Cd34Ef.gone.wdb", "00001=a\r\n");
    ProbeProcess window = Window(Args(p, p.settings));
    QCOMPARE(window.nextLine(),
             QByteArray("message: simple.wdb may be half written: a save of it was cut short. "
                        "Its contents from before that save are in .numoria~Ab12Yz.simple.wdb "
                        "beside it; rename that file to simple.wdb to go back to them."));
    QCOMPARE(window.nextLine(), QByteArray("running"));
    QVERIFY(p.Exists(".numoria~Ab12Yz.simple.wdb"));
    QCOMPARE(window.endAndWait(), 0);
  }

  // Under a home folder whose name is not UTF-8, Qt's own settings (a file dialog's, at its
  // close) make no second folder beside it, named as Qt decodes the name.
  void qtsOwnSettingsMakeNoFolderUnderADecodedHome() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    const fs::path parent = p.Path("homes");
    const fs::path home = parent / "jos\xe9";
    fs::create_directories(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s,
               QString::fromLatin1("%1/jos").arg(QString::fromStdString(parent.string())));
    env.remove(u"XDG_CONFIG_HOME"_s);
    // QProcessEnvironment holds text: the byte that is not UTF-8 goes in through the shell.
    QStringList args{u"-c"_s, u"HOME=\"$HOME\"$(printf '\\351') exec \"$0\" \"$@\""_s,
                     QStringLiteral(NUMORIA_WINDOW_PROBE)};
    args += Args(p, p.settings, {u"--qt-settings"_s});
    ProbeProcess window(u"/bin/sh"_s, args, env);
    QCOMPARE(window.nextLine(), QByteArray("running"));
    QCOMPARE(window.endAndWait(), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(parent))
      names.push_back(entry.path().filename().string());
    QCOMPARE(names, std::vector<std::string>{"jos\xe9"});
  }

  // Temporaries of a save a kill cut short go at the next start; a start refused because
  // a copy runs leaves that copy's files alone.
  void leftoverTemporariesGoAtTheNextStart() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    p.Write(".numoria-a1B2c3", "00001=a\r\n");
    p.Write(".numoria~keep", "a backup is never a leftover\r\n");
    ProbeProcess first = Window(Args(p, p.settings));
    QCOMPARE(first.nextLine(), QByteArray("running"));
    QVERIFY(!p.Exists(".numoria-a1B2c3"));
    QVERIFY(p.Exists(".numoria~keep"));

    p.Write(".numoria-d4E5f6", "in the middle of a save\r\n");
    ProbeProcess second = Window(Args(p, p.Path("config/second.INI")));
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY(p.Exists(".numoria-d4E5f6"));
    ::kill(static_cast<pid_t>(first.pid()), SIGTERM);
    QCOMPARE(first.waitForExit(), 0);
  }
};

QTEST_MAIN(TestProgramProcess)
#include "tst_program_process.moc"
