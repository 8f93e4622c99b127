// Many Calc cycles with Auto Add on, table switches and recalculations through the real main
// window, sampling resident memory: it must stay flat once warmed up. Built with
// AddressSanitizer (run.sh), the same run also shows every leak at exit.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "support/child.h"

#include "platform/file_list_box.h"
#include "shell/main_window.h"
#include "support/dialog_script.h"

using testing_support::child;
using testing_support::findNamed;
using testing_support::popupEntry;

namespace {

// VmRSS or VmHWM of this process in KiB.
long StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  // The colon in the prefix keeps a key from matching a longer field name. stol skips the blanks
  // after it and stops at the unit, so only the number is returned.
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

// 1 is the full run; the ordinary test takes a fiftieth.
double Scale() {
  const QByteArray env = qgetenv("NUMORIA_SOAK_SCALE");
  bool ok = false;
  const double scale = env.toDouble(&ok);
  // An unset, unreadable, zero or negative value falls back to 0.02.
  return ok && scale > 0 ? scale : 0.02;
}

// Distinct words from a counter, with a description now and then.
std::string Word(int k) {
  std::string word;
  // Writes k + 1 in base 26, lowest digit first: k = 0 gives "b", k = 25 gives "ab". The + 1 keeps
  // the word from being empty, and since the last letter written is never "a", no two counters
  // share their letters.
  for (int n = k + 1; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
  if (k % 3 == 0) word += " : note " + std::to_string(k % 11);
  return word;
}

void Write(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // next step; binary mode leaves the \r\n as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

void ClickRow(platform::FileListBox* list, int row) {
  QListWidgetItem* item = list->item(row);
  // A failed QVERIFY returns from this helper only; the calling test runs on to its own next
  // check.
  QVERIFY(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

}  // namespace

class TestSoak : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void calcSwitchAndRecalcKeepMemoryFlat() {
    constexpr int kCyclesPerRound = 100;
    constexpr int kDistinctWords = 3000;
    // The default scale gives 20 rounds with 2 of warm-up, the full run 1000 with 100. The floors
    // of 6 and 2 keep the baseline sample outside the last third.
    const int rounds = std::max(6, static_cast<int>(1000 * Scale() + 0.5));
    const int warmUp = std::max(2, rounds / 10);

    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    QDir(tmp.path()).mkpath(QStringLiteral("config"));
    std::string simple, doubled;
    for (char c = 'a'; c <= 'z'; ++c) {
      simple += std::string(1, c) + "=" + std::to_string(c - 'a' + 1) + "\r\n";
      doubled += std::string(1, c) + "=" + std::to_string(2 * (c - 'a' + 1)) + "\r\n";
    }
    Write(dir + "/a.tab", simple);
    // Letters count double here and "th" has its own value, so a switch of table changes the
    // results.
    Write(dir + "/b.tab", "th=50\r\n" + doubled);
    Write(dir + "/a.wdb", "");
    Write(dir + "/b.wdb", "");
    Write(dir + "/config/numoria.INI", "[Tables]\r\nLast Table=" + dir + "/a.tab\r\n");

    testing_support::DialogScript script;
    std::vector<long> samples;
    {
      shell::MainWindow w(dir, dir + "/config/numoria.INI");
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      child<QAction>(w, "AutoAdd1")->trigger();
      QVERIFY(w.autoAdd());

      int k = 0;
      for (int round = 0; round < rounds; ++round) {
        for (int c = 0; c < kCyclesPerRound; ++c, ++k) {
          child<QComboBox>(w, "AlphaSource")
              ->setEditText(QString::fromLatin1(Word(k % kDistinctWords)));
          child<QPushButton>(w, "btnCCalculate")->click();
        }
        QVERIFY2(child<QLabel>(w, "NumberSource")->text() != QStringLiteral("0"),
                 "the last Calc gave no value");
        child<QPushButton>(w, "btbCClear")
            ->click();  // the history of the entry box would grow without end
        // Starts with row 1 and alternates, so each round picks the row the round before did not.
        ClickRow(child<platform::FileListBox>(w, "flbTSelectActiveTable"), (round + 1) % 2);
        QCOMPARE(child<platform::FileListBox>(w, "flbTSelectActiveTable")->itemIndex(),
                 (round + 1) % 2);
        child<QAction>(w, "Recalc1")->trigger();
        QVERIFY(!w.isBusy() && !w.commandRunning());
        QVERIFY(w.workspace().wordList.Count() <= std::size_t(kDistinctWords));
        // The loop does not return to the event loop, so objects left to deleteLater could pile up
        // and be measured as growth.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        samples.push_back(StatusKiB("VmRSS"));
      }
      QVERIFY2(script.messages.empty(), qPrintable(script.Texts().join(QStringLiteral("; "))));
      QVERIFY(w.close());
    }

    const long base = samples[static_cast<std::size_t>(warmUp - 1)];
    // With 20 samples this is the highest of the last 6; a peak is used so that one low final
    // reading cannot hide growth.
    const long lastThirdPeak = *std::max_element(
        samples.end() - std::max<long>(1, static_cast<long>(samples.size() / 3)), samples.end());
    // The fixed 4096 KiB decides up to a baseline of 81920 KiB; above that the share does, such as
    // 10000 KiB for 200000.
    const long margin = std::max(4096L, base / 20);  // 4 MiB or 5 %
    std::printf(
        "soak: %d rounds, %d Calc, %d switches, %d recalcs; RSS after warm-up %ld KiB, "
        "peak %ld KiB (VmHWM %ld KiB), final %ld KiB, last-third peak %ld KiB\n",
        rounds, rounds * kCyclesPerRound, rounds, rounds, base,
        *std::max_element(samples.begin(), samples.end()), StatusKiB("VmHWM"), samples.back(),
        lastThirdPeak);
    // Printed and flushed before the check, which leaves the function on failure, so the figures
    // show either way.
    std::fflush(stdout);
    QVERIFY2(lastThirdPeak <= base + margin,
             qPrintable(QStringLiteral("resident memory grew from %1 KiB to %2 KiB")
                            .arg(base)
                            .arg(lastThirdPeak)));
  }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
