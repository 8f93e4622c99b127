/*
 * Drives the whole main window through its named controls, menus and keys, and checks labels,
 * files and dialogs. A test typically writes tables, word lists and settings into its own program
 * directory, starts the window from it, acts as a user would, then reads back the workspace, the
 * settings or the word list file. Message boxes and file names are answered by a script, modal
 * windows by a hook, and failing writes come from a fault hook. Those hooks outlive a single
 * statement, so they have to be taken off again before what they refer to is gone.
 */
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>
#include "support/child.h"

#include "engine/file_io.h"
#include "pads/custom_pad.h"
#include "pads/greek_pad.h"
#include "platform/file_list_box.h"
#include "platform/help_service.h"
#include "platform/keyboard_rules.h"
#include "platform/profile_file.h"
#include "reports/results_window.h"
#include "reports/saved_reports_window.h"
#include "shell/about_box.h"
#include "shell/button_glyphs.h"
#include "shell/main_window.h"
#include "support/dialog_script.h"
#include "support/geometry.h"
#include "support/program_dir.h"
#include "tables/list_editor.h"
#include "widgets/box_meter.h"
#include "widgets/brace_widget.h"
#include "widgets/case_indicator.h"

using testing_support::child;
using testing_support::popupEntry;

using shell::MainWindow;

namespace {

using Program = testing_support::ProgramDir;

// Most tests use this table. Its letters count a=1, b=2, c=3 and so on, with y=25, so "abc" is
// worth 6 and "love" 12 + 15 + 22 + 5 = 54; the expected totals below are built from these two.
const char* const kSimple = testing_support::kDefaultTable;

// Replaces the whole entry text at once and sends no key events. Tests about keys, focus or
// mnemonics therefore use QTest::keyClick instead.
void Type(MainWindow& w, const QString& text) {
  child<QComboBox>(w, "AlphaSource")->setEditText(text);
}

// Sends a real click to the viewport, which is where an item view receives its mouse events, so
// the list's own click handling runs. A failed QVERIFY returns from this helper only: the test is
// marked as failed, but its caller carries on with the next line.
void ClickRow(platform::FileListBox* list, int row) {
  QListWidgetItem* item = list->item(row);
  QVERIFY(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The height without the menu bar and the window frame, which is what the shell's client height
// constants describe.
int ClientHeight(MainWindow& w) {
  return w.centralWidget()->height();
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. Each test makes its own program directory and window, so tests don't depend on
// their order.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  // Points QStandardPaths at test locations for the whole run, so that nothing looked up through
  // it touches the user's own files.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Runs after every test and every data row, also after one that a failed check ended early.
  // Without it, a write fault set by one test would go on breaking the saves of the tests after
  // it.
  void cleanup() { engine::SetWriteFaultHook({}); }

  void firstRunUsesDefaultsAndWritesTheSettingsAtClose() {
    Program p;
    p.Write("simple.tab", kSimple);
    testing_support::DialogScript script;
    auto w = p.Start();
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [simple.tab]"));
    QCOMPARE(platform::applicationTitle(), QStringLiteral("Numoria [simple.tab]"));
    QCOMPARE(w->styleName(), std::string("Extended"));
    QVERIFY(child<QAction>(w, "Extended1")->isChecked());
    QVERIFY(!child<QAction>(w, "Calculator1")->isChecked());
    QVERIFY(!child<QAction>(w, "AutoAdd1")->isChecked());
    QVERIFY(!child<QAction>(w, "ShowHints1")->isChecked());
    QVERIFY(child<QPushButton>(w, "btnCAddWord")->isVisible());
    QCOMPARE(ClientHeight(*w), shell::kExtendedClientHeight);
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("0"));
    QCOMPARE(child<widgets::CaseIndicator>(w, "Shape1")->brushColor(), QColor(0, 255, 0));
    QVERIFY(script.messages.empty());
    // Starting alone writes no settings file; the values checked below come from the close.
    QVERIFY(!engine::FileExists(p.settings));

    QSignalSpy closed(w.get(), &MainWindow::closed);
    QVERIFY(w->close());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(p.Setting("Tables", "Last Table"), std::string("simple.tab"));
    QCOMPARE(p.Setting("Tables", "Last WDB"), std::string("simple.wdb"));
    QCOMPARE(p.Setting("Options", "Add Word on Calc"), std::string("0"));
    QCOMPARE(p.Setting("Options", "Style"), std::string("Extended"));
    QCOMPARE(p.Setting("Options", "Show Hints"), std::string("0"));
    QVERIFY(!p.Exists("simple.wdb"));  // no word list file was made, none is saved
  }

  void storedOptionsComeBack() {
    Program p;
    p.Write("simple.tab", kSimple);
    // All three options differ from the first-run defaults, so each check below shows that the
    // value was read from the file.
    p.Settings("[Options]\r\nStyle=Calculator\r\nAdd Word on Calc=1\r\nShow Hints=1\r\n");
    auto w = p.Start();
    QVERIFY(child<QAction>(w, "Calculator1")->isChecked());
    QVERIFY(!child<QAction>(w, "Extended1")->isChecked());
    QCOMPARE(ClientHeight(*w), shell::kSmallClientHeight);
    QVERIFY(!child<QFrame>(w, "panTab")->isEnabled());
    QVERIFY(!child<QFrame>(w, "panAna")->isEnabled());
    QVERIFY(child<QAction>(w, "AutoAdd1")->isChecked());
    QVERIFY(!child<QPushButton>(w, "btnCAddWord")->isVisible());
    QVERIFY(child<QAction>(w, "ShowHints1")->isChecked());
    QCOMPARE(child<QLabel>(w, "panStat")->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The options are now changed while the window runs. Style ends at Calculator again and Auto
    // Add goes from 1 to 0, while Show Hints isn't touched; the close must write the first two as
    // they now stand and carry the third over as 1.
    child<QAction>(w, "Extended1")->trigger();
    QCOMPARE(ClientHeight(*w), shell::kExtendedClientHeight);
    QCOMPARE(w->centralWidget()->width(), shell::kClientWidth);
    QVERIFY(child<QFrame>(w, "panTab")->isEnabled() && child<QFrame>(w, "panAna")->isEnabled());
    child<QAction>(w, "Calculator1")->trigger();
    QCOMPARE(ClientHeight(*w), shell::kSmallClientHeight);
    QCOMPARE(w->styleName(), std::string("Calculator"));
    child<QAction>(w, "AutoAdd1")->trigger();
    QVERIFY(child<QPushButton>(w, "btnCAddWord")->isVisible());
    QVERIFY(w->close());
    QCOMPARE(p.Setting("Options", "Style"), std::string("Calculator"));
    QCOMPARE(p.Setting("Options", "Add Word on Calc"), std::string("0"));
    QCOMPARE(p.Setting("Options", "Show Hints"), std::string("1"));
  }

  // The one geometry check: each style's designed client area holds what it shows.
  void clientHasTheDesignedSizeAndHoldsItsControls_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("shown");  // the part of the client the style shows
    QTest::newRow("Extended") << "Extended" << shell::kExtendedClientHeight << "client";
    QTest::newRow("Calculator") << "Calculator" << shell::kSmallClientHeight << "panCalc";
  }
  void clientHasTheDesignedSizeAndHoldsItsControls() {
    QFETCH(QString, style);
    QFETCH(int, height);
    QFETCH(QString, shown);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Settings("[Options]\r\nStyle=" + style.toStdString() + "\r\n");
    auto w = p.Start();
    QWidget* client = w->centralWidget();
    QCOMPARE(client->size(), QSize(shell::kClientWidth, height));
    // The Extended style shows the whole client. The Calculator style has a smaller height that
    // leaves only panCalc in view, so only that panel's controls are checked there.
    QWidget* part =
        shown == QStringLiteral("client") ? client : child<QWidget>(w, qPrintable(shown));
    // The part itself has to lie inside the client first. ControlsOutside then looks within the
    // part, and would not notice a panel that is cut off as a whole.
    QVERIFY(client->rect().contains(QRect(part->mapTo(client, QPoint(0, 0)), part->size())));
    const QStringList outside = testing_support::ControlsOutside(part);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u',')));
  }

  void resizingChangesOnlyTheWidthAndTheRowFollows() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    QWidget* client = w->centralWidget();
    // What stands at the right keeps its distance from the right edge.
    const char* const rightAnchored[] = {"panCalc",     "panStat", "panAna",
                                         "AlphaSource", "Shape1",  "meterprogress"};
    // Measures the distance from each control's right edge to the client's right edge. mapTo
    // converts through any panels in between, so a nested control is measured against the client
    // like a direct child.
    auto rightMargins = [&] {
      QList<int> margins;
      for (const char* name : rightAnchored) {
        const QWidget* control = child<QWidget>(w, name);
        margins << client->width() - control->mapTo(client, QPoint(control->width(), 0)).x();
      }
      return margins;
    };
    // Taken before the resize, as the reference: the rule is that the margins don't change, not
    // that they have particular values.
    const QList<int> designed = rightMargins();
    const int height = w->height();
    // Asks for a new width and a new height together. The height is fixed by the style, so only
    // the width may follow.
    w->resize(600, height + 120);
    QCOMPARE(w->height(), height);
    QVERIFY(client->width() > shell::kClientWidth);
    QCOMPARE(rightMargins(), designed);
    const QStringList outside = testing_support::ControlsOutside(client);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u',')));

    // A style we do not know leaves the height to the user.
    Program q;
    // With the unknown style "Tall" neither style entry is checked and the height isn't fixed, so
    // the same kind of request, 50 pixels more, is now granted in full.
    q.Write("simple.tab", kSimple);
    q.Settings("[Options]\r\nStyle=Tall\r\n");
    auto free = q.Start();
    QVERIFY(!child<QAction>(free, "Extended1")->isChecked() &&
            !child<QAction>(free, "Calculator1")->isChecked());
    const int before = free->height();
    free->resize(free->width(), before + 50);
    QCOMPARE(free->height(), before + 50);
  }

  void calcAddAndClearThroughTheControls_data() {
    QTest::addColumn<bool>("autoAdd");
    QTest::newRow("auto_add_off") << false;
    QTest::newRow("auto_add_on") << true;
  }
  void calcAddAndClearThroughTheControls() {
    QFETCH(bool, autoAdd);
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    if (autoAdd) child<QAction>(w, "AutoAdd1")->trigger();
    QCOMPARE(child<QPushButton>(w, "btnCAddWord")->isVisible(), !autoAdd);

    // The value is 54, which is what "love" gives alone, so the text from the colon on adds
    // nothing. It still stays part of the entry in the history and in the word list.
    Type(*w, QStringLiteral("love : the law"));
    QTest::keyClick(child<QComboBox>(w, "AlphaSource"), Qt::Key_Return);  // the default button
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), QStringLiteral("54"));
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("54"));
    // After a Calc the entry is left selected, so that the next text typed replaces it.
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->lineEdit()->selectedText(),
             QStringLiteral("love : the law"));
    Type(*w, QStringLiteral("abc"));
    QTest::mouseClick(child<QPushButton>(w, "btnCCalculate"), Qt::LeftButton);
    // The total runs on across evaluations: 54 + 6 = 60. The history keeps the oldest entry first.
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("60"));
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->count(), 2);
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->itemText(0), QStringLiteral("love : the law"));
    // With Auto Add the Calc has already made the word list file; without it, Calc stores no word
    // and no file appears until the Add button is used.
    QCOMPARE(p.Exists("simple.wdb"), autoAdd);

    if (!autoAdd) {
      QTest::mouseClick(child<QPushButton>(w, "btnCAddWord"),
                        Qt::LeftButton);  // evaluates "abc" again
      // Add evaluates the entry as Calc does before storing it, so the total grows again, 60 + 6 =
      // 66, and the history takes "abc" a second time.
      QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("66"));
      QCOMPARE(child<QComboBox>(w, "AlphaSource")->count(), 3);
      QVERIFY(p.Exists("simple.wdb"));
    }
    // In memory the words stand in the order they were added, each with its value padded to five
    // digits. Sorting shows only in the file, which the last check of this test reads.
    const std::vector<std::string> stored =
        autoAdd ? std::vector<std::string>{"00054=love : the law", "00006=abc"}
                : std::vector<std::string>{"00006=abc"};
    QCOMPARE(w->workspace().wordList.ItemStrings(), stored);

    QTest::mouseClick(child<QPushButton>(w, "btbCClear"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->currentText(), QString());
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->count(), 0);
    // Clear resets the value, the total, the entry and its history, but stored words stay.
    QCOMPARE(w->workspace().wordList.ItemStrings(), stored);

    QVERIFY(w->close());  // the word list reaches its file, sorted
    const std::string expected =
        autoAdd ? "00006=abc\r\n00054=love : the law\r\n" : "00006=abc\r\n";
    QCOMPARE(p.Read("simple.wdb"), expected);
  }

  void onlyAChoiceFromTheHistoryRunsCalc() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    // Fills the history with two entries and brings the total to 6 + 54 = 60. From here the total
    // shows whether a Calc ran: one more "abc" makes 66, and a second run would make 72.
    for (const char* entry : {"abc", "love"}) {
      Type(*w, QString::fromUtf8(entry));
      child<QPushButton>(w, "btnCCalculate")->click();
    }
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("60"));
    // Typing an earlier entry and leaving the box is no choice from the list.
    Type(*w, QStringLiteral("abc"));
    emit child<QComboBox>(w, "AlphaSource")->lineEdit()->editingFinished();
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("60"));
    // Choosing it from the list is, and runs Calc once.
    child<QComboBox>(w, "AlphaSource")->setCurrentIndex(0);
    // setCurrentIndex doesn't emit activated, since Qt keeps that signal for a choice by the user.
    // The test emits it itself to stand for the click in the list.
    emit child<QComboBox>(w, "AlphaSource")->activated(0);
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->currentText(), QStringLiteral("abc"));
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("66"));
    // The chosen entry goes through Calc like a typed one and is appended again, although the
    // history already holds it.
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->count(), 3);
  }

  void invalidValueShowsTheErrorAndChangesNothing() {
    Program p;
    std::string table = kSimple;
    // Gives one letter a value that is not a number. The table still loads; the fault shows only
    // when a text with "y" in it is evaluated. The message quotes the value without its blank, as
    // 3(third).
    table.replace(table.find("y=25"), 4, "y=3 (third)");
    p.Write("simple.tab", table);
    p.Settings("[Options]\r\nLive Value=0\r\n");  // the value label changes on Calc only
    testing_support::DialogScript script;
    auto w = p.Start();
    // "abc" has no "y" and evaluates to 6. That gives the labels and the history something to keep
    // when "xyz" fails.
    Type(*w, QStringLiteral("abc"));
    child<QPushButton>(w, "btnCCalculate")->click();
    Type(*w, QStringLiteral("xyz"));
    child<QPushButton>(w, "btnCAddWord")->click();
    QCOMPARE(script.Texts(),
             QStringList{QStringLiteral("''3(third)'' is not a valid integer value")});
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), QStringLiteral("6"));
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("6"));
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->count(), 1);
    // The failed evaluation ends Add before it stores anything, so no word is kept and no word
    // list file is made.
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(0));
    QVERIFY(!p.Exists("simple.wdb"));
    // A command that fails still has to leave the busy state. Otherwise the wait cursor would stay
    // and the panels would remain disabled.
    QVERIFY(!w->isBusy());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(child<QFrame>(w, "panTab")->isEnabled());
  }

  void switchingTablesSavesOneWordListAndLoadsTheOther() {
    Program p;
    p.Write("first.tab", "a=1\r\nb=2\r\n");
    // Written out of order on purpose: the save further down must bring the lines into sorted
    // order.
    p.Write("first.wdb", "00002=b\r\n00001=a\r\n");
    p.Write("second.tab", "a=10\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("first.tab") + "\r\n");
    auto w = p.Start();
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [first.tab]"));
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(2));
    Type(*w, QStringLiteral("ab"));
    child<QPushButton>(w, "btnCAddWord")->click();

    ClickRow(child<platform::FileListBox>(w, "flbTSelectActiveTable"), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [second.tab]"));
    QCOMPARE(w->workspace().activeTableFile, p.Path("second.tab"));
    QCOMPARE(p.Read("first.wdb"), std::string("00001=a\r\n00002=b\r\n00003=ab\r\n"));
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(0));  // second has no word list
    QVERIFY(!p.Exists("second.wdb"));
    QVERIFY(!w->isBusy());

    // The active entry again: nothing is saved.
    Type(*w, QStringLiteral("a"));
    child<QPushButton>(w, "btnCCalculate")->click();
    // Another program makes the list's file meanwhile: asked, No keeps ours.
    p.Write("second.wdb", "");
    // Puts an unsaved word into the list directly. Now both sides hold something the other lacks:
    // the file was made by someone else, and the list has a word the file does not.
    w->workspace().wordList.Add("00010=a");
    ClickRow(child<platform::FileListBox>(w, "flbTSelectActiveTable"), 1);
    // The file is still empty, so clicking the active row saved nothing and asked nothing, even
    // with an unsaved word waiting.
    QCOMPARE(p.Read("second.wdb"), std::string());

    testing_support::DialogScript script;
    // No means that the file's content isn't merged in, not that the save is dropped: the file
    // ends up with just the word from memory. The switch then goes on and loads first.wdb with its
    // three words.
    script.choiceAnswers = {platform::Choice::No};
    ClickRow(child<platform::FileListBox>(w, "flbTSelectActiveTable"), 0);
    QCOMPARE(script.Texts(),
             QStringList{QStringLiteral(
                 "second.wdb was changed by another program. Keep both sets of words?")});
    QCOMPARE(p.Read("second.wdb"), std::string("00010=a\r\n"));
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(3));
    QVERIFY(w->close());
    // Bare names: the program directory's own files.
    QCOMPARE(p.Setting("Tables", "Last Table"), std::string("first.tab"));
    QCOMPARE(p.Setting("Tables", "Last WDB"), std::string("first.wdb"));
  }

  void aFailedSaveKeepsTheActiveTable() {
    Program p;
    p.Write("first.tab", "a=1\r\n");
    p.Write("first.wdb", "00001=a\r\n");
    p.Write("second.tab", "a=10\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("first.tab") + "\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    const std::string wdb = p.Path("first.wdb");
    // The hook returns true to make a write fail. It matches the word list's path only, so other
    // files can still be written. The path is captured by value, because the hook may be called
    // after this scope.
    engine::SetWriteFaultHook(
        [wdb](const std::string& path, engine::WriteStep) { return path == wdb; });
    // The unsaved word gives the switch something to save, and so something to fail on.
    w->workspace().wordList.Add("00002=b");
    ClickRow(child<platform::FileListBox>(w, "flbTSelectActiveTable"), 1);
    QCOMPARE(script.Texts(),
             QStringList{QStringLiteral("Cannot create file ") + QString::fromStdString(wdb) +
                         QStringLiteral("\nInput/output error")});
    // The save comes before the load, so its failure stops the switch with the old table intact.
    // The click had already moved the selection to row 1; it must go back to row 0 to match the
    // table in use.
    QCOMPARE(w->workspace().activeTableFile, p.Path("first.tab"));
    QCOMPARE(child<platform::FileListBox>(w, "flbTSelectActiveTable")->itemIndex(), 0);
    QVERIFY(!w->isBusy());
  }

  // Table names beyond ASCII in a program directory beyond ASCII: the caption, every box's
  // title, the list and the messages show them as named, never as their bytes in Latin-1.
  void nonAsciiTableNamesShowAsNamed_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("latin") << QString::fromUtf8("café.tab");
    QTest::newRow("greek") << QString::fromUtf8("ψυχή.tab");
  }
  void nonAsciiTableNamesShowAsNamed() {
    QFETCH(QString, name);
    Program p("Numoria caf\xC3\xA9 \xCF\x88");
    // The file is named by the bytes the file system uses, while the window must show the text.
    // Removing the last 4 bytes, ".tab", is right whatever the name's letters take, since the
    // ending is plain ASCII.
    const std::string table = QFile::encodeName(name).toStdString();
    const std::string words = table.substr(0, table.size() - 4) + ".wdb";
    p.Write(table, "a=1\r\n");
    p.Write(words, "00001=a\r\n");
    p.Write("zz.tab", "a=2\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path(table) + "\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [") + name + QStringLiteral("]"));
    QCOMPARE(platform::applicationTitle(),
             QStringLiteral("Numoria [") + name + QStringLiteral("]"));
    auto* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    // The row is looked up by path, as the place of a name beyond ASCII in the list isn't
    // something to rely on.
    const int row = list->rowOf(p.Path(table));
    QVERIFY(row >= 0);
    QCOMPARE(list->item(row)->text(), name);

    const std::string wdb = p.Path(words);
    engine::SetWriteFaultHook(
        [wdb](const std::string& path, engine::WriteStep) { return path == wdb; });
    // Provokes the save error, so that a message box naming the file appears and both its text and
    // its caption can be checked.
    w->workspace().wordList.Add("00002=b");
    ClickRow(list, list->rowOf(p.Path("zz.tab")));
    QCOMPARE(script.Texts(),
             QStringList{QStringLiteral("Cannot create file ") + QFile::decodeName(wdb.c_str()) +
                         QStringLiteral("\nInput/output error")});
    QCOMPARE(script.messages.at(0).caption,
             QStringLiteral("Numoria [") + name + QStringLiteral("]"));
    engine::SetWriteFaultHook({});
  }

  // A folder named in Greek: its path is short in characters but over 255 bytes, and the
  // table chosen is the one the next start opens.
  void longUtf8PathSurvivesARestart() {
    std::string folder;
    for (int i = 0; i < 110; ++i) folder += "\xCE\xB1";  // 220 bytes, 110 letters
    Program p(folder.c_str());
    const std::string table = "\xCF\x88\xCF\x85\xCF\x87\xCE\xAE.tab";  // ψυχή.tab
    p.Write("alpha.tab", kSimple);
    p.Write(table, kSimple);
    // Checks the test's own setup. The folder's name gives 220 bytes and the table's name 12; the
    // directory above has to supply the rest to pass 255, or the test would prove nothing.
    QVERIFY(p.Path(table).size() > 255);
    {
      // The inner scope destroys the first window before the second start, so what the second one
      // opens can come only from the settings file.
      auto w = p.Start();
      auto* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
      ClickRow(list, list->rowOf(p.Path(table)));
      QCOMPARE(w->workspace().activeTableFile, p.Path(table));
      QVERIFY(w->close());
    }
    QCOMPARE(p.Setting("Tables", "Last Table"), table);  // bare: nothing to cut at 255 bytes
    auto w = p.Start();
    QCOMPARE(w->workspace().activeTableFile, p.Path(table));
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Numoria [ψυχή.tab]"));
  }

  // A UTF-8 table with one byte that is not UTF-8 is still read as 8-bit, as files rely on;
  // every load of it says so with the line, an evaluation does not, another table does not.
  void aUtf8TableWithAStrayByteSaysSoAtEachLoad() {
    Program p;
    p.Write("hebrew-mine.tab", "# Hebrew\r\n\xD7\x90=1\r\n\xD7\x91=2\r\n# caf\xE9\r\na=7\r\n");
    p.Write("simple.tab", kSimple);
    p.Settings("[Tables]\r\nLast Table=" + p.Path("hebrew-mine.tab") + "\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    const QString said = QStringLiteral(
        "hebrew-mine.tab is read as an 8-bit table: line 4 is not UTF-8, so its letters beyond "
        "ASCII are read as Latin-1.");
    QCOMPARE(script.Texts(), QStringList{said});
    QCOMPARE(script.messages.at(0).kind, platform::MsgKind::Warning);
    QVERIFY(!w->workspace().table.Utf8());
    // The Hebrew keys stripped to nothing, as an 8-bit table strips them: only "a" is left.
    QCOMPARE(w->workspace().table.TableKeys(), std::vector<std::string>{"a"});
    Type(*w, QStringLiteral("aa"));
    child<QPushButton>(w, "btnCCalculate")->click();
    // 7 + 7 = 14: the remaining key works as usual, and evaluating adds no second warning.
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("14"));

    auto* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    ClickRow(list, list->rowOf(p.Path("simple.tab")));
    QCOMPARE(w->workspace().activeTableFile, p.Path("simple.tab"));
    ClickRow(list, list->rowOf(p.Path("hebrew-mine.tab")));
    QCOMPARE(w->workspace().activeTableFile, p.Path("hebrew-mine.tab"));
    // One warning for the load at the start and one for the load on coming back. Loading
    // simple.tab in between added none.
    QCOMPARE(script.Texts(), (QStringList{said, said}));
  }

  void missingLastTableFallsBackToTheFirst() {
    Program p;
    // Its only key is a capital letter, which makes the table case-sensitive. The indicator is red
    // for it, where the first-run test sees green for the default table.
    p.Write("beta.tab", "A=1\r\n");
    p.Write("gamma.tab", "a=1\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("deleted.tab") + "\r\n");
    auto w = p.Start();
    QCOMPARE(w->workspace().activeTableFile, p.Path("beta.tab"));
    QCOMPARE(child<platform::FileListBox>(w, "flbTSelectActiveTable")->itemIndex(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [beta.tab]"));
    QCOMPARE(child<widgets::CaseIndicator>(w, "Shape1")->brushColor(),
             QColor(255, 0, 0));  // a capital key: case-sensitive
    QVERIFY(w->close());
    // The close stores the table actually in use, so the name of the deleted one is replaced.
    QCOMPARE(p.Setting("Tables", "Last Table"), std::string("beta.tab"));
  }

  void noTablesWarnsAndKeepsTheTitle() {
    Program p;
    p.Settings("[Tables]\r\nLast Table=gone.tab\r\nLast WDB=gone.wdb\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    QCOMPARE(script.Texts(), QStringList{QStringLiteral("You have no tables! Select Tables/New")});
    QCOMPARE(script.messages.front().kind, platform::MsgKind::Warning);
    QCOMPARE(script.Beeps(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria"));
    Type(*w, QStringLiteral("abc"));
    child<QPushButton>(w, "btnCCalculate")->click();
    // Calc without a table gives no value and raises no further message.
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), QStringLiteral("0"));
    // The stored table and its word list both stay as they were.
    QVERIFY(w->close());
    // With no table loaded there is nothing better to store, so the close leaves both names alone.
    // They can be found again if the files come back.
    QCOMPARE(p.Setting("Tables", "Last Table"), std::string("gone.tab"));
    QCOMPARE(p.Setting("Tables", "Last WDB"), std::string("gone.wdb"));
  }

  void unwritableSettingsStillSaveTheWordsAndClose() {
    Program p;
    p.Write("simple.tab", kSimple);
    // The word list file exists from the start, empty, so the words written at the close can be
    // told apart from it.
    p.Write("simple.wdb", "");
    testing_support::DialogScript script;
    auto w = p.Start();
    child<QAction>(w, "AutoAdd1")->trigger();
    Type(*w, QStringLiteral("abc"));
    child<QPushButton>(w, "btnCCalculate")->click();
    const std::string settings = p.settings;
    // Only the settings file fails. Its error is reported once with one beep, and must neither
    // block the close nor keep the word list from being saved.
    engine::SetWriteFaultHook(
        [settings](const std::string& path, engine::WriteStep) { return path == settings; });
    QSignalSpy closed(w.get(), &MainWindow::closed);
    QVERIFY(w->close());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(script.Texts(),
             QStringList{QStringLiteral("Unable to write to ") + QString::fromStdString(settings)});
    QCOMPARE(script.Beeps(), 1);
    QCOMPARE(p.Read("simple.wdb"), std::string("00006=abc\r\n"));
  }

  // The close asks whether to go without the words; No keeps the window and the words.
  void aFailedWordListSaveAsksBeforeTheWindowCloses_data() {
    QTest::addColumn<bool>("closeAnyway");
    QTest::newRow("no_keeps_the_window") << false;
    QTest::newRow("yes_closes") << true;
  }
  void aFailedWordListSaveAsksBeforeTheWindowCloses() {
    QFETCH(bool, closeAnyway);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "");
    testing_support::DialogScript script;
    // The answer to the question whether to close anyway. close() returns whether the window
    // accepted, so it has to match this answer in both rows.
    script.confirmAnswers = {closeAnyway};
    auto w = p.Start();
    Type(*w, QStringLiteral("abc"));
    child<QPushButton>(w, "btnCAddWord")->click();
    const std::string wdb = p.Path("simple.wdb");
    engine::SetWriteFaultHook(
        [wdb](const std::string& path, engine::WriteStep) { return path == wdb; });
    QCOMPARE(w->close(), closeAnyway);
    QCOMPARE(w->isVisible(), !closeAnyway);
    QCOMPARE(script.Texts(),
             (QStringList{QStringLiteral("Cannot create file ") + QString::fromStdString(wdb) +
                              QStringLiteral("\nInput/output error"),
                          QStringLiteral("The words added since the last save cannot be saved. "
                                         "Close anyway and lose them?")}));
    engine::SetWriteFaultHook({});
    // A failed save leaves the old file as it was, here empty, whichever answer was given.
    QCOMPARE(p.Read("simple.wdb"), std::string());
    // In the other row the window is still open with its word, so a second close can show that
    // nothing was lost by refusing the first.
    if (closeAnyway) return;
    QVERIFY(w->close());  // the cause mended: the words reach the file
    QCOMPARE(p.Read("simple.wdb"), std::string("00006=abc\r\n"));
  }

  void aSecondCommandIsRefusedWhileALongOneLetsEventsRun() {
    Program p;
    p.Write("a.tab", kSimple);
    // 3000 keys make loading b.tab long enough to report progress, and it is while reporting that
    // the window lets events run.
    std::string big;
    for (int i = 0; i < 3000; ++i) big += "k" + std::to_string(i) + "=1\r\n";
    p.Write("b.tab", big);
    p.Settings("[Tables]\r\nLast Table=" + p.Path("a.tab") +
               "\r\n[Options]\r\nLive Value=0\r\n");  // the value label changes on Calc only
    testing_support::DialogScript script;
    auto w = p.Start();
    QSignalSpy closed(w.get(), &MainWindow::closed);
    Type(*w, QStringLiteral("abc"));
    bool ranInside = false;
    // Queued before the click, so it fires at the first chance events get, which must be inside
    // the table switch. It then tries two commands and a close as an impatient user might. The
    // flag proves that the timer really ran during the command; without it the checks below could
    // pass for the wrong reason.
    QTimer::singleShot(0, w.get(), [&] {
      ranInside = w->commandRunning();
      child<QPushButton>(w, "btnCCalculate")->click();
      child<QAction>(w, "Recalc1")->trigger();
      w->close();
    });
    ClickRow(child<platform::FileListBox>(w, "flbTSelectActiveTable"), 1);
    QVERIFY(ranInside);
    QCOMPARE(script.Beeps(), 2);  // Calc and Recalc refused
    // The value label would show 6 if the refused Calc had run. Live Value is off in the settings,
    // so typing alone doesn't change it either.
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), QStringLiteral("0"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [b.tab]"));
    QCOMPARE(closed.count(), 0);  // not closed inside the command
    // The close isn't refused like the commands but put off: it happens from the event loop once
    // the switch is done.
    QTRY_COMPARE(closed.count(), 1);
  }

  void meterTakesTruncatedPercentsWithinRange_data() {
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("lit");
    // The meter has 22 boxes and rounds down: 99 * 22 / 100 = 21.78 lights 21, and 40 * 22 / 100 =
    // 8.8 lights 8. The percent is truncated before its range is checked, so 100.7 counts as 100
    // and -0.5 as 0, while 101 and -1 are out of range and ignored.
    QTest::newRow("99.9_lights_21") << 99.9 << 99 << 21;
    QTest::newRow("100_lights_all") << 100.0 << 100 << 22;
    QTest::newRow("half") << 50.0 << 50 << 11;
    QTest::newRow("just_over_100_truncates_to_100") << 100.7 << 100 << 22;
    QTest::newRow("above_range_kept") << 101.0 << 40 << 8;
    QTest::newRow("below_range_kept") << -1.0 << 40 << 8;
    QTest::newRow("just_below_0_truncates_to_0") << -0.5 << 0 << 0;
  }
  void meterTakesTruncatedPercentsWithinRange() {
    QFETCH(double, percent);
    QFETCH(int, progress);
    QFETCH(int, lit);
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    // A known value to fall back on: the out-of-range rows must still show 40 afterwards.
    w->reportProgress(40);
    w->reportProgress(percent);
    QCOMPARE(child<widgets::BoxMeter>(w, "meterprogress")->progress(), progress);
    QCOMPARE(child<widgets::BoxMeter>(w, "meterprogress")->model().litBoxes(), lit);
    // Leaving the busy state empties the meter, whatever it showed.
    w->leaveBusy();
    QCOMPARE(child<widgets::BoxMeter>(w, "meterprogress")->progress(), 0);
  }

  // The table load at start-up reports every word-list line; input waiting then (a click on
  // the splash, a key) must wait for the window instead of running inside the constructor.
  void startUpLoadRunsNoEventsBeforeTheWindowShows() {
    Program p;
    p.Write("simple.tab", kSimple);
    std::string words;
    for (int i = 0; i < 2000; ++i) words += "00001=a" + std::to_string(i) + "\r\n";
    p.Write("simple.wdb", words);
    bool ran = false;
    // Posted before the window exists, so it is due during the whole load. Any processing of
    // events inside the constructor would fire it and set the flag.
    QTimer::singleShot(0, [&] { ran = true; });
    // Built directly instead of through Start(), so that the test can look at the loaded window
    // before it is shown.
    MainWindow w(p.dir, p.settings);
    QCOMPARE(w.workspace().wordList.Count(), std::size_t(2000));
    QVERIFY(!ran);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.reportProgress(10);  // shown: a long command lets events run
    QVERIFY(ran);
  }

  void busyStateIsNotNested() {
    Program p;
    p.Write("simple.tab", kSimple);
    p.Settings("[Options]\r\nStyle=Calculator\r\n");
    auto w = p.Start();
    Type(*w, QStringLiteral("some text"));
    // Entered twice and left once below. The single leave must restore the cursor and the panels,
    // so the busy state is a flag and not a count.
    w->enterBusy();
    w->enterBusy();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(!child<QFrame>(w, "panTab")->isEnabled() && !child<QFrame>(w, "panAna")->isEnabled());
    QVERIFY(child<QFrame>(w, "panCalc")->isEnabled());
    w->leaveBusy();
    QVERIFY(!QGuiApplication::overrideCursor());
    // Leaving the busy state goes back to what the style allows and doesn't simply enable all
    // panels.
    QVERIFY(!child<QFrame>(w, "panTab")->isEnabled());  // the Small style keeps them off
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->lineEdit()->selectedText(),
             QStringLiteral("some text"));
  }

  void hintsGoToTheStatusLine() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    // Qt sends this event when the pointer enters a widget with a status tip, and an empty one
    // when it leaves. Sending both by hand avoids depending on the real pointer. The event goes to
    // the button and travels up its parents to the window.
    QStatusTipEvent enter(child<QPushButton>(w, "btnCCalculate")->statusTip());
    QApplication::sendEvent(child<QPushButton>(w, "btnCCalculate"), &enter);
    QCOMPARE(child<QLabel>(w, "panStat")->text(), QStringLiteral("Perform the evaluation"));
    // Off: the text is there, in the panel's own colour.
    const QPalette off = child<QLabel>(w, "panStat")->palette();
    // Switching hints off doesn't stop the text from being set; it only paints it in the
    // background colour. That is why the hint appears at once when the option is turned on,
    // without a new event.
    QCOMPARE(off.color(QPalette::WindowText), off.color(QPalette::Window));
    child<QAction>(w, "ShowHints1")->trigger();
    QVERIFY(child<QAction>(w, "ShowHints1")->isChecked());
    QCOMPARE(child<QLabel>(w, "panStat")->palette().color(QPalette::WindowText), QColor(Qt::black));
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(child<QPushButton>(w, "btnCCalculate"), &leave);
    QCOMPARE(child<QLabel>(w, "panStat")->text(), QString());
    QVERIFY(child<QPushButton>(w, "btnCCalculate")->toolTip().isEmpty());
  }

  void editCommandsActOnTheEntryBox() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    QClipboard* clip = QGuiApplication::clipboard();
    QLineEdit* edit = child<QComboBox>(w, "AlphaSource")->lineEdit();
    clip->clear();
    Type(*w, QStringLiteral("love law"));
    edit->setSelection(0, 4);
    // The entries are enabled or disabled when the menu is about to open. Emitting the signal runs
    // that step without a popup that would take over mouse and keyboard.
    emit child<QMenu>(w, "PopupMenu1")->aboutToShow();
    QVERIFY(popupEntry(w, "PopupMenu1", 0)->isEnabled() &&
            popupEntry(w, "PopupMenu1", 1)->isEnabled());
    // The third entry depends on the clipboard, which is empty here, while the first two depend on
    // the selection.
    QVERIFY(!popupEntry(w, "PopupMenu1", 2)->isEnabled());
    child<QAction>(w, "Paste1")->trigger();  // an empty clipboard must not delete the selection
    QCOMPARE(edit->text(), QStringLiteral("love law"));
    child<QAction>(w, "Cut1")->trigger();
    QCOMPARE(edit->text(), QStringLiteral(" law"));
    QCOMPARE(clip->text(), QStringLiteral("love"));
    emit child<QMenu>(w, "PopupMenu1")->aboutToShow();
    QVERIFY(!popupEntry(w, "PopupMenu1", 0)->isEnabled() &&
            !popupEntry(w, "PopupMenu1", 1)->isEnabled());
    QVERIFY(popupEntry(w, "PopupMenu1", 2)->isEnabled());
    // Position 4 is the end of " law", so the pasted word is appended there.
    edit->setCursorPosition(4);
    child<QAction>(w, "Paste1")->trigger();
    QCOMPARE(edit->text(), QStringLiteral(" lawlove"));
    child<QAction>(w, "SelectAll1")->trigger();
    QCOMPARE(edit->selectedText(), QStringLiteral(" lawlove"));
  }

  void menusOpenPadsAndWindows() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    QTest::keyClick(w.get(), Qt::Key_F6);
    QTest::keyClick(w.get(), Qt::Key_F6);
    // The Greek pad is made once and reused by the second key press, while each F8 opens another
    // custom pad. Both are children of the window, which is how they are counted here.
    QCOMPARE(w->findChildren<pads::GreekPad*>().size(), 1);
    QTest::keyClick(w.get(), Qt::Key_F8);
    QTest::keyClick(w.get(), Qt::Key_F8);
    QCOMPARE(w->findChildren<pads::CustomPad*>().size(), 2);
    child<QAction>(w, "SavedReports1")->trigger();
    QVERIFY(child<reports::SavedReportsWindow>(w, "frmRpt")->isVisible());
  }

  // The saved reports and the list editor are made when first wanted, not at start-up; the
  // saved reports then list a report saved before they were made and each one saved since.
  void savedReportsMadeWhenFirstWantedListEveryReport() {
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00012=lo\r\n");
    auto w = p.Start();
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("frmRpt")));
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("frmEdit")));
    testing_support::DialogScript script;
    // A report needs at least one chosen table; this choice serves both reports below.
    child<platform::FileListBox>(w, "flbRSelectedTables")->item(0)->setSelected(true);
    // Makes one report and saves it under the given name. The grid is deleted at the end so that
    // the next call finds exactly one again. The file name is scripted before Save2 is triggered,
    // since the question comes up inside the trigger.
    const auto saveReport = [&](const char* name) {
      child<QPushButton>(w, "btnRAll")->click();
      const auto grids = w->findChildren<reports::ResultsWindow*>();
      QCOMPARE(grids.size(), 1);
      script.fileAnswers = {QString::fromStdString(p.Path(name))};
      child<QAction>(grids.front(), "Save2")->trigger();
      delete grids.front();
    };
    const auto listed = [&] {
      auto* list = child<platform::FileListBox>(child<reports::SavedReportsWindow>(w, "frmRpt"),
                                                "flbRAvailableReports");
      QStringList names;
      for (int i = 0; i < list->count(); ++i) names << QString::fromStdString(list->itemName(i));
      return names;
    };
    // Saved while the saved reports window doesn't exist yet, so that window has to find the file
    // when it is made.
    saveReport("first.rpt");
    child<QAction>(w, "SavedReports1")->trigger();
    QCOMPARE(listed(), QStringList{QStringLiteral("first.rpt")});
    // Now the window exists, and the new report must reach its list without the window being
    // opened again.
    saveReport("second.rpt");
    QCOMPARE(listed(), (QStringList{QStringLiteral("first.rpt"), QStringLiteral("second.rpt")}));
    QVERIFY(script.Texts().isEmpty());
  }

  void doubleClickEditsTheClickedTable() {
    Program p;
    p.Write("a.tab", kSimple);
    p.Write("b.tab", "b=2\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("a.tab") + "\r\n");
    auto w = p.Start();
    QStringList shown;
    // The hook gets each dialog in place of its modal run, which would block the test, and its
    // return value stands for the dialog's result. It records which dialog came up and for which
    // table.
    platform::setModalHook([&](QDialog* dialog) {
      shown << dialog->objectName() + QStringLiteral(" ") + dialog->windowTitle();
      return 0;
    });
    QListWidgetItem* item = child<platform::FileListBox>(w, "flbTSelectActiveTable")->item(1);
    const QPoint at =
        child<platform::FileListBox>(w, "flbTSelectActiveTable")->visualItemRect(item).center();
    // A real double click begins with a single one, and that first click is what switches to
    // b.tab. The second must then open the editor on the new table and not on a.tab.
    QTest::mouseClick(child<platform::FileListBox>(w, "flbTSelectActiveTable")->viewport(),
                      Qt::LeftButton, {}, at);
    QTest::mouseDClick(child<platform::FileListBox>(w, "flbTSelectActiveTable")->viewport(),
                       Qt::LeftButton, {}, at);
    // Removed before the function ends, because the hook refers to the local list of titles.
    platform::setModalHook({});
    QCOMPARE(w->workspace().activeTableFile, p.Path("b.tab"));
    QCOMPARE(shown, QStringList{QStringLiteral("frmEdit b.tab")});
  }

  // The caption names the table in small letters, whatever the file's own case.
  void captionNamesTheTableInSmallLetters() {
    Program p;
    p.Write("SIMPLE.TAB", kSimple);
    auto w = p.Start();
    QCOMPARE(w->workspace().activeTableFile, p.Path("SIMPLE.TAB"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Numoria [simple.tab]"));
    QCOMPARE(platform::applicationTitle(), QStringLiteral("Numoria [simple.tab]"));
  }

  void rightClickOpensTheTableMenuWithoutSwitching() {
    Program p;
    p.Write("a.tab", kSimple);
    p.Write("b.tab", "b=2\r\n");
    p.Settings("[Tables]\r\nLast Table=" + p.Path("a.tab") + "\r\n");
    auto w = p.Start();
    // a.tab stands in row 0 and is active; the right click goes to row 1, so a switch or a moved
    // selection would be noticed.
    QListWidget* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(1)).center());
    // The menu may open only when events run, hence the waiting check.
    QTRY_VERIFY(child<QMenu>(w, "PopupMenu2")->isVisible());
    child<QMenu>(w, "PopupMenu2")->hide();
    QCOMPARE(w->workspace().activeTableFile, p.Path("a.tab"));
    QVERIFY(!list->item(1)->isSelected());
  }

  // A notice of what became of an entry tells of that entry only: the next Calc, or Clear,
  // takes it away; the entry after that is told of again.
  void anEntrysNoticeLastsUntilTheNextCalcOrClear() {
    Program p;
    p.Write("greek.tab", "alpha=1\r\nbeta=2\r\n");
    auto w = p.Start();
    auto* status = child<QLabel>(w, "panStat");
    // 60 letters under a table whose keys are whole words, of which 42 fit. The notice must report
    // the count that was kept.
    const QString verse(60, QChar(0x03B1));
    const QString cut =
        QStringLiteral("Only the first 42 characters of the entry fit under this table");
    // Each step types a text, presses a button and names the status text expected after it. The
    // long verse comes twice, with a clean entry between, so that a notice shown once and then
    // suppressed would fail. The two-character step loses just one of its characters.
    const struct {
      QString typed;
      const char* press;
      QString said;
    } steps[] = {
        {verse, "btnCCalculate", cut},
        {QStringLiteral("beta"), "btnCCalculate", QString()},
        {verse, "btnCCalculate", cut},
        {QString(), "btbCClear", QString()},
        {QString(1, QChar(0x05D0)) + QChar(0x4E00), "btnCCalculate",
         QStringLiteral("1 character could not be stored under this table")},
        {QStringLiteral("beta"), "btnCCalculate", QString()},
    };
    for (const auto& step : steps) {
      // A step without text leaves the entry alone, so Clear is pressed while the cut verse and
      // its notice are still there.
      if (!step.typed.isEmpty()) Type(*w, step.typed);
      child<QPushButton>(w, step.press)->click();
      QCOMPARE(status->text(), step.said);
    }
  }

  // The menu key, and Shift+F10 as it, opens the control's own menu, as a right click does;
  // the entry box's is not Qt's stock menu of its line edit.
  void theMenuKeyOpensTheControlsMenu_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("shiftF10");
    // Three controls with two keys each make six rows.
    for (const bool shiftF10 : {false, true}) {
      const char* key = shiftF10 ? "shift_f10" : "menu_key";
      QTest::addRow("entry_box_%s", key) << "AlphaSource"
                                         << "PopupMenu1" << shiftF10;
      QTest::addRow("active_table_%s", key) << "flbTSelectActiveTable"
                                            << "PopupMenu2" << shiftF10;
      QTest::addRow("report_tables_%s", key) << "flbRSelectedTables"
                                             << "PopupMenu3" << shiftF10;
    }
  }
  void theMenuKeyOpensTheControlsMenu() {
    QFETCH(QString, control);
    QFETCH(QString, menu);
    QFETCH(bool, shiftF10);
    Program p;
    p.Write("a.tab", kSimple);
    auto w = p.Start();
    auto* target = child<QWidget>(w, qPrintable(control));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    target->setFocus();
    if (shiftF10) {
      // Shift+F10 is turned into the menu key by these rules, so only those rows need them. The
      // other rows send the finished context menu request straight to the control.
      platform::installKeyboardRules(*qApp);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    } else {
      // The reason Keyboard marks this as a request by key; the position is just a point within
      // the control.
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                target->mapToGlobal(QPoint(4, 4)));
      QCoreApplication::sendEvent(target, &request);
    }
    QTRY_VERIFY(child<QMenu>(w, qPrintable(menu))->isVisible());
    // Of the window's own menus, no other may open along with the expected one.
    for (QMenu* other : w->findChildren<QMenu*>())
      if (other->objectName() != menu)
        QVERIFY2(!other->isVisible(), qPrintable(other->objectName()));
    // A stock menu of the line edit would not bear the expected object name; it would show up here
    // as the active popup.
    QVERIFY(!QApplication::activePopupWidget() ||
            QApplication::activePopupWidget()->objectName() == menu);
    child<QMenu>(w, qPrintable(menu))->hide();
  }

  // Alt with a letter no control takes beeps and types nothing into the entry: with Auto Add
  // on, the Add button is hidden, and Alt+A had stored "lovea". Its mnemonics still work.
  void anAltLetterNoControlTakesTypesNothing() {
    Program p;
    p.Write("a.tab", kSimple);
    p.Settings("[Options]\r\nAdd Word on Calc=1\r\n");
    auto w = p.Start();
    platform::installKeyboardRules(*qApp);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    Type(*w, QStringLiteral("love"));
    QWidget* entry = QApplication::focusWidget();
    QVERIFY(entry);
    // The counter runs on for the whole program, so only its growth means something: one beep for
    // each of the three letters.
    const int beeps = platform::beepCount();
    for (const char letter : {'a', 'q', 'z'}) QTest::keyClick(entry, letter, Qt::AltModifier);
    QCOMPARE(child<QComboBox>(w, "AlphaSource")->currentText(), QStringLiteral("love"));
    QCOMPARE(platform::beepCount(), beeps + 3);
    QTest::keyClick(entry, 'c', Qt::AltModifier);  // Calc's mnemonic
    // The value of "love" alone. A letter let through would have changed the sum, for example to
    // 55 with an "a" at the end.
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), QStringLiteral("54"));
  }

  // The tables chosen for a report stay chosen when the menu opens over another one.
  void rightClickOpensTheReportMenuKeepingTheChosenTables() {
    Program p;
    p.Write("a.tab", kSimple);
    p.Write("b.tab", "b=2\r\n");
    p.Write("c.tab", "c=3\r\n");
    auto w = p.Start();
    QListWidget* list = child<platform::FileListBox>(w, "flbRSelectedTables");
    // Rows 0 and 2 are chosen and the click lands on row 1 between them, so both ways of going
    // wrong show: losing the choice and adding the clicked row.
    list->clearSelection();
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(1)).center());
    QTRY_VERIFY(child<QMenu>(w, "PopupMenu3")->isVisible());
    child<QMenu>(w, "PopupMenu3")->hide();
    QVERIFY(list->item(0)->isSelected());
    QVERIFY(!list->item(1)->isSelected());
    QVERIFY(list->item(2)->isSelected());
  }

  void aboutBoxClosesOnAnyClickAndFreesItself() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    // A QPointer turns null when its object is deleted, which is how the test sees that the box
    // has freed itself.
    QPointer<shell::AboutBox> box;
    // Shows the box without running it modally, so the trigger returns while the box is still open
    // and the test can click on it.
    platform::setModalHook([&](QDialog* dialog) {
      box = qobject_cast<shell::AboutBox*>(dialog);
      dialog->show();
      return 0;
    });
    child<QAction>(w, "About1")->trigger();
    platform::setModalHook({});
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About Numoria "));
    const QStringList faults = testing_support::GeometryFaults(box, QSize(323, 152));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
    QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
    QTest::mouseClick(child<QLabel>(box, "lblBelow"),
                      Qt::LeftButton);  // a text passes the click on
    // The click hides the box at once; the deletion follows later from the event loop, so that
    // check waits.
    QVERIFY(!box->isVisible());
    QTRY_VERIFY(!box);
  }

  // The picture is the box's button: assistive tools see a button named with the name and
  // version, and Space on it closes the box as a click does.
  void aboutBoxPictureIsItsButton() {
    // Has no parent and is never deleted here: the box frees itself when it closes, and the last
    // check proves it.
    QPointer<shell::AboutBox> box = new shell::AboutBox;
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QWidget* picture = child<QWidget>(box, "btnProgram");
    QAccessibleInterface* role = QAccessible::queryAccessibleInterface(picture);
    QVERIFY(role);
    QCOMPARE(role->role(), QAccessible::Button);
    QCOMPARE(role->text(QAccessible::Name), QString::fromLatin1(shell::kProgramNameAndVersion));
    QTest::keyClick(picture, Qt::Key_Space);
    QTRY_VERIFY(!box);
  }

  void enterClicksTheFocusedButtonElseRunsCalc_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("total");  // after "b" was added once, then Enter
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("grids");
    struct Row {
      const char* name;
      const char* focus;
      const char* total;
      int words;
      int grids;
    };
    // "b" is worth 2 and has been added once. Enter on the entry box or a list runs Calc, so the
    // total becomes 4. On a button it presses that button alone: Clear gives 0, Add gives 4 and
    // stores the same word a second time, and the all-words button opens a grid and leaves the
    // total at 2.
    const Row rows[] = {{"entry_box", "AlphaSource", "4", 1, 0},
                        {"calc", "btnCCalculate", "4", 1, 0},
                        {"clear", "btbCClear", "0", 1, 0},
                        {"add", "btnCAddWord", "4", 2, 0},
                        {"table_list", "flbTSelectActiveTable", "4", 1, 0},
                        {"all_words", "btnRAll", "2", 1, 1},
                        {"report_list", "flbRSelectedTables", "4", 1, 0}};
    for (const Row& r : rows)
      QTest::newRow(r.name) << QString::fromLatin1(r.focus) << QString::fromLatin1(r.total)
                            << r.words << r.grids;
  }
  void enterClicksTheFocusedButtonElseRunsCalc() {
    QFETCH(QString, focus);
    QFETCH(QString, total);
    QFETCH(int, words);
    QFETCH(int, grids);
    Program p;
    p.Write("simple.tab", kSimple);
    testing_support::DialogScript script;
    auto w = p.Start();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The all-words row needs a chosen table, or its button would have nothing to report on.
    child<platform::FileListBox>(w, "flbRSelectedTables")->item(0)->setSelected(true);
    Type(*w, QStringLiteral("b"));
    child<QPushButton>(w, "btnCAddWord")->click();
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), QStringLiteral("2"));
    auto* target = testing_support::findNamed<QWidget>(*w, focus);
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    // An editable combo box may pass the focus to its line edit, so either the control or a child
    // of it counts.
    QVERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), total);
    QCOMPARE(static_cast<int>(w->workspace().wordList.Count()), words);
    QCOMPARE(w->findChildren<reports::ResultsWindow*>().size(), grids);
  }

  void editMenuActsOnTheEntryBoxWhereverTheFocusIs() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QClipboard* clip = QGuiApplication::clipboard();
    QLineEdit* edit = child<QComboBox>(w, "AlphaSource")->lineEdit();
    QWidget* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    Type(*w, QStringLiteral("love law"));
    child<QComboBox>(w, "AlphaSource")->setFocus();
    edit->setSelection(5, 3);
    // A plain QLineEdit drops its selection when the focus leaves it by a mouse click. The entry
    // box has to keep it, or Copy and Cut would find nothing selected.
    list->setFocus(Qt::MouseFocusReason);
    QVERIFY(list->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("law"));  // kept for the menu
    child<QAction>(w, "Copy1")->trigger();
    QCOMPARE(clip->text(), QStringLiteral("law"));
    child<QAction>(w, "Cut1")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("love "));
    clip->setText(QStringLiteral("light"));
    child<QAction>(w, "Paste1")->trigger();
    // Cut left the cursor after "love ", and Paste inserts there although the list still has the
    // focus.
    QCOMPARE(edit->text(), QStringLiteral("love light"));
    QVERIFY(list->hasFocus());
    // The shortcut, while the list has the focus, is the Edit menu's.
    edit->setSelection(0, 4);
    list->setFocus(Qt::MouseFocusReason);
    QTest::keySequence(list, QKeySequence::Cut);
    QCOMPARE(edit->text(), QStringLiteral(" light"));
    QCOMPARE(clip->text(), QStringLiteral("love"));
  }

  void pastedLineBreaksAndControlsBecomeSpaces_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("edit_menu") << "menu";
    QTest::newRow("keys_in_the_box") << "keys";
    QTest::newRow("drop") << "drop";
  }
  void pastedLineBreaksAndControlsBecomeSpaces() {
    QFETCH(QString, how);
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    QLineEdit* edit = child<QComboBox>(w, "AlphaSource")->lineEdit();
    // The literal is split after \x1A because a hex escape takes in every hex digit that follows;
    // joined, the "a" would become part of the escape.
    const QString pasted = QStringLiteral(
        "love\r\n99999=evil\x1A"
        "a\tb");
    Type(*w, QStringLiteral(""));
    if (how == QStringLiteral("menu")) {
      QGuiApplication::clipboard()->setText(pasted);
      child<QAction>(w, "Paste1")->trigger();
    } else if (how == QStringLiteral("keys")) {
      QGuiApplication::clipboard()->setText(pasted);
      // The line edit's own paste, which the keys use, is a different way in from the menu's
      // command and needs the same filtering.
      edit->paste();
    } else {
      // The drag events don't take ownership of the data, so it has to live until both are sent
      // and is deleted here. The enter event comes first, as in a real drag.
      auto* data = new QMimeData;
      data->setText(pasted);
      const QPoint at = edit->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
      QApplication::sendEvent(edit, &enter);
      QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
      QApplication::sendEvent(edit, &drop);
      delete data;
    }
    // The line break of two characters becomes one space, and the control character and the tab
    // one each.
    QCOMPARE(edit->text(), QStringLiteral("love 99999=evil a b"));
    child<QPushButton>(w, "btnCAddWord")->click();
    // A word list file holds one word per line, so a line break kept in the entry would have
    // turned 99999=evil into a line of its own.
    QCOMPARE(static_cast<int>(w->workspace().wordList.Count()), 1);
  }

  void theActiveTableRowIsSelectedAfterEveryLoad_data() {
    QTest::addColumn<QString>("lastTable");  // "<dir>" stands for the program directory
    QTest::newRow("bare_name") << "b.tab";
    QTest::newRow("full_path") << "<dir>/b.tab";
    QTest::newRow("dotted_path") << "<dir>/./b.tab";
  }
  void theActiveTableRowIsSelectedAfterEveryLoad() {
    QFETCH(QString, lastTable);
    Program p;
    p.Write("a.tab", kSimple);
    p.Write("b.tab", "b=2\r\n");
    // Replaces the placeholder in the fetched string itself, then turns it into the bytes for the
    // settings file.
    const std::string stored =
        lastTable.replace(QStringLiteral("<dir>"), QString::fromStdString(p.dir)).toStdString();
    p.Settings("[Tables]\r\nLast Table=" + stored + "\r\n");
    auto w = p.Start();
    auto* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    QCOMPARE(list->itemIndex(), 1);
    // A bare name is the program directory's file.
    const std::string active = stored == "b.tab" ? p.Path("b.tab") : stored;
    // The dotted path stays in use exactly as stored; even so the list must find its row, so rows
    // can't be matched by comparing the path's text.
    QCOMPARE(w->workspace().activeTableFile, active);
    // Clicking the active table's row is no switch: nothing is saved or loaded again.
    Type(*w, QStringLiteral("b"));
    child<QPushButton>(w, "btnCAddWord")->click();
    ClickRow(list, 1);
    QCOMPARE(w->workspace().activeTableFile, active);
    // The added word is still only in memory. The later click on row 0 is a real switch and writes
    // it.
    QCOMPARE(p.Read("b.wdb"), std::string());
    ClickRow(list, 0);
    QCOMPARE(w->workspace().activeTableFile, p.Path("a.tab"));
    QCOMPARE(list->itemIndex(), 0);
    QVERIFY(!p.Read("b.wdb").empty());
  }

  void theWindowKeepsItsClientArea() {
    // A style we do not know shows the whole designed client area.
    Program p;
    p.Write("simple.tab", kSimple);
    p.Settings("[Options]\r\nStyle=Tall\r\n");
    auto free = p.Start();
    QCOMPARE(ClientHeight(*free), shell::kExtendedClientHeight);
    QCOMPARE(free->centralWidget()->width(), shell::kClientWidth);

    // A window manager that ignores the fixed height: the style's height comes back.
    Program q;
    q.Write("simple.tab", kSimple);
    auto w = q.Start();
    const int height = w->height();
    // Resizes the native window beneath the widget, which goes past the widget's fixed height as a
    // window manager could. The spy confirms below that the larger height really arrived first;
    // otherwise the test would pass without anything having been corrected.
    QSignalSpy resized(w->windowHandle(), &QWindow::heightChanged);
    w->windowHandle()->resize(w->width(), height + 80);
    QTRY_VERIFY(resized.count() >= 1);
    QCOMPARE(resized.first().first().toInt(), height + 80);
    QTRY_COMPARE(w->height(), height);
    QCOMPARE(ClientHeight(*w), shell::kExtendedClientHeight);
  }

  // F1 in each window the program opens, reached as a user reaches it, shows that window's
  // topic: pressed on the control that has the focus, or on the window when none has.
  void helpKeyShowsEachWindowsTopic_data() {
    QTest::addColumn<QString>("open");    // what the user does in the main window
    QTest::addColumn<QString>("window");  // the window F1 is pressed in
    QTest::addColumn<int>("topic");
    struct Row {
      const char* open;
      const char* window;
      int topic;
    };
    // The first column is a function key, a button or a menu action, which the test tells apart
    // further down. Several windows share a topic, so each row is named after its window.
    const Row rows[] = {
        {"F5", "frmPadEnoch", 5},  {"F6", "frmPadGreek", 5},        {"F7", "frmPadHeb", 5},
        {"F8", "frmPadCust", 6},   {"About1", "AboutBox", 13},      {"Words1", "frmEdit", 7},
        {"btnRAll", "frmGrid", 8}, {"SavedReports1", "frmRpt", 9},  {"New1", "frmNew", 10},
        {"F9", "frmCompare", 107}, {"main window", "frmNumoria", 1}};
    for (const Row& r : rows)
      QTest::newRow(r.window) << QString::fromLatin1(r.open) << QString::fromLatin1(r.window)
                              << r.topic;
  }
  void helpKeyShowsEachWindowsTopic() {
    QFETCH(QString, open);
    QFETCH(QString, window);
    QFETCH(int, topic);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00006=abc\r\n");
    // Builds a small help file in which each topic's heading repeats its number, so the first line
    // shown tells which topic was opened.
    std::string help = "<html><body><h1>Contents</h1>";
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 101, 102, 103, 104, 105, 106, 107})
      help += "<h2><a name=\"topic-" + std::to_string(n) + "\"></a>Topic " + std::to_string(n) +
              "</h2><p>text</p>";
    p.Write("NUMORIA.HLP", help + "</body></html>");
    platform::HelpService::Instance().SetHelpFile(
        platform::FilePath::fromBytes(p.Path("NUMORIA.HLP")));
    platform::installHelpKey(*qApp);  // as the application does
    testing_support::DialogScript script;
    script.inputAnswers = {QStringLiteral("fresh")};  // New Table's name
    auto w = p.Start();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));

    QString shown;
    // Presses F1 in the given window and stores the first line of the help text in shown. If the
    // window never becomes active it returns early; shown then stays empty and the final
    // comparison fails. The help window is hidden again, so that it can't be taken for the answer
    // to a later press.
    auto pressF1 = [&](QWidget* in) {
      in->show();
      in->activateWindow();
      if (!QTest::qWaitForWindowActive(in)) return;
      QWidget* focus = QApplication::focusWidget();
      // The focus may be in another window, so it is used only when it lies inside this one.
      QTest::keyClick(focus && in->isAncestorOf(focus) ? focus : in, Qt::Key_F1);
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("HelpWindow") && top->isVisible()) {
          shown = top->findChild<QTextBrowser*>(QStringLiteral("HelpText"))
                      ->toPlainText()
                      .section(u'\n', 0, 0);
          top->hide();
        }
    };
    // Modal windows are pressed in while they run; the others once they are open.
    platform::setModalHook([&](QDialog* dialog) {
      if (dialog->objectName() == window) pressF1(dialog);
      dialog->hide();
      return 0;
    });
    if (open == QStringLiteral("btnRAll")) {
      child<platform::FileListBox>(w, "flbRSelectedTables")->item(0)->setSelected(true);
      QTest::mouseClick(child<QPushButton>(w, "btnRAll"), Qt::LeftButton);
    } else if (open.startsWith(u'F')) {
      // Turns the row's text, such as "F5", into a key code. No other entry in the first column
      // begins with a capital F.
      QTest::keyClick(w.get(), QKeySequence::fromString(open)[0].key());
    } else if (open != QStringLiteral("main window")) {
      child<QAction>(w, qPrintable(open))->trigger();
    }
    platform::setModalHook({});
    // Still empty means that no modal dialog answered, so the window should now be open on its
    // own. It is searched among the top-level windows, which include the main window for the last
    // row.
    if (shown.isEmpty())
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == window && top->isVisible()) pressF1(top);
    QCOMPARE(shown, QStringLiteral("Topic %1").arg(topic));
  }

  void controlsCarryTheirHelpNumbers() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    const std::pair<QWidget*, int> widgets[] = {
        {child<QComboBox>(w, "AlphaSource"), 1},
        {child<platform::FileListBox>(w, "flbTSelectActiveTable"), 2},
        {child<QPushButton>(w, "btnRAll"), 3},
        {child<platform::FileListBox>(w, "flbRSelectedTables"), 3},
        {child<widgets::BoxMeter>(w, "meterprogress"), 4},
        {child<QMenu>(w, "Tables1"), 106},
        {child<QMenu>(w, "File1"), 101}};
    for (const auto& [widget, number] : widgets) QCOMPARE(platform::helpContextOf(widget), number);
    // Menu actions carry help numbers of their own, and these are read through the same function
    // as those of widgets.
    QCOMPARE(platform::helpContextOf(child<QAction>(w, "Greek1")), 103);
    QCOMPARE(platform::helpContextOf(child<QAction>(w, "Calculator1")), 105);
  }
  // A button's mnemonic runs its command before the keys typed straight after it arrive:
  // Clear does not wipe them, Calc and Add value only the text typed before.
  void buttonMnemonicsActBeforeTheNextKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("entry");  // the entry box at the end
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("history");  // the entries Calc kept
    QTest::addColumn<int>("words");
    // "ab" is typed, then the mnemonic, then "cd". Clear acts on "ab" and leaves "cd" in the box
    // with a total of 0. Calc and Add value "ab" as 1 + 2 = 3; if they ran late, the history would
    // hold an entry with "cd" in it.
    QTest::newRow("Alt+L Clear") << int(Qt::Key_L) << QStringLiteral("cd") << QStringLiteral("0")
                                 << QString() << 0;
    QTest::newRow("Alt+C Calc") << int(Qt::Key_C) << QString() << QStringLiteral("3")
                                << QStringLiteral("ab") << 0;
    QTest::newRow("Alt+A Add") << int(Qt::Key_A) << QString() << QStringLiteral("3")
                               << QStringLiteral("ab") << 1;
  }
  void buttonMnemonicsActBeforeTheNextKeys() {
    QFETCH(int, key);
    QFETCH(QString, entry);
    QFETCH(QString, total);
    QFETCH(QString, history);
    QFETCH(int, words);
    Program p;
    p.Write("simple.tab", kSimple);
    testing_support::DialogScript script;
    auto w = p.Start();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* box = child<QComboBox>(w, "AlphaSource");
    box->setFocus();
    // Real key events to whatever has the focus, since the order in which keys arrive is what is
    // tested here. The keys after the mnemonic go to the focus as it is then.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cd"));
    QTest::qWait(250);  // longer than a button's animated click
    QVERIFY(box->hasFocus());
    // The Calc and Add rows give no entry text, which means that the box isn't checked for them.
    if (!entry.isEmpty()) QCOMPARE(box->currentText(), entry);
    QCOMPARE(child<QLabel>(w, "EdTot")->text(), total);
    QStringList kept;
    for (int i = 0; i < box->count(); ++i) kept << box->itemText(i);
    QCOMPARE(kept.join(u'|'), history);
    QCOMPARE(static_cast<int>(w->workspace().wordList.Count()), words);
  }

  // Compare opens beside the main window, and on the screen even where no side has room.
  void compareWindowOpensOnTheScreen() {
    Program p;
    p.Write("simple.tab", kSimple);
    auto w = p.Start();
    const QRect area = w->screen()->availableGeometry();
    // Centres the window, so that both sides have the same room left.
    w->move(area.center() - w->rect().center());
    QTest::keyClick(w.get(), Qt::Key_F9);
    QWidget* compare = nullptr;
    // The compare window is a top-level window, so it is looked up by name among those and not
    // below the main window.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QStringLiteral("frmCompare") && top->isVisible()) compare = top;
    QVERIFY(compare);
    QVERIFY2(area.contains(compare->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(compare->frameGeometry().x())
                            .arg(compare->frameGeometry().y())
                            .arg(compare->frameGeometry().width())
                            .arg(compare->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    // Beside the window also means level with it: the tops of both frames line up.
    QCOMPARE(compare->y(), w->frameGeometry().y());
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
