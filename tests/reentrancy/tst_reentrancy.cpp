// Every other command fired while a long recalculation or an All Words inquiry lets events
// run through the meter: each is refused with a beep, is ignored by a disabled panel, waits
// until the long command ends (close), or runs without touching the word list or files.
// The word list and the program directory must end as after the long command alone.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "support/child.h"

#include "pads/alphabet_pad.h"
#include "pads/custom_pad.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "reports/results_window.h"
#include "reports/saved_reports_window.h"
#include "shell/main_window.h"
#include "support/dialog_script.h"
#include "widgets/box_meter.h"

using testing_support::child;
using testing_support::findNamed;
using testing_support::popupEntry;

using shell::MainWindow;

namespace {

// Number of lines Session writes to a.wdb: 16366 generated words and two that come to nothing. A
// recalculation drops those two, so 16366 entries are expected after it.
constexpr int kWordCount = 16368;

// The two commands that let events run while they work. RunLong maps each to its menu entry or
// button, and Alone keeps one reference result for each.
enum class Long { Recalc, AllWords };
// The outcome selects the checks made after the long command. Refused and Ignored differ only in
// the beep count, one against none. Waits skips the comparison with the state before closing,
// because the window then closes by itself.
enum class Outcome {
  Refused,  // one beep, nothing asked, nothing changed
  Ignored,  // the disabled panel takes no input: no beep, nothing changed
  Waits,    // the window closes after the long command has ended
  Runs,     // runs at once and leaves the word list and the files alone
};

using Files = std::map<std::string, std::string>;

// Reads the regular files directly in dir into a map from name to bytes, so two directories
// compare by content. Subdirectories are not entered, so the settings file under config, which
// holds the path of the temporary directory, stays out of the comparison. Binary mode keeps the CR
// LF line ends as they are on disk.
Files Snapshot(const std::string& dir) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files[e.path().filename().string()] = s.str();
  }
  return files;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes k + 1 in base 26, lowest digit first, with a for 0. So k = 0 gives "b", and k = 25 gives
// n = 26, then 1, which is "ab". The last letter is never a, since the highest digit is not zero,
// so different k give different words and no word is worth less than 2.
std::string Word(int k) {
  std::string word;
  for (int n = k + 1; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
  return word;
}

// Sends a real mouse event to the viewport instead of calling the list's handler, so a disabled
// panel can swallow it. That is what the Ignored cases depend on. A missing row fails the test
// before the null item is used.
void ClickRow(platform::FileListBox* list, int row) {
  QListWidgetItem* item = list->item(row);
  QVERIFY(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void DoubleClickRow(platform::FileListBox* list, int row) {
  QListWidgetItem* item = list->item(row);
  QVERIFY(item);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// One program directory with the main window started as at a real start, plus the windows
// the interfering commands need: a Greek pad with letters, a custom pad, the saved reports
// with one report selected, and a results window.
struct Session {
  // Declared first so that it is destroyed last: the window goes before the directory it works in
  // is removed.
  QTemporaryDir tmp;
  std::string dir;
  std::unique_ptr<MainWindow> w;
  // These three point to windows found among, or created under, the main window. Session does not
  // delete them, and they must not be used once w is gone.
  pads::AlphabetPad* greek = nullptr;
  pads::CustomPad* custom = nullptr;
  reports::ResultsWindow* grid = nullptr;

  // The files must be on disk before the main window is made, since it reads the settings and the
  // table at start. The helper windows come after it because they are opened through its menus.
  Session() {
    dir = tmp.path().toStdString();
    QDir(tmp.path()).mkpath(QStringLiteral("config"));
    std::string simple;
    for (char c = 'a'; c <= 'z'; ++c)
      simple += std::string(1, c) + "=" + std::to_string(c - 'a' + 1) + "\r\n";
    // The active table counts a = 1 up to z = 26, which the expected value of "b" after a
    // recalculation relies on.
    Write(dir + "/a.tab", simple);
    // A second table gives the clicks on row 1 a different table to switch to. With a single
    // table, a click that wrongly got through would change nothing and the test could not see it.
    Write(dir + "/b.tab", "a=100\r\n");
    Write(dir + "/b.wdb", "00100=a\r\n");
    Write(dir + "/old.rpt", "\"00001\",\"a\",\"\",\"a\"\r\n");
    // Stale values, so the recalculation rewrites every entry; digits are worth nothing.
    std::string words;
    // The stored value 1 is wrong for each of these words: their last letter is b or later, so the
    // true value is at least 2.
    for (int k = 0; k < kWordCount - 2; ++k) words += "00001=" + Word(k) + " : d\r\n";
    // One key of digits and one empty key. Both are worth nothing under a.tab, so the
    // recalculation removes them.
    words += "00007=123\r\n00009=\r\n";
    Write(dir + "/a.wdb", words);
    Write(dir + "/config/numoria.INI", "[Tables]\r\nLast Table=" + dir + "/a.tab\r\n");

    w = std::make_unique<MainWindow>(dir, dir + "/config/numoria.INI");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The All Words inquiry works on the tables selected in this list, so one must be selected
    // before its button is clicked.
    child<platform::FileListBox>(w, "flbRSelectedTables")->item(0)->setSelected(true);
    child<QAction>(w, "Greek1")->trigger();
    greek = w->findChild<pads::AlphabetPad*>(QStringLiteral("frmPadGreek"));
    QVERIFY(greek);
    // Puts letters in the pad, so that greek_pad_send has something to send and its refusal is not
    // just an empty pad.
    child<QLineEdit>(greek, "Edit1")->setText(QStringLiteral("abg"));
    child<QAction>(w, "Custom1")->trigger();
    custom = w->findChild<pads::CustomPad*>();
    QVERIFY(custom);
    child<QAction>(w, "SavedReports1")->trigger();
    child<platform::FileListBox>(child<reports::SavedReportsWindow>(w, "frmRpt"),
                                 "flbRAvailableReports")
        ->setItemIndex(0);
    // One results window is open before the long command starts. The counts of open windows
    // therefore start at 1: a recalculation leaves 1, All Words makes it 2.
    grid = new reports::ResultsWindow(*w, w.get());
    grid->setRows({{"00001", "a", "", "a"}});
    grid->show();
    // A mark in the entry box. It must still be there after a command that was kept out, which is
    // why Case::entry has the same default.
    child<QComboBox>(w, "AlphaSource")->setEditText(QStringLiteral("typed"));
  }

  // Trigger and click return only when the command has finished. Whatever is to interfere must be
  // queued before this call, and the checks can follow straight after it.
  void RunLong(Long which) {
    if (which == Long::Recalc)
      child<QAction>(w, "Recalc1")->trigger();
    else
      child<QPushButton>(w, "btnRAll")->click();
  }
};

// One interfering command. The fire function runs inside the long command's event processing and
// gets the Session, so it can reach the pads and the results window as well as the main window.
struct Case {
  const char* name;
  Outcome outcome;
  std::function<void(Session&)> fire;
  const char* entry = "typed";  // the entry box afterwards, when the command was kept out
};

// Built once and then shared: the data function passes positions in this list, and the test looks
// the case up again by the same position.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Menus of the main window.
      {"saved_reports_menu", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "SavedReports1")->trigger(); }},
      {"exit_menu", Outcome::Waits, [](Session& s) { child<QAction>(s.w, "Exit1")->trigger(); }},
      {"cut_menu", Outcome::Runs, [](Session& s) { child<QAction>(s.w, "Cut1")->trigger(); }},
      {"copy_menu", Outcome::Runs, [](Session& s) { child<QAction>(s.w, "Copy1")->trigger(); }},
      {"paste_menu", Outcome::Runs, [](Session& s) { child<QAction>(s.w, "Paste1")->trigger(); }},
      {"select_all_menu", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "SelectAll1")->trigger(); }},
      {"enochian_pad", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "Enochian1")->trigger(); }},
      {"greek_pad_again", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "Greek1")->trigger(); }},
      {"hebrew_pad", Outcome::Runs, [](Session& s) { child<QAction>(s.w, "Hebrew1")->trigger(); }},
      {"custom_pad", Outcome::Runs, [](Session& s) { child<QAction>(s.w, "Custom1")->trigger(); }},
      {"auto_add_option", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "AutoAdd1")->trigger(); }},
      {"show_hints_option", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "ShowHints1")->trigger(); }},
      {"small_style", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "Calculator1")->trigger(); }},
      {"extended_style", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "Extended1")->trigger(); }},
      {"values_menu", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "Values1")->trigger(); }},
      {"words_menu", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "Words1")->trigger(); }},
      {"delete_menu", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "Delete1")->trigger(); }},
      {"recalc_menu", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "Recalc1")->trigger(); }},
      {"new_menu", Outcome::Refused, [](Session& s) { child<QAction>(s.w, "New1")->trigger(); }},
      {"help_contents", Outcome::Runs,
       [](Session& s) { child<QAction>(s.w, "Contents1")->trigger(); }},
      {"about_box", Outcome::Runs, [](Session& s) { child<QAction>(s.w, "About1")->trigger(); }},
      // Pop-up menus.
      {"cut_popup", Outcome::Runs, [](Session& s) { popupEntry(s.w, "PopupMenu1", 0)->trigger(); }},
      {"paste_popup", Outcome::Runs,
       [](Session& s) { popupEntry(s.w, "PopupMenu1", 2)->trigger(); }},
      {"values_popup", Outcome::Refused,
       [](Session& s) { popupEntry(s.w, "PopupMenu2", 0)->trigger(); }},
      {"words_popup", Outcome::Refused,
       [](Session& s) { popupEntry(s.w, "PopupMenu2", 1)->trigger(); }},
      {"delete_popup", Outcome::Refused,
       [](Session& s) { popupEntry(s.w, "PopupMenu2", 2)->trigger(); }},
      {"recalc_popup", Outcome::Refused,
       [](Session& s) { popupEntry(s.w, "PopupMenu2", 3)->trigger(); }},
      {"new_popup", Outcome::Refused,
       [](Session& s) { popupEntry(s.w, "PopupMenu2", 4)->trigger(); }},
      {"all_words_popup", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "AllWords1")->trigger(); }},
      {"select_value_popup", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "SelectValue1")->trigger(); }},
      {"select_word_popup", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "SelectWords1")->trigger(); }},
      {"select_desc_popup", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "SelectDescription1")->trigger(); }},
      // Buttons of the entry panel, Enter, and the disabled report panel.
      {"calc_button", Outcome::Refused,
       [](Session& s) {
         // The mouse event does reach this button, as the entry panel stays enabled during a long
         // command. The beep shows that the command itself refuses. The all_words_button case gets
         // the same kind of click on a disabled panel and stays silent.
         QTest::mouseClick(child<QPushButton>(s.w, "btnCCalculate"), Qt::LeftButton);
       }},
      {"add_button", Outcome::Refused,
       [](Session& s) {
         QTest::mouseClick(child<QPushButton>(s.w, "btnCAddWord"), Qt::LeftButton);
       }},
      {"enter_in_entry_box", Outcome::Refused,
       [](Session& s) { QTest::keyClick(child<QComboBox>(s.w, "AlphaSource"), Qt::Key_Return); }},
      {"history_choice", Outcome::Refused,
       [](Session& s) {
         child<QComboBox>(s.w, "AlphaSource")->addItem(QStringLiteral("abc"));
         // Emitting the signal by hand stands for picking the new last item from the drop-down.
         // The choice still lands in the entry box, hence "abc" below, but the calculation that
         // would follow is refused.
         emit child<QComboBox>(s.w, "AlphaSource")
             ->activated(child<QComboBox>(s.w, "AlphaSource")->count() - 1);
       },
       "abc"},
      {"clear_button", Outcome::Runs,
       [](Session& s) { QTest::mouseClick(child<QPushButton>(s.w, "btbCClear"), Qt::LeftButton); }},
      {"all_words_button", Outcome::Ignored,
       [](Session& s) { QTest::mouseClick(child<QPushButton>(s.w, "btnRAll"), Qt::LeftButton); }},
      {"select_value_button", Outcome::Ignored,
       [](Session& s) { QTest::mouseClick(child<QPushButton>(s.w, "btnRValue"), Qt::LeftButton); }},
      // The table lists: the panels are disabled; the handlers themselves are guarded too.
      {"table_list_click", Outcome::Ignored,
       [](Session& s) { ClickRow(child<platform::FileListBox>(s.w, "flbTSelectActiveTable"), 1); }},
      {"table_list_double_click", Outcome::Ignored,
       [](Session& s) {
         DoubleClickRow(child<platform::FileListBox>(s.w, "flbTSelectActiveTable"), 1);
       }},
      {"report_list_double_click", Outcome::Ignored,
       [](Session& s) {
         DoubleClickRow(child<platform::FileListBox>(s.w, "flbRSelectedTables"), 0);
       }},
      {"double_click_handler", Outcome::Refused,
       [](Session& s) { child<QAction>(s.w, "Values1")->trigger(); }},
      {"extended_style_then_table_click", Outcome::Runs,
       [](Session& s) {
         // Changing the style while the long command runs must not enable the table lists again.
         // The click that follows has to leave the active table alone, and the panels are checked
         // to be still off afterwards.
         child<QAction>(s.w, "Extended1")->trigger();
         ClickRow(child<platform::FileListBox>(s.w, "flbTSelectActiveTable"), 1);
       }},
      // Pads, the saved reports and a results window.
      {"greek_pad_send", Outcome::Refused,
       [](Session& s) { child<QPushButton>(s.greek, "btnSend1")->click(); }},
      {"custom_pad_send", Outcome::Refused,
       [](Session& s) { child<QPushButton>(s.custom, "btnSend1")->click(); }},
      {"custom_pad_new", Outcome::Refused,
       [](Session& s) { child<QPushButton>(s.custom, "btnNew")->click(); }},
      {"custom_pad_open", Outcome::Refused,
       [](Session& s) { child<QPushButton>(s.custom, "btnOpen")->click(); }},
      {"saved_report_open", Outcome::Refused,
       [](Session& s) {
         // The row selected in Session gives this button a report to open, so the refusal comes
         // from the running command and not from an empty selection.
         child<QPushButton>(child<reports::SavedReportsWindow>(s.w, "frmRpt"), "btnOpenReport")
             ->click();
       }},
      {"saved_report_delete", Outcome::Refused,
       [](Session& s) {
         // If the refusal failed, old.rpt would vanish from the program directory and the snapshot
         // comparison would show it.
         child<QPushButton>(child<reports::SavedReportsWindow>(s.w, "frmRpt"), "btnDelete")
             ->click();
       }},
      {"results_save", Outcome::Refused,
       [](Session& s) { child<QAction>(s.grid, "Save2")->trigger(); }},
      {"results_window_close", Outcome::Runs, [](Session& s) { s.grid->close(); }},
      {"window_close", Outcome::Waits, [](Session& s) { s.w->close(); }},
  };
  return cases;
}

// What the long command alone leaves behind.
struct Result {
  std::vector<std::string> words;
  // Kept without the directory in front. Each Session has its own temporary directory, so full
  // paths from two runs would never be equal.
  std::string activeTable;
  int activeRow = -1;
  // Two snapshots are needed because the changed word list reaches a.wdb only when the window
  // closes. This one shows that nothing was written early, the next one what closing saves.
  Files beforeClose;
  Files afterClose;
  int grids = 0;
  int beeps = 0;
};

// Counts only visible windows. A results window that was closed may still be a child of the main
// window and must not count as open.
int OpenGrids(MainWindow& w) {
  int n = 0;
  for (auto* g : w.findChildren<reports::ResultsWindow*>()) n += g->isVisible();
  return n;
}

}  // namespace

class TestReentrancy : public QObject {
  Q_OBJECT

  std::map<Long, Result> alone_;
  // Object names of the modal windows the hook has answered. It lives as long as the test object,
  // so the test empties it before each case.
  QStringList modals_;

  // Closes the window unless it has closed already, then requires exactly one closed signal, so a
  // second close would be noticed too.
  void Close(Session& s, QSignalSpy& closed) {
    if (closed.count() == 0) QVERIFY(s.w->close());
    QCOMPARE(closed.count(), 1);
  }

  // The long command without interference, once per kind.
  const Result& Alone(Long which) {
    // Runs the long command at the first request and returns the stored result afterwards, which
    // saves a full run per case. References into a std::map stay valid when entries are added, so
    // a caller may hold one result while asking for the other.
    auto it = alone_.find(which);
    if (it != alone_.end()) return it->second;
    Result r;
    Session s;
    QSignalSpy closed(s.w.get(), &MainWindow::closed);
    // Must exist before the command runs, because the beeps are read from it afterwards.
    testing_support::DialogScript script;
    s.RunLong(which);
    r.words = s.w->workspace().wordList.ItemStrings();
    r.activeTable = s.w->workspace().activeTableFile.substr(s.dir.size());
    r.activeRow = child<platform::FileListBox>(s.w, "flbTSelectActiveTable")->itemIndex();
    r.beforeClose = Snapshot(s.dir);
    r.grids = OpenGrids(*s.w);
    r.beeps = script.Beeps();
    Close(s, closed);
    r.afterClose = Snapshot(s.dir);
    return alone_[which] = r;
  }

 private slots:
  void initTestCase() {
    // Keeps Qt's standard paths in a test location, away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // A modal window that is not refused would block; answer it and keep its name.
    platform::setModalHook([this](QDialog* dialog) {
      modals_ << dialog->objectName();
      dialog->reject();
      return int(QDialog::Rejected);
    });
  }
  // The hook captures this object, so it is taken out before the object goes.
  void cleanupTestCase() { platform::setModalHook({}); }

  void aloneTheLongCommandsDoTheirWork() {
    const Result& recalc = Alone(Long::Recalc);
    QCOMPARE(recalc.words.size(), std::size_t(kWordCount - 2));  // two worth nothing went
    // Word(0) is "b", worth 2 in a.tab. The value is padded to five digits, and the description
    // after the colon survives the recalculation.
    QCOMPARE(recalc.words.front(), std::string("00002=b : d"));
    QVERIFY(recalc.beforeClose.at("a.wdb") != recalc.afterClose.at("a.wdb"));
    QCOMPARE(recalc.grids, 1);
    const Result& all = Alone(Long::AllWords);
    QCOMPARE(all.grids, 2);
    // The inquiry beeps once by itself. The interference test therefore takes the difference in
    // beeps around the fired command and not the total.
    QCOMPARE(all.beeps, 1);
  }

  void interferenceDuringALongCommand_data() {
    QTest::addColumn<int>("longCommand");
    QTest::addColumn<int>("index");
    const std::pair<Long, const char*> longs[] = {{Long::Recalc, "recalc"},
                                                  {Long::AllWords, "all_words"}};
    // Pairs both long commands with each case, giving row names such as recalc/cut_menu, so a
    // single pair can be run alone.
    for (const auto& [which, prefix] : longs)
      for (int i = 0; i < int(Cases().size()); ++i)
        QTest::addRow("%s/%s", prefix, Cases()[static_cast<std::size_t>(i)].name)
            << int(which) << i;
  }

  void interferenceDuringALongCommand() {
    QFETCH(int, longCommand);
    QFETCH(int, index);
    const Long which = static_cast<Long>(longCommand);
    const Case& c = Cases()[static_cast<std::size_t>(index)];
    // Fetched before the Session below is built. If the reference run has to be made now, its
    // window and dialog script are gone again before this case starts its own.
    const Result& alone = Alone(which);

    Session s;
    QSignalSpy closed(s.w.get(), &MainWindow::closed);
    testing_support::DialogScript script;
    modals_.clear();
    // These starting values make the checks fail if the timer below never fires inside the long
    // command: inside stays false and the beep count stays -1.
    bool inside = false, panelsOffAfter = false;
    int beepsByIt = -1;
    std::size_t asked = 0;
    // In results_window_close the window from Session goes away, so one less is expected. All
    // Words then gives 0 + 2 - 1 = 1 open window, against 1 + 2 - 1 = 2 in the other cases.
    const int gridsBefore = OpenGrids(*s.w) - (c.name == std::string("results_window_close"));
    // A zero timer fires at the next event processing, and the first to happen is the one inside
    // RunLong. The lambda takes locals by reference, which holds because they outlive that call.
    QTimer::singleShot(0, s.w.get(), [&] {
      // Read before the command is fired, so it describes the long command's own state and not
      // what the interference made of it.
      inside = s.w->commandRunning() && s.w->isBusy();
      const int beeps = script.Beeps();
      c.fire(s);
      beepsByIt = script.Beeps() - beeps;
      // Counts messages, input questions and file questions. For a command that was kept out the
      // sum must be zero, as it may not even ask.
      asked = script.messages.size() + script.inputs.size() + script.files.size();
      panelsOffAfter =
          !child<QFrame>(s.w, "panTab")->isEnabled() && !child<QFrame>(s.w, "panAna")->isEnabled();
    });
    s.RunLong(which);
    QVERIFY2(inside, "the command did not run inside the long command's event processing");

    // One beep for a refusal and none for the other outcomes. A second beep would mean that two
    // guards had both answered the same command.
    QCOMPARE(beepsByIt, c.outcome == Outcome::Refused ? 1 : 0);
    // Commands that run at once may open a window of their own, such as the about box, so only the
    // others must have asked nothing.
    if (c.outcome != Outcome::Runs) {
      QCOMPARE(int(asked), 0);
      QCOMPARE(modals_, QStringList());
    }
    // The busy state holds through the interference and ends with the long command.
    QVERIFY(panelsOffAfter);
    QVERIFY(!s.w->isBusy());
    QVERIFY(!s.w->commandRunning());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(child<widgets::BoxMeter>(s.w, "meterprogress")->progress(), 0);

    QCOMPARE(closed.count(), 0);  // never inside the long command
    if (c.outcome == Outcome::Waits) {
      // Keeps the event loop turning until the postponed close arrives. Close() is not used here,
      // because the window must go without a second request.
      QTRY_COMPARE(closed.count(), 1);
    } else {
      // The same words in the same order as without interference. A command that slipped through
      // and then put things back in another order would still fail.
      QCOMPARE(s.w->workspace().wordList.ItemStrings(), alone.words);
      QCOMPARE(s.w->workspace().activeTableFile.substr(s.dir.size()), alone.activeTable);
      QCOMPARE(child<platform::FileListBox>(s.w, "flbTSelectActiveTable")->itemIndex(),
               alone.activeRow);
      QCOMPARE(OpenGrids(*s.w), gridsBefore + alone.grids - 1);
      QCOMPARE(Snapshot(s.dir), alone.beforeClose);
      if (c.outcome == Outcome::Refused || c.outcome == Outcome::Ignored) {
        // A calculation or an added word that got through would have left its total here.
        QCOMPARE(child<QLabel>(s.w, "EdTot")->text(), QStringLiteral("0"));
        QCOMPARE(child<QComboBox>(s.w, "AlphaSource")->currentText(), QString::fromUtf8(c.entry));
      }
      Close(s, closed);
    }
    // Holds on both paths, whether the window was closed by the test or by the postponed command:
    // closing saves the same files as after an undisturbed run.
    QCOMPARE(Snapshot(s.dir), alone.afterClose);
  }
};

QTEST_MAIN(TestReentrancy)
#include "tst_reentrancy.moc"
