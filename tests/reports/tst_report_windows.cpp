// The report commands and windows driven offscreen over the fake host.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <memory>
#include "support/child.h"

#include "engine/file_io.h"
#include "platform/file_list_box.h"
#include "platform/file_path.h"
#include "reports/report_commands.h"
#include "reports/results_window.h"
#include "reports/saved_reports_window.h"
#include "support/dialog_script.h"
#include "support/fake_host.h"
#include "support/geometry.h"
#include "tables/list_editor.h"

using testing_support::child;
using testing_support::popupEntry;

using reports::ResultsWindow;
using testing_support::FakeHost;

namespace {

// The values stand in falling order, 54, 42, 12, so a result sorted by value differs from the
// order in the file. The last entry has no description and must still give an empty field.
const char kSimpleWords[] =
    "00054=love : the law\r\n"
    "00042=love : grace\r\n"
    "00012=lo\r\n";

// Selects every table of the report list.
void SelectAllTables(FakeHost& host) {
  for (int i = 0; i < host.reportList->count(); ++i) host.reportList->item(i)->setSelected(true);
}

QList<ResultsWindow*> Grids(FakeHost& host) {
  return host.window.findChildren<ResultsWindow*>();
}

// "%1" stands for the program directory in expected messages.
QStringList Expected(QString message, const FakeHost& host) {
  // The message is a copy, so replacing in it leaves the test data alone. The result is a list of
  // one: comparing it with the script's texts also proves that exactly one box was shown.
  return {message.replace(QStringLiteral("%1"), QString::fromStdString(host.programDir()))};
}

}  // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after, once per row where
// a slot of the same name ending in _data exists. The tests run the real report commands against
// files of the fake host; DialogScript or a modal hook answers the dialogs that would otherwise
// block, and Grids finds the windows that resulted. Prompts, boxes and busy calls are then read
// back from the script and the host.
class ReportWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    host = std::make_unique<FakeHost>();
    host->WriteFile("simple.tab", "a=1\r\n");
    host->WriteFile("simple.wdb", kSimpleWords);
    OpenSavedReports();
  }
  void cleanup() {
    // Several tests set a hook that captures their locals by reference, so it is dropped before
    // another dialog could call it. The saved-reports window refers to the host and must go before
    // it.
    platform::setModalHook({});
    rpt.reset();
    host.reset();
  }

  // The one geometry check per window: the saved-reports window's designed client size,
  // and a results window of half the screen.
  void windowsHoldTheirControlsInTheirDesignedSize() {
    QStringList faults = testing_support::GeometryFaults(rpt.get(), QSize(250, 200));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));

    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands(*host).allWords();
    QCOMPARE(Grids(*host).size(), 1);
    ResultsWindow* grid = Grids(*host).front();
    const QSize screen = grid->screen()->geometry().size();
    faults = testing_support::GeometryFaults(grid, screen / 2);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
  }

  void allWordsSavesActiveListFirstAndOpensSortedWindow() {
    // An entry added since the last save must reach the file the inquiry reads.
    host->workspace().activeTableFile = host->PathOf("simple.tab");
    QCOMPARE(host->loadActiveTable(), engine::LoadResult::Loaded);
    // The entry is added in memory after the load, and the test itself saves nothing. It can reach
    // row 1 of the result only if allWords writes the active list before the inquiry reads the
    // file.
    host->workspace().wordList.Add("00001=a : added");
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands commands(*host);

    commands.allWords();

    QCOMPARE(Grids(*host).size(), 1);
    ResultsWindow* grid = Grids(*host).front();
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->windowTitle(), QStringLiteral("All Words Inquiry Results"));
    // Row 0 is the heading, then come four entries in value order: 1, 12, 42 and 54. The parts of
    // an entry keep the blanks around the colon, hence " added" and "love ".
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->cell(0, 0), std::string("Value"));
    QCOMPARE(grid->cell(1, 2), std::string(" added"));
    QCOMPARE(grid->cell(2, 0), std::string("00012"));
    QCOMPARE(grid->cell(3, 1), std::string("love "));
    QCOMPARE(grid->cell(4, 3), std::string("simple"));
    QCOMPARE(child<QTableView>(grid, "StringGrid1")->model()->rowCount(), 4);
    QVERIFY(!(child<QTableView>(grid, "StringGrid1")
                  ->model()
                  ->flags(child<QTableView>(grid, "StringGrid1")->model()->index(0, 0)) &
              Qt::ItemIsEditable));
    QCOMPARE(script.Beeps(), 1);
    QCOMPARE(host->disableCalls, 1);
    QCOMPARE(host->enableCalls, 1);
    QVERIFY(!host->busy);
    QCOMPARE(host->commandDepth, 0);
  }

  void twoInquiriesLeaveTwoWindows() {
    testing_support::DialogScript script;
    script.inputAnswers = {QStringLiteral("new y"), QStringLiteral("10 - 50")};
    host->WriteFile("simple.wdb", std::string(kSimpleWords) + "00100=new york : city\r\n");
    SelectAllTables(*host);
    reports::ReportCommands commands(*host);

    commands.byWord();
    commands.byValue();

    QList<ResultsWindow*> grids = Grids(*host);
    QCOMPARE(grids.size(), 2);
    QStringList captions = {grids[0]->windowTitle(), grids[1]->windowTitle()};
    captions.sort();
    QCOMPARE(captions, QStringList({QStringLiteral("Value Inquiry Results [10 - 50]"),
                                    QStringLiteral("Word Inquiry Results [newy]")}));
    for (ResultsWindow* g : grids) {
      // Counts include the heading. Blanks are ignored in the word, so "new y" becomes "newy" and
      // finds "new york" alone, giving 2; of 12, 42, 54 and 100 the range 10 to 50 holds two,
      // giving 3.
      QCOMPARE(g->rowCount(), g->windowTitle().startsWith(QStringLiteral("Word")) ? 2 : 3);
    }
  }

  // Ctrl+C in the grid copies the selected cells as tab-separated lines in the grid's order;
  // with nothing selected, the current cell.
  void copyTakesTheSelectedBlock_data() {
    QTest::addColumn<QList<QPoint>>("cells");  // (column, row) selected in this order
    QTest::addColumn<QString>("copied");
    // Rows count the sorted entries without the heading: 0 is 00012, 1 is 00042 and 2 is 00054.
    QTest::newRow("block") << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}
                           << QStringLiteral("00012\tlo\n00042\tlove \n");
    // Rows come out from the top whatever the order of choosing, and row 1, where nothing is
    // selected, leaves no blank line.
    QTest::newRow("chosen from the bottom up") << QList<QPoint>{{1, 2}, {0, 2}, {1, 0}, {0, 0}}
                                               << QStringLiteral("00012\tlo\n00054\tlove \n");
    // Columns 0 and 2 are in use, so both lines have two fields; column 1 holds no selected cell
    // and gets none. Row 0 has an empty second field and row 1 an empty first.
    QTest::newRow("ragged: the gap stays a field")
        << QList<QPoint>{{0, 0}, {2, 1}} << QStringLiteral("00012\t\n\t grace\n");
    QTest::newRow("nothing selected") << QList<QPoint>{} << QStringLiteral("00054\n");
  }
  void copyTakesTheSelectedBlock() {
    QFETCH(QList<QPoint>, cells);
    QFETCH(QString, copied);
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands(*host).allWords();
    QCOMPARE(Grids(*host).size(), 1);
    ResultsWindow* window = Grids(*host).front();
    auto* grid = child<QTableView>(window, "StringGrid1");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 0));
    // Making a cell current may select it too. Clearing the selection afterwards keeps the current
    // cell, row 2 with 00054, which the case with nothing selected must copy.
    grid->clearSelection();
    for (const QPoint& cell : cells)
      grid->selectionModel()->select(grid->model()->index(cell.y(), cell.x()),
                                     QItemSelectionModel::Select);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
  }

  void scriptTypedInThePromptFindsBothKindsOfList() {
    testing_support::DialogScript script;
    script.inputAnswers = {QString::fromUtf8("בְּר")};  // pointed, as pasted from a text
    host->WriteFile("hebrew.tab", "B=2\r\n");
    // This list spells Hebrew in Latin letters, the next one holds Hebrew script in UTF-8. One
    // typed word has to be turned into the form of each table: BR matches BRAShYTh but not AB, and
    // the script form matches the same word in script.
    host->WriteFile("hebrew.wdb", "00913=BRAShYTh\r\n00003=AB\r\n");
    host->WriteFile("hebrew-script.tab", "\xD7\x91=2\r\n");
    host->WriteFile("hebrew-script.wdb",
                    "00913=\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA\r\n");
    host->refreshTableLists();
    SelectAllTables(*host);
    reports::ReportCommands(*host).byWord();
    QList<ResultsWindow*> grids = Grids(*host);
    QCOMPARE(grids.size(), 1);
    // The caption shows the word without its points. The three rows are the heading and one match
    // from each Hebrew list; the simple table is selected too but adds none.
    QCOMPARE(grids[0]->windowTitle(), QString::fromUtf8("Word Inquiry Results [בר]"));
    QCOMPARE(grids[0]->rowCount(), 3);
    QCOMPARE(grids[0]->cell(1, 1), std::string("BRAShYTh"));
    QCOMPARE(grids[0]->cell(2, 1), std::string("\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA"));
  }

  void prompts_data() {
    // Index into the array of member pointers in prompts(); the two must keep the same order.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("initial");
    QTest::newRow("value") << 0 << "Enter Value or Value Range as X-Y"
                           << "Value";
    QTest::newRow("word") << 1 << "Enter Word or first letters"
                          << "Word";
    QTest::newRow("description") << 2 << "Enter Description letters"
                                 << "Description";
  }
  void prompts() {
    // Cancelling runs nothing, but the busy state is entered and left once.
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(QString, initial);
    SelectAllTables(*host);
    testing_support::DialogScript script;
    script.inputAnswers = {std::nullopt};
    reports::ReportCommands commands(*host);
    void (reports::ReportCommands::*click[])() = {&reports::ReportCommands::byValue,
                                                  &reports::ReportCommands::byWord,
                                                  &reports::ReportCommands::byDescription};
    (commands.*click[command])();

    QCOMPARE(script.inputs.size(), size_t(1));
    QCOMPARE(script.inputs[0].caption, caption);
    QCOMPARE(script.inputs[0].prompt, QString());
    QCOMPARE(script.inputs[0].initial, initial);
    QCOMPARE(host->disableCalls, 1);
    QCOMPARE(host->enableCalls, 1);
    QVERIFY(host->meter.empty());
    QVERIFY(Grids(*host).isEmpty());
  }

  void refusedWhileAnotherCommandRuns() {
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands commands(*host);
    host->commandDepth = 1;  // a long command is letting events run
    commands.allWords();
    commands.byValue();
    host->commandDepth = 0;
    // Each refused call is counted once. A refusal comes before the busy state and the prompt, so
    // neither leaves a trace.
    QCOMPARE(host->refusedCommands, 2);
    QCOMPARE(host->disableCalls, 0);
    QVERIFY(script.inputs.empty());
    QVERIFY(Grids(*host).isEmpty());
  }

  void failuresShowTheirBoxAndNoWindow_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("beeps");
    QTest::newRow("word_list_missing") << "Cannot open file %1/copied.wdb" << 0;
    QTest::newRow("capacity_exceeded") << "Capacity exceeded, try another selection!" << 1;
  }
  void failuresShowTheirBoxAndNoWindow() {
    QFETCH(QString, message);
    QFETCH(int, beeps);
    // The message column also picks the setup: for the missing list, a table is written with no
    // .wdb file beside it.
    if (message.startsWith(QStringLiteral("Cannot open"))) {
      host->WriteFile("copied.tab", "a=1\r\n");
    } else {
      std::string lines;
      // Two lists of 10000 entries each, all selected, ask for 20000 rows together. The number in
      // each word keeps the words within a list distinct.
      for (int i = 0; i < 10000; ++i) lines += "00001=w" + std::to_string(i) + "\r\n";
      host->WriteFile("more.tab", "a=1\r\n");
      host->WriteFile("more.wdb", lines);
      host->WriteFile("simple.wdb", lines);
    }
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands commands(*host);

    commands.allWords();

    QCOMPARE(script.Texts(), Expected(message, *host));
    QCOMPARE(script.Beeps(), beeps);
    QVERIFY(Grids(*host).isEmpty());
    QCOMPARE(host->enableCalls, 1);
    QVERIFY(!host->busy);
  }

  void saveWritesReportAndRefreshesList() {
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands commands(*host);
    commands.allWords();
    ResultsWindow* grid = Grids(*host).front();
    rpt->show();
    // The list is empty first, so the single item found after the save has to come from the
    // refresh through onReportSaved.
    QCOMPARE(child<platform::FileListBox>(rpt, "flbRAvailableReports")->count(), 0);

    // The name has no suffix, so the file is saved as week.RPT, with the default added in
    // capitals.
    script.fileAnswers = {QString::fromStdString(host->PathOf("week"))};
    child<QAction>(grid, "Save2")->trigger();

    QCOMPARE(script.files.size(), size_t(1));
    QCOMPARE(script.files[0].title, QStringLiteral("Save Report"));
    QVERIFY(script.files[0].save);
    QVERIFY(script.files[0].confirmOverwrite);
    QVERIFY(script.files[0].filter.contains(QStringLiteral("*.rpt")));
    QCOMPARE(host->ReadFile("week.RPT"), std::string("Value,Word,Description,Table\r\n"
                                                     "00012,lo,,simple\r\n"
                                                     "00042,love , grace,simple\r\n"
                                                     "00054,love , the law,simple\r\n"));
    QCOMPARE(child<platform::FileListBox>(rpt, "flbRAvailableReports")->count(), 1);
    QCOMPARE(child<platform::FileListBox>(rpt, "flbRAvailableReports")->itemName(0),
             std::string("week.RPT"));
  }

  void saveFailureShowsCannotCreate() {
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands commands(*host);
    commands.allWords();
    const std::string path = host->PathOf("no-such-dir/week.rpt");
    script.fileAnswers = {QString::fromStdString(path)};
    child<QAction>(Grids(*host).front(), "Save2")->trigger();
    QCOMPARE(script.Texts(), QStringList{QString::fromStdString("Cannot create file " + path +
                                                                "\nNo such file or directory")});
    QVERIFY(!engine::FileExists(path));
  }

  // Bounds that would wrap to another 16-bit value are refused before any inquiry.
  void valueBoundsOutOfRangeRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // Cut to 16 bits, 40000 would become 40000 - 65536 = -25536, and 70000-70010 would turn into
    // the plausible range 4464 to 4474. Hexadecimal $10000 is 65536 and would become 0.
    QTest::newRow("low bound too high") << "40000" << true;
    QTest::newRow("below the range") << "-40000" << true;
    QTest::newRow("high bound one past") << "10-32768" << true;
    QTest::newRow("both past") << "70000-70010" << true;
    QTest::newRow("past 32 bits") << "99999999999" << true;
    QTest::newRow("hex past") << "$10000" << true;
    QTest::newRow("widest range") << "1-32767" << false;
    QTest::newRow("range around zero") << "-32767" << false;
    // "-X" reads as -X..X, so -32769 is past the range; "-32768" is the one value -32768,
    // its high bound 32768 being that value in 16 bits.
    QTest::newRow("range around zero past it") << "-32769" << true;
    QTest::newRow("the lowest value") << "-32768" << false;
    QTest::newRow("not a number selects all") << "Value" << false;
  }
  void valueBoundsOutOfRangeRefused() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    // Two entries below zero join the list, so each accepted row has something to find; "-32768"
    // matches the lowest entry alone.
    host->WriteFile("simple.wdb", std::string(kSimpleWords) + "-0001=minus\r\n-32768=lowest\r\n");
    SelectAllTables(*host);
    testing_support::DialogScript script;
    script.inputAnswers = {typed};
    reports::ReportCommands commands(*host);
    commands.byValue();
    if (refused) {
      QCOMPARE(script.Texts(), QStringList{QStringLiteral("Value out of range (-32768 to 32767)")});
      QVERIFY(Grids(*host).isEmpty());
      // A refused range does not even enter the busy state, while a cancelled prompt enters and
      // leaves it once.
      QCOMPARE(host->disableCalls, 0);
    } else {
      QVERIFY(script.Texts().isEmpty());
      QCOMPARE(Grids(*host).size(), 1);
    }
    QCOMPARE(host->commandDepth, 0);
  }

  // The real Save dialog stays open while the folder typed does not exist.
  void saveDialogRefusesAFolderThatDoesNotExist() {
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands commands(*host);
    commands.allWords();
    // Emptying the file responder after the script is built lets the real dialog open, while
    // message boxes still go to the script.
    platform::setFileResponder({});
    const QString dir = platform::FilePath::fromBytes(host->programDir()).displayName();
    int refusedResult = -1;
    // The hook is handed the dialog and returns the result for it. Dialogs of other kinds are
    // answered with 0, which is Rejected.
    platform::setModalHook([&](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      if (!dialog) return 0;
      // fileNameEdit is the object name inside Qt's own file dialog; a native system dialog would
      // have no such child.
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      name->setText(dir + QStringLiteral("/missing/week.rpt"));
      d->accept();  // as the Save button does
      // accept() on a missing folder must leave the dialog open, so its result is still Rejected;
      // the second name lies in an existing folder and is accepted.
      refusedResult = dialog->result();
      name->setText(dir + QStringLiteral("/week.rpt"));
      d->accept();  // as the Save button does
      return dialog->result();
    });
    child<QAction>(Grids(*host).front(), "Save2")->trigger();
    QCOMPARE(refusedResult, int(QDialog::Rejected));
    QCOMPARE(
        script.Texts(),
        QStringList{
            dir + QStringLiteral("/missing\nPath does not exist.\nCheck the path and try again.")});
    QVERIFY(!QFile::exists(dir + QStringLiteral("/missing")));
    QVERIFY(engine::FileExists(host->PathOf("week.rpt")));
  }

  // Table and report names beyond ASCII, in a program directory beyond ASCII, show as named
  // in the grid, the list of saved reports and the report itself.
  void nonAsciiNamesShowAsNamed() {
    FakeHost utf8("Numoria \xCF\x88");
    const std::string table = "caf\xC3\xA9";
    utf8.WriteFile(table + ".tab", "a=1\r\n");
    utf8.WriteFile(table + ".wdb", "00012=lo\r\n");
    // Declared after the host it refers to, so it is destroyed first. This host is a second one
    // beside the fixture's, so its save callback has to be tied to its own window.
    reports::SavedReportsWindow saved(utf8, &utf8.window);
    utf8.onReportSaved = [&saved] { saved.refreshList(); };
    SelectAllTables(utf8);
    testing_support::DialogScript script;
    reports::ReportCommands commands(utf8);
    commands.allWords();
    ResultsWindow* grid = Grids(utf8).front();
    QAbstractItemModel* model = child<QTableView>(grid, "StringGrid1")->model();
    // The table name is five bytes in UTF-8 and has to show as four characters, so the model must
    // hand out decoded text.
    QCOMPARE(model->data(model->index(0, 3)).toString(), QString::fromUtf8("café"));

    const QString dir = platform::FilePath::fromBytes(utf8.programDir()).displayName();
    QCOMPARE(grid->findChild<QAction*>(QStringLiteral("Save2")) != nullptr, true);
    script.fileAnswers = {dir + QString::fromUtf8("/ψυχή.rpt")};
    child<QAction>(grid, "Save2")->trigger();
    QVERIFY(script.Texts().isEmpty());
    const std::string report = "\xCF\x88\xCF\x85\xCF\x87\xCE\xAE.rpt";
    QCOMPARE(utf8.ReadFile(report), "Value,Word,Description,Table\r\n00012,lo,," + table + "\r\n");
    auto* list = child<platform::FileListBox>(&saved, "flbRAvailableReports");
    QCOMPARE(list->item(0)->text(), QString::fromUtf8("ψυχή.rpt"));
    list->setItemIndex(0);
    QString caption, text;
    platform::setModalHook([&](QDialog* dialog) {
      caption = dialog->windowTitle();
      text = child<QPlainTextEdit>(dialog, "memEdit")->toPlainText();
      return 0;
    });
    child<QPushButton>(&saved, "btnOpenReport")->click();
    QCOMPARE(caption, QString::fromUtf8("ψυχή.rpt"));
    QCOMPARE(text, QString::fromUtf8("Value,Word,Description,Table\n00012,lo,,café\n"));
  }

  void exitFreesTheWindow() {
    SelectAllTables(*host);
    testing_support::DialogScript script;
    reports::ReportCommands commands(*host);
    commands.allWords();
    // QPointer turns null when the window is deleted, which a plain pointer could not show.
    QPointer<ResultsWindow> grid = Grids(*host).front();
    child<QAction>(grid, "Exit1")->trigger();
    // A deferred deletion waits for the event loop, which does not run here, so pending deletions
    // are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(grid.isNull());
  }

  void viewShowsReadOnlyThenEditable() {
    host->WriteFile("week.rpt", "Value,Word,Description,Table\r\n00012,lo,,simple\r\n");
    // init made the saved-reports window before week.rpt existed; opening it anew lists the file.
    OpenSavedReports();
    child<platform::FileListBox>(rpt, "flbRAvailableReports")->setItemIndex(0);
    // The report is shown in the host's list editor, which lives on afterwards, so the read-only
    // state must be taken back after viewing.
    tables::ListEditor* editor = &host->listEditor();
    bool readOnlyWhileShown = false;
    QString caption, text;
    platform::setModalHook([&](QDialog* dialog) {
      readOnlyWhileShown = child<QPlainTextEdit>(editor, "memEdit")->isReadOnly();
      caption = dialog->windowTitle();
      text = child<QPlainTextEdit>(editor, "memEdit")->toPlainText();
      return 0;
    });
    testing_support::DialogScript script;

    child<QPushButton>(rpt, "btnOpenReport")->click();

    QVERIFY(readOnlyWhileShown);
    QCOMPARE(caption, QStringLiteral("week.rpt"));
    QCOMPARE(text, QStringLiteral("Value,Word,Description,Table\n00012,lo,,simple\n"));
    QVERIFY(!child<QPlainTextEdit>(editor, "memEdit")->isReadOnly());
    QVERIFY(script.messages.empty());
    QCOMPARE(host->ReadFile("week.rpt"),
             std::string("Value,Word,Description,Table\r\n00012,lo,,simple\r\n"));
  }

  // A report's lines are fields in a row: one whose word is Hebrew still reads left to
  // right, value first.
  void viewKeepsHebrewLinesLeftToRight() {
    host->WriteFile("hebrew-script.tab", "Hebrew\r\n\xD7\xA9=300\r\n");
    host->WriteFile("hebrew.rpt",
                    "Value,Word,Description,Table\r\n00376,\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D,,"
                    "hebrew-script\r\n");
    OpenSavedReports();
    child<platform::FileListBox>(rpt, "flbRAvailableReports")->setItemIndex(0);
    QStringList rightToLeft;
    platform::setModalHook([&](QDialog* dialog) {
      const QTextDocument* document = child<QPlainTextEdit>(dialog, "memEdit")->document();
      for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        // Digits and commas have no strong direction, so a line such as 00376 followed by Hebrew
        // would be laid out right to left if its direction came from its text. Such lines are
        // collected here, and the list must stay empty.
        if (b.textDirection() != Qt::LeftToRight) rightToLeft << b.text();
      }
      return 0;
    });
    testing_support::DialogScript script;
    child<QPushButton>(rpt, "btnOpenReport")->click();
    QCOMPARE(rightToLeft, QStringList{});
    QVERIFY(script.messages.empty());
  }

  void viewFailures_data() {
    QTest::addColumn<int>("bytes");  // -1: nothing selected
    QTest::addColumn<QString>("message");
    // With nothing selected the name is empty, so the path ends at the slash.
    QTest::newRow("nothing_selected") << -1 << "Cannot open file %1/";
    // 32759 is one byte past the largest size named in this row.
    QTest::newRow("over_32758_bytes") << 32759 << "Text greater than 32K";
  }
  void viewFailures() {
    QFETCH(int, bytes);
    QFETCH(QString, message);
    host->WriteFile("big.rpt", std::string(static_cast<std::size_t>(bytes < 0 ? 10 : bytes), 'x'));
    OpenSavedReports();
    if (bytes >= 0) child<platform::FileListBox>(rpt, "flbRAvailableReports")->setItemIndex(0);
    int shown = 0;
    platform::setModalHook([&](QDialog*) { return ++shown, 0; });
    testing_support::DialogScript script;

    child<QPushButton>(rpt, "btnOpenReport")->click();

    QCOMPARE(shown, 0);
    QCOMPARE(script.Texts(), Expected(message, *host));
    // A failed view must not leave the editor read-only.
    QVERIFY(!child<QPlainTextEdit>(&host->listEditor(), "memEdit")->isReadOnly());
  }

  void deleteAsksAndDeletesOnlyOnYes_data() {
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("remains");
    QTest::newRow("no_keeps_file")
        << true << false << "Are you sure you want to delete week.rpt?" << true;
    QTest::newRow("yes_deletes_file")
        << true << true << "Are you sure you want to delete week.rpt?" << false;
    // With no selection the question has an empty name, and even Yes deletes nothing.
    QTest::newRow("nothing_selected_deletes_nothing")
        << false << true << "Are you sure you want to delete ?" << true;
  }
  void deleteAsksAndDeletesOnlyOnYes() {
    QFETCH(bool, select);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(bool, remains);
    host->WriteFile("week.rpt", "Value,Word,Description,Table\r\n");
    OpenSavedReports();
    if (select) child<platform::FileListBox>(rpt, "flbRAvailableReports")->setItemIndex(0);
    testing_support::DialogScript script;
    script.confirmAnswers = {answer};
    // A file that appeared since the last refresh shows after the command, whatever the answer.
    host->WriteFile("later.rpt", "");
    child<QPushButton>(rpt, "btnDelete")->click();

    QCOMPARE(script.messages.size(), size_t(1));
    QCOMPARE(script.messages[0].kind, platform::MsgKind::Confirm);
    QCOMPARE(script.messages[0].text, question);
    QCOMPARE(engine::FileExists(host->PathOf("week.rpt")), remains);
    // later.rpt is listed in each case, so the count is 2 with week.rpt kept and 1 with it
    // deleted.
    QCOMPARE(child<platform::FileListBox>(rpt, "flbRAvailableReports")->count(), remains ? 2 : 1);
  }

 private:
  // The saved-reports window as a user first opens it: it lists the reports there are then.
  // A save refreshes it, as the main window has it do.
  void OpenSavedReports() {
    rpt = std::make_unique<reports::SavedReportsWindow>(*host, &host->window);
    // The callback reads rpt through this when a report is saved, so it reaches the current window
    // even after a second call has replaced the first one.
    host->onReportSaved = [this] { rpt->refreshList(); };
  }

  std::unique_ptr<FakeHost> host;
  std::unique_ptr<reports::SavedReportsWindow> rpt;
};

// QTEST_MAIN supplies main() with an application object. The .moc file is included because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(ReportWindowsTest)
#include "tst_report_windows.moc"
