#include <QtTest>

#include "shell/autosave_timer.h"

using shell::AutosaveTimer;
using namespace std::chrono_literals;

// The timing itself is in autosave_scheduler_test on a test clock; here only that the timer
// drives it from the event loop, on a short delay.
class TestAutosaveTimer : public QObject {
  Q_OBJECT

 private slots:
  void savesFromTheEventLoopAfterTheDelay() {
    int saves = 0;
    AutosaveTimer timer([&] { ++saves; }, 50ms);
    timer.noteChange();
    timer.noteChange();
    QVERIFY(timer.isPending());
    QCOMPARE(saves, 0);
    QTRY_COMPARE(saves, 1);
    QVERIFY(!timer.isPending());
    QTest::qWait(150);
    QCOMPARE(saves, 1);
  }

  // The save never runs inside setHeld(false): it comes from the event loop.
  void saveDueDuringACommandRunsAfterIt() {
    int saves = 0;
    AutosaveTimer timer([&] { ++saves; }, 20ms);
    timer.setHeld(true);
    timer.noteChange();
    QTest::qWait(100);
    QCOMPARE(saves, 0);
    timer.setHeld(false);
    QCOMPARE(saves, 0);
    QTRY_COMPARE(saves, 1);
  }
};

QTEST_GUILESS_MAIN(TestAutosaveTimer)
#include "tst_autosave_timer.moc"
