#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/probe_process.h"
#include "shell/single_instance.h"

using shell::ProgramDirLock;
using shell::SingleInstance;
using testing_support::ProbeProcess;

namespace {

QString lockPath(const QTemporaryDir& dir) {
  return ProgramDirLock::lockFilePath(dir.path());
}

// Backdates a file, as if it had been left there a while ago.
void age(const QString& path, int seconds) {
  struct timeval times[2];
  times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - seconds;
  times[0].tv_usec = times[1].tv_usec = 0;
  QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

}  // namespace

class TestSingleInstance : public QObject {
  Q_OBJECT

 private slots:
  void secondStartIsRefusedAndBringsTheFirstToTheFront() {
    QTemporaryDir dir;
    ProbeProcess first({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(first.nextLine(), QByteArray("acquired"));
    QVERIFY(QFile::exists(lockPath(dir)));
    // However old its lock file, a running copy keeps it.
    age(lockPath(dir), 3600);

    ProbeProcess second({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(second.nextLine(), QByteArray(platform::alreadyRunningMessage()));
    QCOMPARE(second.nextLine(), QByteArray("notified"));
    QCOMPARE(second.waitForExit(), 3);
    QCOMPARE(first.nextLine(), QByteArray("activated"));

    // The orderly end gives the directory free again.
    QCOMPARE(first.endAndWait(), 0);
    QVERIFY(!QFile::exists(lockPath(dir)));
    ProbeProcess third({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(third.nextLine(), QByteArray("acquired"));
  }

  void anotherDirectoryIsAnotherInstance() {
    QTemporaryDir a;
    QTemporaryDir b;
    ProbeProcess first({QStringLiteral("acquire"), a.path()});
    QCOMPARE(first.nextLine(), QByteArray("acquired"));
    ProbeProcess second({QStringLiteral("acquire"), b.path()});
    QCOMPARE(second.nextLine(), QByteArray("acquired"));
  }

  // kill -9 leaves the lock file and the socket behind: the next start takes both over, and a
  // start after that reaches it.
  void lockOfAKilledCopyIsTakenOver() {
    QTemporaryDir dir;
    {
      ProbeProcess killed({QStringLiteral("acquire"), dir.path()});
      QCOMPARE(killed.nextLine(), QByteArray("acquired"));
      ::kill(pid_t(killed.pid()), SIGKILL);
      QCOMPARE(killed.waitForExit(), -1);
    }
    QVERIFY(QFile::exists(lockPath(dir)));

    ProbeProcess next({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(next.nextLine(), QByteArray("acquired"));
    ProbeProcess later({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(later.nextLine(), QByteArray(platform::alreadyRunningMessage()));
    QCOMPARE(later.nextLine(), QByteArray("notified"));
    QCOMPARE(next.nextLine(), QByteArray("activated"));
  }

  // A taken-over lock file names the new copy alone, where the old text was longer too.
  void takenOverLockFileNamesOnlyTheNewCopy() {
    QTemporaryDir dir;
    QFile lock(lockPath(dir));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\n" + QByteArray(300, 'x') + "\n\n");  // no such process
    lock.close();
    ProbeProcess start({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(start.nextLine(), QByteArray("acquired"));
    QVERIFY(lock.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = lock.readAll().split('\n');
    QCOMPARE(lines.size(), 4);  // three lines, each ended
    QCOMPARE(lines.at(0), QByteArray::number(start.pid()));
    QVERIFY(lines.at(3).isEmpty());
  }

  // A lock file naming a live process that does not hold it: the owner died and its PID went
  // to another copy of the same program. Taken over once it is old enough that its maker
  // cannot still be about to lock it; at once where the PID went to another program.
  void lockNamingALiveProcessThatDoesNotHoldIt_data() {
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("sameProgram");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("left_long_ago") << 60 << true << QByteArray("acquired");
    QTest::newRow("just_made") << 0 << true << QByteArray(platform::alreadyRunningMessage());
    QTest::newRow("just_made_pid_of_another_program") << 0 << false << QByteArray("acquired");
  }
  void lockNamingALiveProcessThatDoesNotHoldIt() {
    QFETCH(int, ageSeconds);
    QFETCH(bool, sameProgram);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    // This test's own PID, alive, under its own program name (the same program as far as the
    // recorded name can tell) or another.
    QFile lock(lockPath(dir));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    const QString self =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    const QByteArray name = sameProgram ? self.toUtf8() : QByteArray("another-program");
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + name + "\n\n");
    lock.close();
    age(lockPath(dir), ageSeconds);

    ProbeProcess start({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(start.nextLine(), expected);
  }

  // The command line's writing verbs take the same lock, without a server.
  void commandLineLockAndWindowExcludeEachOther() {
    QTemporaryDir dir;
    {
      ProbeProcess window({QStringLiteral("acquire"), dir.path()});
      QCOMPARE(window.nextLine(), QByteArray("acquired"));
      ProbeProcess verb({QStringLiteral("cli-lock"), dir.path()});
      QCOMPARE(verb.nextLine(), QByteArray("held"));
      QCOMPARE(verb.waitForExit(), 3);
      // In this process too.
      ProgramDirLock here(dir.path());
      QCOMPARE(here.tryLock(), ProgramDirLock::Result::HeldByOther);
      QCOMPARE(window.endAndWait(), 0);
      QCOMPARE(here.tryLock(), ProgramDirLock::Result::Acquired);
    }
    ProbeProcess verb({QStringLiteral("cli-lock"), dir.path()});
    QCOMPARE(verb.nextLine(), QByteArray("locked"));
    ProbeProcess window({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(window.nextLine(), QByteArray(platform::alreadyRunningMessage()));
    QCOMPARE(window.nextLine(), QByteArray("not notified"));
    QCOMPARE(verb.endAndWait(), 0);
    QVERIFY(!QFile::exists(lockPath(dir)));
  }

  // Where no lock file can be made (here: no folder; for a user, a read-only one), the
  // program still runs, and the socket alone keeps a second copy out.
  void withoutALockFileTheServerStillKeepsOneCopy() {
    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("gone"));
    ProgramDirLock lock(missing);
    QCOMPARE(lock.tryLock(), ProgramDirLock::Result::Failed);
    QVERIFY(lock.errorString().contains(ProgramDirLock::lockFilePath(missing)));

    ProbeProcess first({QStringLiteral("acquire"), missing});
    QCOMPARE(first.nextLine(), QByteArray("acquired unguarded"));
    ProbeProcess second({QStringLiteral("acquire"), missing});
    QCOMPARE(second.nextLine(), QByteArray(platform::alreadyRunningMessage()));
    QCOMPARE(second.nextLine(), QByteArray("notified"));
    QCOMPARE(first.nextLine(), QByteArray("activated"));
  }

  void serverNameDependsOnTheDirectoryNotItsSpelling() {
    QTemporaryDir dir;
    QTemporaryDir other;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString link = other.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(dir.path(), link));
    const QString name = SingleInstance::serverName(dir.path());
    QCOMPARE(SingleInstance::serverName(dir.path() + QStringLiteral("/sub/..")), name);
    QCOMPARE(SingleInstance::serverName(link), name);
    QVERIFY(SingleInstance::serverName(other.path()) != name);
    // Fits in a socket address beside a long temporary folder.
    QCOMPARE(name.size(), 32);
    QVERIFY(!name.contains(u'/'));
  }

  // The socket goes in the folder TMPDIR's bytes name: for UTF-8 where QLocalSocket looks
  // (links resolved, as QDir::tempPath does), for other bytes their very folder, which Qt's
  // decoding would miss, so a second start still reaches the first.
  void socketIsInTheFolderTmpdirsBytesName_data() {
    QTest::addColumn<QByteArray>("tmpdir");  // under the scratch folder
    QTest::addColumn<QByteArray>("folder");  // where the socket goes, under it
    QTest::addColumn<bool>("utf8");
    QTest::newRow("utf8_link") << QByteArray("link/") << QByteArray("tmp\xc3\xa9") << true;
    QTest::newRow("latin1") << QByteArray("jos\xe9/.") << QByteArray("jos\xe9") << false;
  }
  void socketIsInTheFolderTmpdirsBytesName() {
    QFETCH(QByteArray, tmpdir);
    QFETCH(QByteArray, folder);
    QFETCH(bool, utf8);
    QTemporaryDir scratch;
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(QFileInfo(scratch.path()).canonicalFilePath());
    QVERIFY(::mkdir((root + "/tmp\xc3\xa9").constData(), 0700) == 0);
    QVERIFY(::mkdir((root + "/jos\xe9").constData(), 0700) == 0);
    QVERIFY(::symlink((root + "/tmp\xc3\xa9").constData(), (root + "/link").constData()) == 0);
    const QByteArray oldTmpdir = qgetenv("TMPDIR");
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", root + '/' + tmpdir);
    const auto restore = qScopeGuard([&] {
      if (hadTmpdir)
        qputenv("TMPDIR", oldTmpdir);
      else
        qunsetenv("TMPDIR");
    });

    ProbeProcess first({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(first.nextLine(), QByteArray("acquired"));
    const QByteArray socket =
        root + '/' + folder + '/' + SingleInstance::serverName(dir.path()).toLatin1();
    struct stat info {};
    QVERIFY2(::stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode), socket.constData());
    ProbeProcess second({QStringLiteral("acquire"), dir.path()});
    QCOMPARE(second.nextLine(), QByteArray(platform::alreadyRunningMessage()));
    QCOMPARE(second.nextLine(), QByteArray("notified"));
    QCOMPARE(first.nextLine(), QByteArray("activated"));
    if (utf8) {
      QLocalSocket qt;
      qt.connectToServer(SingleInstance::serverName(dir.path()));
      QVERIFY(qt.waitForConnected(3000));
      qt.write("activate\n");
      QVERIFY(qt.waitForBytesWritten(3000));
      QCOMPARE(first.nextLine(), QByteArray("activated"));
    }
  }

  // A copy still running from before reaches a new one and back: the name is the one Qt's
  // QFileInfo spelled, for a folder, a link to it, one that is missing, a relative one.
  void serverNameIsTheOneQtsSpellingGave() {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(dir.path(), link));
    const QString paths[] = {dir.path(), dir.path() + QStringLiteral("/./"), link,
                             dir.filePath(QStringLiteral("gone/../missing\u00e9")),
                             QStringLiteral("relative/missing")};
    for (const QString& path : paths) {
      const QFileInfo info(path);
      QString qt = info.canonicalFilePath();
      if (qt.isEmpty()) qt = QDir::cleanPath(info.absoluteFilePath());
      const QByteArray digest =
          QCryptographicHash::hash(QFile::encodeName(qt), QCryptographicHash::Sha256);
      QCOMPARE(SingleInstance::serverName(platform::FilePath::fromUserText(path)),
               QStringLiteral("numoria-") + QString::fromLatin1(digest.left(12).toHex()));
    }
  }

  // A folder named in bytes that are not UTF-8 has its lock in that very folder: the window,
  // a verb of the command line and a second start meet there, and a folder whose name
  // differs only in such a byte is another folder.
  void folderNamedInOtherBytesIsLockedThere() {
    QTemporaryDir scratch;
    const std::string root = QFile::encodeName(scratch.path()).toStdString();
    const platform::FilePath latin1 = platform::FilePath::fromBytes(root + "/jos\xe9");
    const platform::FilePath other = platform::FilePath::fromBytes(root + "/jos\xe8");
    QVERIFY(::mkdir(latin1.bytes().c_str(), 0700) == 0);
    QVERIFY(::mkdir(other.bytes().c_str(), 0700) == 0);
    SingleInstance first;
    QVERIFY(first.acquire(latin1));
    QVERIFY(first.holdsLock());
    QVERIFY(::access((latin1.bytes() + "/.numoria.lock").c_str(), F_OK) == 0);
    ProgramDirLock verb(latin1);
    QCOMPARE(verb.tryLock(), ProgramDirLock::Result::HeldByOther);
    SingleInstance second;
    QVERIFY(!second.acquire(latin1));
    SingleInstance elsewhere;
    QVERIFY(elsewhere.acquire(other));
    QVERIFY(elsewhere.holdsLock());
    QVERIFY(SingleInstance::serverName(latin1) != SingleInstance::serverName(other));
  }

  // The server answers only a request to come to the front.
  void strayConnectionDoesNotActivate() {
    QTemporaryDir dir;
    SingleInstance instance;
    QVERIFY(instance.acquire(dir.path()));
    QSignalSpy activated(&instance, &SingleInstance::activationRequested);
    QLocalSocket stray;
    stray.connectToServer(SingleInstance::serverName(dir.path()));
    QVERIFY(stray.waitForConnected(3000));
    stray.write("hello\n");
    QVERIFY(stray.waitForBytesWritten(3000));
    QTRY_COMPARE(stray.state(), QLocalSocket::UnconnectedState);
    // Nor one that never ends its line.
    QLocalSocket endless;
    endless.connectToServer(SingleInstance::serverName(dir.path()));
    QVERIFY(endless.waitForConnected(3000));
    endless.write(QByteArray(200, 'a'));
    QVERIFY(endless.waitForBytesWritten(3000));
    QTRY_COMPARE(endless.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(activated.count(), 0);
  }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
