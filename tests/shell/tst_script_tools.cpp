// The live value, the Compare Tables window, Import Text and script in the entry box,
// driven through the real main window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <filesystem>

#include "engine/file_io.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/window_activation.h"
#include "support/child.h"
#include "support/dialog_script.h"
#include "support/program_dir.h"
#include "tables/compare_window.h"

using shell::MainWindow;
using testing_support::child;

namespace {

using Program = testing_support::ProgramDir;

// Bytes of a UTF-8 table: each key is one two-byte character, and the first line has no "=". The
// six values add up to 2+200+1+300+10+400 = 913, the figure the tests below expect for the Hebrew
// word they type.
const char* const kHebrewScript =
    "Hebrew\r\n\xD7\x90=1\r\n\xD7\x91=2\r\n\xD7\xA8=200\r\n"
    "\xD7\xA9=300\r\n\xD7\x99=10\r\n\xD7\xAA=400\r\n";

// Replaces the whole text of the entry box in one step instead of sending keys, so the live value
// sees one change. Tests that need real key events click on the line edit itself.
void Type(MainWindow& w, const QString& text) {
  child<QComboBox>(w, "AlphaSource")->setEditText(text);
}

// Returns the label's text, not a number, so a test can tell an empty value from "0".
QString Value(MainWindow& w) {
  return child<QLabel>(w, "NumberSource")->text();
}

QTableView* Grid(QWidget* compare) {
  return child<QTableView>(compare, "grdCompare");
}

QModelIndex At(QWidget* compare, int row, int column) {
  return Grid(compare)->model()->index(row, column);
}

QString Cell(QWidget* compare, int row, int column) {
  const QModelIndex index = At(compare, row, column);
  return index.isValid() ? index.data().toString() : QStringLiteral("<none>");
}

// Serves for the first opening and for a repeated F9, which rereads the tables in the window
// already there. Returns null when the window is not found or not shown in time, so callers check
// the pointer before reading cells.
tables::CompareWindow* OpenCompare(MainWindow& w) {
  child<QAction>(w, "Compare1")->trigger();
  auto* compare = child<tables::CompareWindow>(w, "frmCompare");
  return compare && QTest::qWaitForWindowExposed(compare) ? compare : nullptr;
}

// Touches a file's time so a rewrite of the same size is seen as a change.
void Age(const std::string& path) {
  // The time goes ten seconds back from the write just made, so it also differs from the earlier
  // reading's time when both writes fall within one tick of the file clock.
  std::filesystem::last_write_time(
      path, std::filesystem::last_write_time(path) - std::chrono::seconds(10));
}

}  // namespace

// Each test builds its own program directory, writes tables and settings into it, and only then
// calls Start, because the window reads them as it starts. Where messages or beeps matter, a
// DialogScript is created before the action that causes them, and its records are checked
// afterwards. The modal hook and the write fault hook are set outside the window, so a test that
// sets one also clears it.
class TestScriptTools : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls a slot of this name before each test function and each data row. Test mode sends
  // Qt's standard writable locations to separate test folders, away from the user's own settings.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  // Covers the three effects of an entry separately: the value shown, the running total and the
  // history. Typing may change only the first, Calc changes the total too, and neither puts a word
  // in the list.
  void liveValueFollowsTheTextAndOnlyCalcAddsToTheTotal() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    auto w = p.Start();
    QVERIFY(child<QAction>(w, "LiveValue1")->isChecked());  // no key: checked
    Type(*w, QStringLiteral("ab"));
    QCOMPARE(Value(*w), QStringLiteral("3"));
    Type(*w, QStringLiteral("abc : what follows"));
    // Only the text before the colon counts: a, b and c give 1+2+3 = 6, and the letters after it
    // add nothing.
    QCOMPARE(Value(*w), QStringLiteral("6"));
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->count(), 0);
    // The shown value was already 6, so the total going from 0 to 6 is what proves that Calc ran.
    child<QPushButton>(w, "btnCCalculate")->click();
    QCOMPARE(Value(*w), QStringLiteral("6"));
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("6"));
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(0));

    child<QAction>(w, "LiveValue1")->trigger();  // off: the value waits for Calc
    Type(*w, QStringLiteral("z"));
    QCOMPARE(Value(*w), QStringLiteral("6"));
    child<QAction>(w, "LiveValue1")->trigger();  // on again: the value of what is typed
    QCOMPARE(Value(*w), QStringLiteral("26"));
    child<QAction>(w, "LiveValue1")->trigger();
    QVERIFY(w->close());
    // The last trigger before the close switched the option off, so the settings file must hold 0.
    QCOMPARE(p.Setting("Options", "Live Value"), std::string("0"));

    // A value of the table that is not a number shows nothing while typing, and no box.
    p.Write("simple.tab", "a=1\r\nb=x\r\n");
    // The first window saved Live Value=0 when it closed. The settings are written anew so that
    // the second start has the option on.
    p.Settings("[Options]\r\nLive Value=1\r\n");
    testing_support::DialogScript script;
    auto again = p.Start();
    Type(*again, QStringLiteral("a"));
    QCOMPARE(Value(*again), QStringLiteral("1"));
    Type(*again, QStringLiteral("ab"));
    // "a" alone gave 1. Adding "b", whose value is "x", must clear the label; a leftover 1 would
    // look like the value of "ab".
    QCOMPARE(Value(*again), QString());
    QCOMPARE(script.messages.size(), std::size_t(0));
  }

  void scriptIsStoredConvertedWhileTheBoxKeepsWhatWasTyped() {
    Program p;
    p.Write("hebrew-script.tab", kHebrewScript);
    p.Settings("[Tables]\r\nLast Table=" + p.Path("hebrew-script.tab") +
               "\r\nLast WDB=" + p.Path("hebrew-script.wdb") + "\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    // The word carries vowel points, which have no entry in the table. They add nothing to the
    // value, and the stored entry further down holds only the six letters.
    const QString pointed = QString::fromUtf8("בְּרֵאשִׁית");
    Type(*w, pointed);
    QCOMPARE(Value(*w), QStringLiteral("913"));
    child<QPushButton>(w, "btnCAddWord")->click();
    auto* box = child<QComboBox>(w, "AlphaSource");
    QCOMPARE(box->currentText(), pointed);
    // The history as typed: picked under another table, it is converted for that one.
    QCOMPARE(box->itemText(0), pointed);
    // The stored form is the value padded to five digits, "=", and the word without its points.
    QCOMPARE(w->workspace().wordList.ItemStrings(),
             std::vector<std::string>{"00913=\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA"});
    // Points dropped by the conversion do not count as characters that could not be stored, so
    // there is no beep.
    QCOMPARE(script.Beeps(), 0);

    // A character no kind of table holds: a beep and the count on the status line.
    Type(*w, QString::fromUtf8("א日本"));
    child<QPushButton>(w, "btnCCalculate")->click();
    QCOMPARE(Value(*w), QStringLiteral("1"));
    QCOMPARE(script.Beeps(), 0);  // UTF-8 tables keep every character: 日本 is worth 0
    QVERIFY(w->close());
    // The later Calc with other text left no entry: the close writes just the one word that was
    // added.
    QCOMPARE(p.Read("hebrew-script.wdb"),
             std::string("00913=\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA\r\n"));
  }

  // An entry picked from the history is valued again as typed, whichever table is active
  // now: kept in one table's spelling ("BRAShYTh") it would be worth nothing under another.
  void aHistoryEntryIsValuedAgainUnderTheActiveTable() {
    Program p;
    // Keys here are Latin spellings, two of them two letters long. The Hebrew word is converted to
    // B, R, A, Sh, Y, Th before it is valued: 2+200+1+300+10+400 = 913, the same sum as under the
    // script table.
    p.Write("hebrew.tab", "A=1\r\nB=2\r\nR=200\r\nSh=300\r\nY=10\r\nTh=400\r\n");
    p.Write("hebrew-script.tab", kHebrewScript);
    p.Settings("[Tables]\r\nLast Table=" + p.Path("hebrew.tab") + "\r\n");
    auto w = p.Start();
    Type(*w, QString::fromUtf8("בְּרֵאשִׁית"));
    child<QPushButton>(w, "btnCCalculate")->click();
    QCOMPARE(Value(*w), QStringLiteral("913"));
    auto* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    // Checked first because the click below goes to item 0. In byte order "-" comes before ".",
    // which puts hebrew-script.tab ahead of hebrew.tab.
    QCOMPARE(list->itemName(0), std::string("hebrew-script.tab"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(w->workspace().activeTableFile, p.Path("hebrew-script.tab"));
    auto* box = child<QComboBox>(w, "AlphaSource");
    // Setting the index from code does not make Qt emit activated, which stands for a choice by
    // the user. The test therefore emits it by hand, or the entry would not be valued again.
    box->setCurrentIndex(0);
    emit box->activated(0);
    QCOMPARE(Value(*w), QStringLiteral("913"));
  }

  void charactersAnEightBitTableCannotHoldAreCountedNotTurnedIntoQuestionMarks() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    testing_support::DialogScript script;
    auto w = p.Start();
    // The table has no way to hold the last two characters. They are left out of the value (1+2 =
    // 3) and of the stored word, while the box keeps them.
    Type(*w, QString::fromUtf8("ab日本"));
    child<QPushButton>(w, "btnCAddWord")->click();
    QCOMPARE(Value(*w), QStringLiteral("3"));
    // One beep for the whole entry, not one per lost character; the number of characters is on the
    // status line.
    QCOMPARE(script.Beeps(), 1);
    QCOMPARE(child<QLabel>(w, "panStat")->text(),
             QStringLiteral("2 characters could not be stored under this table"));
    QCOMPARE(w->workspace().wordList.ItemStrings(), std::vector<std::string>{"00003=ab"});
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->currentText(), QString::fromUtf8("ab日本"));
  }

  // The message quotes the table's value, so it shows in the table's letters.
  void aUtf8TableValueThatIsNoNumberShowsInItsLetters() {
    Program p;
    p.Write("hebrew-script.tab", "\xD7\x90=1\r\n\xD7\x91=\xD7\xA9\xD7\xAA\xD7\x99\xD7\x9D\r\n");
    // With the live value off, typing values nothing, so the one message recorded comes from Calc.
    p.Settings("[Options]\r\nLive Value=0\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    const QString message = QString::fromUtf8("''שתים'' is not a valid integer value");
    Type(*w, QString::fromUtf8("אב"));
    child<QPushButton>(w, "btnCCalculate")->click();
    QCOMPARE(script.Texts(), QStringList{message});
    tables::CompareWindow* compare = OpenCompare(*w);
    QVERIFY(compare);
    // Compare puts the same text in the value cell of the row.
    QCOMPARE(Cell(compare, 0, 1), message);
  }

  // Rows come in file name order: a, b, c, hebrew-script are rows 0 to 3. The row numbers in the
  // checks rely on that order and on a.tab being the active table.
  void compareShowsEveryTableAndFollowsTheText() {
    Program p;
    p.Write("a.tab", testing_support::kDefaultTable);
    p.Write("b.tab", "a=10\r\nb=20\r\n");
    p.Write("c.tab", "a=1\r\nb=two\r\n");  // its values are not all numbers
    p.Write("hebrew-script.tab", kHebrewScript);
    p.Settings("[Tables]\r\nLast Table=" + p.Path("a.tab") + "\r\n");
    auto w = p.Start();
    Type(*w, QStringLiteral("ab"));
    tables::CompareWindow* compare = OpenCompare(*w);
    QVERIFY(compare);
    QCOMPARE(compare->windowTitle(), QStringLiteral("Compare Tables"));
    QCOMPARE(Grid(compare)->model()->rowCount(), 4);
    QVERIFY(Cell(compare, 0, 0).contains(QStringLiteral("a.tab")));
    QVERIFY(Cell(compare, 0, 0).startsWith(QChar(0x25B6)));  // the active table
    QVERIFY(!Cell(compare, 1, 0).startsWith(QChar(0x25B6)));
    QCOMPARE(Cell(compare, 0, 1), QStringLiteral("3"));
    QCOMPARE(Cell(compare, 1, 1), QStringLiteral("30"));
    QCOMPARE(Cell(compare, 2, 1), QStringLiteral("''two'' is not a valid integer value"));
    // The script table has no Latin keys, so "ab" is worth 0 there, which is a valid result and
    // not an error.
    QCOMPARE(Cell(compare, 3, 1), QStringLiteral("0"));
    // Numbers are aligned right and messages left, so the alignment also tells the two kinds of
    // result apart.
    QVERIFY(At(compare, 0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QVERIFY(At(compare, 2, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);

    Type(*w, QString::fromUtf8("a אב"));
    QCOMPARE(Cell(compare, 0, 1),
             QStringLiteral("4"));  // the Hebrew spelled "AB" for an 8-bit table
    // Under the script table the Latin "a" adds nothing and the two Hebrew letters give 1+2 = 3.
    QCOMPARE(Cell(compare, 3, 1), QStringLiteral("3"));
    // F9 again: the same window, not a second one.
    QCOMPARE(OpenCompare(*w), compare);
    QCOMPARE(w->findChildren<tables::CompareWindow*>().size(), 1);

    // A changed file is read again.
    p.Write("b.tab", "a=100\r\n");
    Age(p.Path("b.tab"));
    OpenCompare(*w);
    // The text still reads as "a AB" for this table. Its new contents value only a, in either
    // case, so the two a's give 2 x 100 = 200 and the B now gives 0.
    QCOMPARE(Cell(compare, 1, 1), QStringLiteral("200"));

    child<QAction>(compare, "Copy1")->trigger();  // Edit > Copy
    // Each row is copied as name, tab, value and a line feed, the last row included. The mark of
    // the active table is left out, and a message is copied like a value.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromUtf8("a.tab\t4\nb.tab\t200\nc.tab\t''two'' is not a valid integer "
                               "value\nhebrew-script.tab\t3\n"));

    // Escape closes it, from its grid as from anywhere in it, and the main window is active
    // again, without a window manager to make it so.
    platform::installOwnerActivation(*qApp);
    compare->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(compare));
    // The key goes to the grid, not to the window, to show that the grid does not swallow Escape.
    QTest::keyClick(Grid(compare), Qt::Key_Escape);
    QVERIFY(!compare->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
  }

  // Another program changes the tables while the user types in the main window: Compare,
  // never activated, shows the new values, also after a save by rename, which ends the
  // watch on the old file.
  void compareFollowsTablesChangedOutsideWhileTheUserTypes() {
    Program p;
    p.Write("a.tab", "a=1\r\n");
    p.Write("b.tab", "a=10\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("a.tab") + "\r\n");
    auto w = p.Start();
    Type(*w, QStringLiteral("a"));
    tables::CompareWindow* compare = OpenCompare(*w);
    QVERIFY(compare);
    // The main window must be active and its entry focused before the key clicks, and must stay
    // so: the test is about a Compare window in the background.
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    QLineEdit* entry = child<QComboBox>(w, "AlphaSource")->lineEdit();
    entry->setFocus();
    // Counts activations of Compare. The count must still be 0 at the end, which shows that the
    // new values came from watching the files and not from the window being activated.
    QSignalSpy activations(compare, &tables::CompareWindow::activated);
    const auto typeKey = [&] { QTest::keyClick(entry, Qt::Key_A); };

    p.Write("a.tab", "a=100\r\n");  // in place
    // The change arrives through the event loop, so the check waits for it. Checks straight after
    // a key use QCOMPARE because typing updates the cells at once.
    QTRY_COMPARE(Cell(compare, 0, 1), QStringLiteral("100"));
    typeKey();
    QCOMPARE(Cell(compare, 0, 1), QStringLiteral("200"));  // "aa"
    QCOMPARE(Cell(compare, 1, 1), QStringLiteral("20"));

    p.Write("a.new", "a=7\r\n");  // saved by rename
    // The rename puts a different file under the name a.tab. The text is "aa" by now, so the new
    // value is 2 x 7 = 14.
    std::filesystem::rename(p.Path("a.new"), p.Path("a.tab"));
    QTRY_COMPARE(Cell(compare, 0, 1), QStringLiteral("14"));
    typeKey();
    QCOMPARE(Cell(compare, 0, 1), QStringLiteral("21"));

    p.Write("a.tab", "a=1000\r\n");  // in place again: the new file is watched
    // Three a's at 1000 each. This write is seen only if the watch was set again on the file the
    // rename brought in.
    QTRY_COMPARE(Cell(compare, 0, 1), QStringLiteral("3000"));
    typeKey();
    QCOMPARE(Cell(compare, 0, 1), QStringLiteral("4000"));

    p.Write("c.tab", "a=2\r\n");  // a new table
    // The folder is watched as well as the files in it: c.tab was in no earlier reading. Four a's
    // at 2 each give 8.
    QTRY_COMPARE(Grid(compare)->model()->rowCount(), 3);
    QCOMPARE(Cell(compare, 2, 1), QStringLiteral("8"));
    QCOMPARE(entry->text(), QStringLiteral("aaaa"));
    QVERIFY(w->isActiveWindow());
    QCOMPARE(activations.count(), 0);
  }

  void aRowChosenInCompareBecomesActiveWithTheWordListSaved() {
    Program p;
    p.Write("first.tab", "a=1\r\nb=2\r\n");
    p.Write("first.wdb", "00001=a\r\n");
    p.Write("second.tab", "a=10\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("first.tab") + "\r\n");
    auto w = p.Start();
    Type(*w, QStringLiteral("b"));
    // This leaves an unsaved word in the list of first.tab, so the switch below has something to
    // save.
    child<QPushButton>(w, "btnCAddWord")->click();
    tables::CompareWindow* compare = OpenCompare(*w);
    QVERIFY(compare);
    QTableView* grid = Grid(compare);
    grid->setFocus();
    grid->setCurrentIndex(At(compare, 1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(w->workspace().activeTableFile, p.Path("second.tab"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [second.tab]"));
    QCOMPARE(Value(*w),
             QStringLiteral("0"));  // the live value: QStringLiteral("b") under second.tab
    // The switch wrote the old table's list to its own file before leaving it, with the new word
    // after the one already there.
    QCOMPARE(p.Read("first.wdb"), std::string("00001=a\r\n00002=b\r\n"));
    QVERIFY(Cell(compare, 1, 0).startsWith(QChar(0x25B6)));
    QVERIFY(!Cell(compare, 0, 0).startsWith(QChar(0x25B6)));
    // A double click does the same.
    const QRect cell = grid->visualRect(At(compare, 0, 0));
    // visualRect gives viewport coordinates, so the mouse events go to the viewport and not to the
    // grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w->workspace().activeTableFile, p.Path("first.tab"));
    // The text "b" is still in the box and is valued again under first.tab, where b is 2.
    QCOMPARE(Value(*w), QStringLiteral("2"));
  }

  // Tables added or removed on disk: the cursor stays on its table, or goes to a neighbour
  // when its table is gone, and Enter makes that table active.
  void compareCursorFollowsItsTableAsTablesComeAndGo_data() {
    // The folder starts as b, d, f, h in rows 0 to 3. Each case puts the cursor on "current", then
    // adds or removes files, or both, and names the table the cursor must end on.
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added_first") << "h.tab"
                                 << "a.tab"
                                 << ""
                                 << "h.tab";
    // e.tab takes row 2 and pushes f.tab to row 3, so a cursor that kept its row number would end
    // on the wrong table.
    QTest::newRow("added_just_before") << "f.tab"
                                       << "e.tab"
                                       << ""
                                       << "f.tab";
    QTest::newRow("added_after") << "d.tab"
                                 << "g.tab"
                                 << ""
                                 << "d.tab";
    // The opposite shift: with d.tab gone, f.tab moves up from row 2 to row 1 and the cursor must
    // move with it.
    QTest::newRow("removed_before") << "f.tab"
                                    << ""
                                    << "d.tab"
                                    << "f.tab";
    QTest::newRow("itself_removed") << "d.tab"
                                    << ""
                                    << "d.tab"
                                    << "f.tab";
    // No table follows h.tab, so the cursor goes to the one before it.
    QTest::newRow("itself_removed_last") << "h.tab"
                                         << ""
                                         << "h.tab"
                                         << "f.tab";
    // A rename looks like one file gone and another added. c.tab now stands in row 1 where d.tab
    // was, yet the cursor goes to f.tab, the old neighbour after it, and not to whatever fills the
    // row.
    QTest::newRow("itself_renamed") << "d.tab"
                                    << "c.tab"
                                    << "d.tab"
                                    << "f.tab";
  }
  void compareCursorFollowsItsTableAsTablesComeAndGo() {
    QFETCH(QString, current);
    QFETCH(QString, added);
    QFETCH(QString, removed);
    QFETCH(QString, expected);
    Program p;
    for (const char* name : {"b.tab", "d.tab", "f.tab", "h.tab"}) p.Write(name, "a=1\r\n");
    // The active table is b.tab, which no case expects at the end, so Enter has to make a real
    // switch each time.
    p.Settings("[Tables]\r\nLast Table=" + p.Path("b.tab") + "\r\n");
    auto w = p.Start();
    tables::CompareWindow* compare = OpenCompare(*w);
    QVERIFY(compare);
    QTableView* grid = Grid(compare);
    const int row = compare->comparison().rowOf(p.Path(current.toStdString()));
    QVERIFY(row >= 0);
    grid->setFocus();
    grid->setCurrentIndex(At(compare, row, 0));
    if (!added.isEmpty()) p.Write(added.toStdString(), "a=2\r\n");
    if (!removed.isEmpty()) std::filesystem::remove(p.Path(removed.toStdString()));
    QCOMPARE(OpenCompare(*w), compare);  // F9 reads the folder again
    // Compares only the end of the cell, since the cell can hold a mark in front of the name.
    QVERIFY(Cell(compare, grid->currentIndex().row(), 0).endsWith(expected));
    // Enter checks more than the text under the cursor: the row must also lead to the right file.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(w->workspace().activeTableFile),
             QString::fromStdString(p.Path(expected.toStdString())));
  }

  // A row chosen in Compare while the switch cannot happen leaves the Active Table list,
  // the caption and Compare's mark all on the table still active.
  void aTableChosenInCompareIsShownByTheListOnlyOnceActive_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<int>("beeps");
    QTest::newRow("none") << QStringLiteral("none") << true << 0;
    // A running command refuses the switch with a beep. A failed save gives no beep, as the user
    // is asked a question instead.
    QTest::newRow("command_running") << QStringLiteral("command") << false << 1;
    QTest::newRow("save_refused") << QStringLiteral("save") << false << 0;
  }
  void aTableChosenInCompareIsShownByTheListOnlyOnceActive() {
    QFETCH(QString, obstacle);
    QFETCH(bool, switched);
    QFETCH(int, beeps);
    Program p;
    p.Write("first.tab", "a=1\r\nb=2\r\n");
    p.Write("second.tab", "a=10\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("first.tab") + "\r\n");
    testing_support::DialogScript script;
    script.confirmAnswers = {false};  // a failed save: do not go on
    auto w = p.Start();
    Type(*w, QStringLiteral("b"));
    // The added word makes the switch save first.wdb, which is the write the "save" case makes
    // fail.
    child<QPushButton>(w, "btnCAddWord")->click();
    tables::CompareWindow* compare = OpenCompare(*w);
    QVERIFY(compare);
    // The hook returns true to make a write fail, here only for first.wdb, so other files can
    // still be written.
    if (obstacle == QStringLiteral("save"))
      engine::SetWriteFaultHook(
          [](const std::string& path, engine::WriteStep) { return path.ends_with("first.wdb"); });
    if (obstacle == QStringLiteral("command")) QVERIFY(w->beginCommand());  // an import, say
    QTableView* grid = Grid(compare);
    grid->setFocus();
    grid->setCurrentIndex(At(compare, 1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    if (obstacle == QStringLiteral("command")) w->endCommand();
    // Cleared before the checks: a failing QCOMPARE returns from the function at once, and the
    // hook would then stay set for the rows that follow.
    engine::SetWriteFaultHook({});
    const QString active = switched ? QStringLiteral("second.tab") : QStringLiteral("first.tab");
    QCOMPARE(QString::fromStdString(w->workspace().activeTableFile),
             QString::fromStdString(p.Path(active.toStdString())));
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [%1]").arg(active));
    auto* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    // The list's chosen item and Qt's current row are checked separately, as both must be back on
    // the active table after a refused switch.
    QCOMPARE(list->itemIndex(), switched ? 1 : 0);
    QCOMPARE(list->currentRow(), switched ? 1 : 0);
    QVERIFY(Cell(compare, switched ? 1 : 0, 0).startsWith(QChar(0x25B6)));
    QCOMPARE(script.Beeps(), beeps);
    QVERIFY(!w->commandRunning());
  }

  void importStoresTheWordsAndSaysWhatItDid_data() {
    QTest::addColumn<bool>("byLine");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("summary");
    // The byte order mark is skipped, and spaces and tabs part the words. "a" is already in the
    // list and "123" is left out. The é is worth 0, so cafés is 3+1+6+0+19 = 29. The literal is
    // split after the mark because "ab" would otherwise be read as more hex digits.
    QTest::newRow("words_utf8") << false
                                << QByteArray(
                                       "\xEF\xBB\xBF"
                                       "ab ba\tab caf\xC3\xA9s 123\n")
                                << QStringList{QStringLiteral("00003=ab"),
                                               QStringLiteral("00003=ba"),
                                               QStringLiteral("00029=cafés"),
                                               QStringLiteral("00001=a")}
                                << "3 added, 1 already in the list, 1 left out.";
    // A lone E9 byte is not valid UTF-8, so the text is read as Latin-1. Each line is one entry:
    // "ab ba" is 3+3 = 6. The blank line is not counted at all, and "  a  " is trimmed to the "a"
    // already in the list.
    QTest::newRow("lines_latin1") << true << QByteArray("ab ba\r\ncaf\xE9s\n\n  a  \n")
                                  << QStringList{QStringLiteral("00006=ab ba"),
                                                 QStringLiteral("00029=cafés"),
                                                 QStringLiteral("00001=a")}
                                  << "2 added, 1 already in the list, 0 left out.";
  }

  void importStoresTheWordsAndSaysWhatItDid() {
    QFETCH(bool, byLine);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, stored);
    QFETCH(QString, summary);
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    p.Write("simple.wdb", "00001=a\r\n");
    p.Write("words.txt", text.toStdString());
    testing_support::DialogScript script;
    script.fileAnswers.push_back(QString::fromStdString(p.Path("words.txt")));
    // Stands in for the user at the import dialog: it picks words or lines and accepts, so no
    // modal loop waits for input.
    platform::setModalHook([byLine](QDialog* dialog) {
      child<QRadioButton>(dialog, byLine ? "rbLines" : "rbWords")->setChecked(true);
      return int(QDialog::Accepted);
    });
    auto w = p.Start();
    child<QAction>(w, "ImportText1")->trigger();
    platform::setModalHook({});
    QCOMPARE(script.files.size(), std::size_t(1));
    QCOMPARE(script.files[0].filter, QStringLiteral("Text files (*.txt);;All files (*)"));
    QCOMPARE(script.files[0].directory, QString::fromStdString(p.dir));
    QCOMPARE(script.Texts(), QStringList{summary});
    QStringList items;
    // Entries are bytes in the 8-bit table's encoding, where é is a single byte, so they are
    // decoded as Latin-1 before the comparison.
    for (const std::string& entry : w->workspace().wordList.ItemStrings())
      items << QString::fromLatin1(entry.data(), qsizetype(entry.size()));
    // Both sides are sorted because the expected entries are not given in the list's order.
    std::sort(stored.begin(), stored.end());
    std::sort(items.begin(), items.end());
    QCOMPARE(items, stored);
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("0"));
    QVERIFY(!w->isBusy());
    QVERIFY(!w->commandRunning());
  }

  void importStopsAtTheLimitAndAFailingSaveIsReportedAfterwards() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    std::string full;
    // Leaves exactly two places free: with a limit of 16368 the loop writes 16366 entries. Adding
    // 2 to i avoids subtracting from an unsigned limit.
    for (std::size_t i = 0; i + 2 < engine::kMaxListEntries; ++i)
      full += "00001=filler" + std::to_string(i) + "\r\n";
    p.Write("simple.wdb", full);
    // The second "ab" is a duplicate and takes no place, so "ba" still fits as the last entry.
    // "cd" and "dc" are the 2 left out.
    p.Write("words.txt", "ab ab ba cd dc");
    testing_support::DialogScript script;
    script.fileAnswers.push_back(QString::fromStdString(p.Path("words.txt")));
    platform::setModalHook([](QDialog*) { return int(QDialog::Accepted); });
    auto w = p.Start();
    child<QAction>(w, "ImportText1")->trigger();
    platform::setModalHook({});
    QCOMPARE(script.Texts(),
             QStringList{QStringLiteral("2 added, 1 already in the list, 2 left out.\n"
                                        "The word list is full (16368 entries): the import "
                                        "stopped there.")});
    QCOMPARE(w->workspace().wordList.Count(), engine::kMaxListEntries);
    // Saved at the close as after Add; a write that fails says so and keeps the window.
    engine::SetWriteFaultHook(
        [](const std::string& path, engine::WriteStep) { return path.ends_with("simple.wdb"); });
    QVERIFY(!w->close());
    engine::SetWriteFaultHook({});
    // Three messages by now: the import summary, the failed write with the system's reason, and
    // the question about losing the words.
    QCOMPARE(script.Texts().size(), 3);
    QVERIFY(script.Texts()[1].startsWith(QStringLiteral("Cannot create file ")));
    QVERIFY(script.Texts()[1].endsWith(QStringLiteral("simple.wdb\nInput/output error")));
    QVERIFY(script.Texts()[2].startsWith(
        QStringLiteral("The words added since the last save cannot be saved.")));
    // The failed write left the earlier file whole, without the two new words.
    QCOMPARE(p.Read("simple.wdb"), full);
    QVERIFY(w->close());
    const std::string saved = p.Read("simple.wdb");
    QCOMPARE(std::count(saved.begin(), saved.end(), '\n'), std::ptrdiff_t(engine::kMaxListEntries));
    // The line feed in front and the CRLF behind make the search match a whole entry and not part
    // of a longer one.
    QVERIFY(saved.find("\n00003=ab\r\n") != std::string::npos);
    QVERIFY(saved.find("\n00003=ba\r\n") != std::string::npos);
  }

  void importCancelledOrFailedLeavesTheListAsItWas() {
    Program p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    std::string big;
    // Twenty thousand words keep the import busy long enough for the cancel to arrive while it
    // runs.
    for (int i = 0; i < 20000; ++i) big += "w" + std::to_string(i) + " ";
    p.Write("big.txt", big);
    // The length is given because a plain literal would end at the NUL, and the file would then
    // hold only "ab".
    p.Write("binary.txt", std::string("ab\0cd", 5));
    testing_support::DialogScript script;
    platform::setModalHook([](QDialog*) { return int(QDialog::Accepted); });
    auto w = p.Start();
    w->workspace().wordList.Add("00001=a");

    // Escape, or the Cancel button, while the meter moves.
    for (const bool button : {false, true}) {
      script.fileAnswers.push_back(QString::fromStdString(p.Path("big.txt")));
      bool pressed = false;
      // Queued before the import starts, as trigger returns only when the import is over. The
      // timer fires when the import lets events through, and "pressed" proves that it did.
      QTimer::singleShot(0, w.get(), [&] {
        if (button) {
          for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("frmImportCancel") && top->isVisible())
              child<QPushButton>(top, "btnCancel")->click(), pressed = true;
          return;
        }
        // Falls back to the main window when the platform reports no active window, so that Escape
        // has a target.
        QWidget* cancel = QApplication::activeWindow() ? QApplication::activeWindow() : w.get();
        QTest::keyClick(cancel, Qt::Key_Escape);
        pressed = true;
      });
      child<QAction>(w, "ImportText1")->trigger();
      QVERIFY(pressed);
      // Words handled before the cancel are not kept: the list holds just the entry it had before
      // the import.
      QCOMPARE(w->workspace().wordList.ItemStrings(), std::vector<std::string>{"00001=a"});
      QCOMPARE(script.messages.size(), std::size_t(0));
    }

    script.fileAnswers.push_back(QString::fromStdString(p.Path("binary.txt")));
    child<QAction>(w, "ImportText1")->trigger();
    QCOMPARE(script.Texts(),
             QStringList{
                 QStringLiteral("Cannot import ") + QString::fromStdString(p.Path("binary.txt")) +
                 QStringLiteral(": the file holds NUL bytes, as UTF-16 and binary files do")});
    // The failure is reported as an error, unlike a cancel, which gives no message.
    QVERIFY(script.messages.back().kind == platform::MsgKind::Error);
    QCOMPARE(w->workspace().wordList.ItemStrings(), std::vector<std::string>{"00001=a"});
    platform::setModalHook({});
    // An import that fails must still end its command, or later commands would be refused.
    QVERIFY(!w->commandRunning());
  }
};

QTEST_MAIN(TestScriptTools)
#include "tst_script_tools.moc"
