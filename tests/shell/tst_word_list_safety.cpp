// The word list through the real window where words used to be lost: files the list did
// not change, files another program changed, links, read-only files and folders, tables
// that do not load, the save by itself and the stored name of the last table.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/file_io.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "shell/autosave_timer.h"
#include "shell/calc_commands.h"
#include "shell/main_window.h"
#include "support/child.h"
#include "support/dialog_script.h"
#include "support/program_dir.h"

using shell::MainWindow;
using testing_support::child;

namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;
using Program = testing_support::ProgramDir;

const char* const kSimple = testing_support::kDefaultTable;
const QString kLoseThem =
    u"The words added since the last save cannot be saved. Close anyway and lose them?"_s;

void Type(MainWindow& w, const char* text) {
  child<QComboBox>(w, "AlphaSource")->setEditText(QString::fromUtf8(text));
}

void Add(MainWindow& w, const char* text) {
  Type(w, text);
  child<QPushButton>(w, "btnCAddWord")->click();
}

void ClickRow(platform::FileListBox* list, int row) {
  QListWidgetItem* item = list->item(row);
  QVERIFY(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// A table the load refuses: more lines than a list holds.
std::string TooLargeTable() {
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "k" + std::to_string(i) + "=1\r\n";
  return big;
}

QString StatusText(MainWindow& w) {
  return child<QLabel>(w, "panStat")->text();
}

}  // namespace

class TestWordListSafety : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void cleanup() { engine::SetWriteFaultHook({}); }

  // A list the run did not change is never written (its file keeps inode, time and bytes,
  // a link stays a link to the same file); a changed one reaches the file the name leads
  // to, keeping links as they are.
  void theListIsWrittenOnlyWhenChangedAndLinksStay_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("changed");
    for (const char* kind : {"plain", "symlink", "hardlink"}) {
      QTest::addRow("%s_unchanged", kind) << QString::fromLatin1(kind) << false;
      QTest::addRow("%s_changed", kind) << QString::fromLatin1(kind) << true;
    }
  }
  void theListIsWrittenOnlyWhenChangedAndLinksStay() {
    QFETCH(QString, kind);
    QFETCH(bool, changed);
    Program p;
    p.Write("simple.tab", kSimple);
    // Unsorted and with LF ends: any write would show.
    const std::string stored = "00002=b\n00001=a\n";
    std::string file = p.Path("simple.wdb");
    if (kind == u"plain"_s) {
      p.Write("simple.wdb", stored);
    } else {
      fs::create_directories(p.Path("shared"));
      p.Write("shared/words.wdb", stored);
      file = p.Path("shared/words.wdb");
      if (kind == u"symlink"_s)
        fs::create_symlink(file, p.Path("simple.wdb"));
      else
        fs::create_hard_link(file, p.Path("simple.wdb"));
    }
    const struct stat before = StatOf(file);
    testing_support::DialogScript script;
    {
      auto w = p.Start();
      Type(*w, "abc");
      child<QPushButton>(w, "btnCCalculate")->click();
      if (changed) Add(*w, "cab");
      QVERIFY(w->close());
    }
    QCOMPARE(script.Texts(), QStringList());
    if (kind == u"symlink"_s) QVERIFY(fs::is_symlink(p.Path("simple.wdb")));
    if (kind == u"hardlink"_s) QCOMPARE(StatOf(p.Path("simple.wdb")).st_ino, StatOf(file).st_ino);
    const struct stat after = StatOf(file);
    if (!changed) {
      QCOMPARE(p.ReadPath(file), std::optional<std::string>(stored));
      QCOMPARE(after.st_ino, before.st_ino);
      QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
      return;
    }
    QCOMPARE(p.ReadPath(file), std::optional<std::string>("00001=a\r\n00002=b\r\n00006=cab\r\n"));
    if (kind == u"hardlink"_s) QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(p.Leftovers(), QStringList());
  }

  // A list that is a link to nothing is reported, never replaced by a file of its own.
  void aDanglingLinkIsReportedNotReplaced() {
    Program p;
    p.Write("simple.tab", kSimple);
    fs::create_symlink(p.Path("gone/words.wdb"), p.Path("simple.wdb"));
    testing_support::DialogScript script;
    script.confirmAnswers = {true};
    auto w = p.Start();
    Add(*w, "cab");
    QVERIFY(w->close());
    QCOMPARE(script.Texts().size(), 2);
    QVERIFY2(script.Texts().at(0).startsWith(
                 u"Cannot create file "_s + QString::fromStdString(p.Path("simple.wdb")) + u"\n"_s),
             qPrintable(script.Texts().at(0)));
    QCOMPARE(script.Texts().at(1), kLoseThem);
    QVERIFY(fs::is_symlink(p.Path("simple.wdb")));
    QVERIFY(!fs::exists(p.Path("simple.wdb")));
  }

  // The empty list file that Add or Import Text makes for a table with no list yet is the
  // list's own: the close writes the words without asking about another program.
  void aListFileMadeByTheProgramIsNoOtherProgramsChange_data() {
    QTest::addColumn<bool>("import");
    QTest::newRow("add") << false;
    QTest::newRow("import_text") << true;
  }
  void aListFileMadeByTheProgramIsNoOtherProgramsChange() {
    QFETCH(bool, import);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("words.txt", "cab\n");
    testing_support::DialogScript script;
    script.fileAnswers.push_back(QString::fromStdString(p.Path("words.txt")));
    auto w = p.Start();
    if (import) {
      platform::setModalHook([](QDialog*) { return int(QDialog::Accepted); });
      child<QAction>(w, "ImportText1")->trigger();
      platform::setModalHook({});
    } else {
      Add(*w, "cab");
    }
    QVERIFY(p.Exists("simple.wdb"));
    QVERIFY(w->close());
    QCOMPARE(p.Read("simple.wdb"), std::string("00006=cab\r\n"));
    for (const QString& text : script.Texts())
      QVERIFY2(!text.contains(u"another program"_s), qPrintable(text));
  }

  // Another program wrote the list's file meanwhile: Yes keeps both sets of words, No
  // writes ours, Cancel writes nothing and keeps ours in memory (the window stays open).
  void aListChangedByAnotherProgramIsAskedAbout_data() {
    QTest::addColumn<platform::Choice>("answer");
    QTest::addColumn<QString>("written");  // empty: their file as they left it
    QTest::newRow("yes_both") << platform::Choice::Yes
                              << "00001=a\r\n00003=c\r\n00006=cab\r\n00024=x\r\n";
    QTest::newRow("no_ours") << platform::Choice::No << "00001=a\r\n00006=cab\r\n";
    QTest::newRow("cancel_nothing") << platform::Choice::Cancel << "";
  }
  void aListChangedByAnotherProgramIsAskedAbout() {
    QFETCH(platform::Choice, answer);
    QFETCH(QString, written);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00001=a\r\n");
    testing_support::DialogScript script;
    script.choiceAnswers = {answer};
    auto w = p.Start();
    Add(*w, "cab");
    const std::string theirs = "00024=x\r\n00003=c\r\n00001=a\r\n";
    p.Write("simple.wdb", theirs);
    QCOMPARE(w->close(), answer != platform::Choice::Cancel);
    QCOMPARE(script.Texts(),
             QStringList{u"simple.wdb was changed by another program. Keep both sets of words?"_s});
    QCOMPARE(p.Read("simple.wdb"), written.isEmpty() ? theirs : written.toStdString());
    if (answer != platform::Choice::Cancel) return;
    QCOMPARE(w->workspace().wordList.ItemStrings(),
             (std::vector<std::string>{"00001=a", "00006=cab"}));
    QVERIFY(w->isVisible());
  }

  // Where both sets of words cannot be kept, Yes says why and writes nothing, and No, at the
  // question asked again, writes ours. A folder in the list's place is no other program's
  // list: nothing is asked, and the save says the system's reason.
  void aListThatCannotBeKeptBesideOursSaysWhy_data() {
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("said");
    QTest::newRow("theirs_past_the_limit")
        << "too_many"
        << "simple.wdb: the other program's list holds more than 16368 entries, so both sets "
           "of words cannot be kept. Answer No to keep yours.";
    QTest::newRow("both_past_the_limit")
        << "full"
        << "simple.wdb: the two sets of words together make more than 16368 entries, so both "
           "cannot be kept. Answer No to keep yours.";
    QTest::newRow("a_folder") << "folder"
                              << "Cannot create file <wdb>\nIs a directory";
  }
  void aListThatCannotBeKeptBesideOursSaysWhy() {
    QFETCH(QString, theirs);
    QFETCH(QString, said);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00001=a\r\n");
    testing_support::DialogScript script;
    script.choiceAnswers = {platform::Choice::Yes, platform::Choice::No};
    script.confirmAnswers = {false};  // do not close without the words
    auto w = p.Start();
    Add(*w, "cab");
    std::string lines;
    const int count = theirs == u"too_many"_s ? 16369 : 16368;
    for (int i = 0; i < count; ++i) lines += "00002=w" + std::to_string(i) + "\r\n";
    if (theirs == u"folder"_s) {
      fs::remove(p.Path("simple.wdb"));
      fs::create_directory(p.Path("simple.wdb"));
    } else {
      p.Write("simple.wdb", lines);
    }
    QVERIFY(!w->close());
    const QString asked = u"simple.wdb was changed by another program. Keep both sets of words?"_s;
    const QString loseThem =
        u"The words added since the last save cannot be saved. Close anyway and lose them?"_s;
    if (theirs == u"folder"_s) {
      QCOMPARE(script.Texts(),
               (QStringList{said.replace(u"<wdb>"_s, QString::fromStdString(p.Path("simple.wdb"))),
                            loseThem}));
      return;
    }
    QCOMPARE(script.Texts(), (QStringList{asked, said}));
    QCOMPARE(p.Read("simple.wdb"), lines);
    QVERIFY(w->close());
    QCOMPARE(p.Read("simple.wdb"), std::string("00001=a\r\n00006=cab\r\n"));
  }

  // The end from outside arrives while the close asks its question: the question goes,
  // and the close is made quietly, keeping both sets of words.
  void anEndFromOutsideDuringTheClosesQuestionClosesQuietly() {
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00001=a\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    Add(*w, "cab");
    p.Write("simple.wdb", "00024=x\r\n");
    QSignalSpy closed(w.get(), &MainWindow::closed);
    platform::setChoiceResponder([&](const platform::MessageRequest&) {
      w->closeQuietly();  // as SIGTERM would, from the event loop of the box
      return platform::Choice::Cancel;
    });
    QVERIFY(!w->close());
    platform::setChoiceResponder({});
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(p.Read("simple.wdb"), std::string("00001=a\r\n00006=cab\r\n00024=x\r\n"));
  }

  // A switch to a table that does not load changes nothing: the table that evaluates, its
  // list and the words added to it, the caption, the selection and what the close stores.
  void aFailedTableSwitchChangesNothing_data() {
    QTest::addColumn<QString>("broken");  // how b.tab fails
    QTest::newRow("too_large") << "too_large";
    QTest::newRow("vanished") << "vanished";
  }
  void aFailedTableSwitchChangesNothing() {
    QFETCH(QString, broken);
    Program p;
    p.Write("a.tab", kSimple);
    p.Write("a.wdb", "00001=a\r\n");
    p.Write("b.tab", broken == u"too_large"_s ? TooLargeTable() : std::string("a=100\r\n"));
    p.Settings("[Tables]\r\nLast Table=a.tab\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    Add(*w, "cab");
    auto* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    if (broken == u"vanished"_s) fs::remove(p.Path("b.tab"));
    ClickRow(list, 1);
    const QString expected = broken == u"too_large"_s
                                 ? u"Table Overflow, Reduce the size of your Table!"_s
                                 : u"Cannot open file "_s + QString::fromStdString(p.Path("b.tab"));
    QCOMPARE(script.Texts(), QStringList{expected});
    QCOMPARE(w->windowTitle(), u"Numoria [a.tab]"_s);
    QCOMPARE(w->workspace().activeTableFile, p.Path("a.tab"));
    QCOMPARE(w->workspace().activeWordListFile, p.Path("a.wdb"));
    QCOMPARE(list->itemIndex(), 0);
    Add(*w, "ab");  // still a.tab's values, into a.tab's list
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), u"3"_s);
    QVERIFY(w->close());
    QCOMPARE(p.Read("a.wdb"), std::string("00001=a\r\n00003=ab\r\n00006=cab\r\n"));
    QVERIFY(!p.Exists("b.wdb"));
    QCOMPARE(p.Setting("Tables", "Last Table"), std::string("a.tab"));
  }

  // With no table that loads, Calc gives 0 and Add (or Auto Add) stores nothing, says why
  // in the status line, and makes no word list for the broken table.
  void withoutALoadedTableNoWordIsStored_data() {
    QTest::addColumn<bool>("autoAdd");
    QTest::newRow("add") << false;
    QTest::newRow("auto_add") << true;
  }
  void withoutALoadedTableNoWordIsStored() {
    QFETCH(bool, autoAdd);
    Program p;
    p.Write("big.tab", TooLargeTable());
    p.Settings(std::string("[Options]\r\nAdd Word on Calc=") + (autoAdd ? "1" : "0") + "\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    Type(*w, "abc");
    child<QPushButton>(w, autoAdd ? "btnCCalculate" : "btnCAddWord")->click();
    QCOMPARE(child<QLabel>(w, "NumberSource")->text(), u"0"_s);
    QCOMPARE(StatusText(*w), QString::fromLatin1(shell::kNoTableStatus));
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(0));
    QVERIFY(w->close());
    QVERIFY(!p.Exists("big.wdb"));
  }

  // A list whose load stopped at a Ctrl-Z is never written back over: an Add says so in
  // the status line; the close, or a switch to another table, names the file and why, then
  // asks (No: the window stays, the table stays active).
  void aListReadInPartIsNeverWrittenOver_data() {
    QTest::addColumn<bool>("switchTable");
    QTest::addColumn<bool>("goOn");
    QTest::newRow("close_yes") << false << true;
    QTest::newRow("close_no") << false << false;
    QTest::newRow("switch_yes") << true << true;
    QTest::newRow("switch_no") << true << false;
  }
  void aListReadInPartIsNeverWrittenOver() {
    QFETCH(bool, switchTable);
    QFETCH(bool, goOn);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("zz.tab", "a=100\r\n");
    const std::string stored =
        "00001=a\r\n\x1A"
        "00002=b\r\n";
    p.Write("simple.wdb", stored);
    p.Settings("[Tables]\r\nLast Table=simple.tab\r\n");
    testing_support::DialogScript script;
    script.confirmAnswers = {goOn};
    auto w = p.Start();
    Add(*w, "cab");
    QCOMPARE(StatusText(*w),
             QString::fromLatin1("simple.wdb") + QString::fromLatin1(shell::kPartlyReadStatus));
    if (switchTable)
      ClickRow(child<platform::FileListBox>(w, "flbTSelectActiveTable"), 1);
    else
      QCOMPARE(w->close(), goOn);
    const QString question =
        switchTable
            ? u"The words added since the last save cannot be saved. Go on anyway and lose them?"_s
            : kLoseThem;
    QCOMPARE(
        script.Texts(),
        (QStringList{u"Cannot create file "_s + QString::fromStdString(p.Path("simple.wdb")) +
                         u"\nThe file was read only in part; writing it would lose the rest."_s,
                     question}));
    QCOMPARE(p.Read("simple.wdb"), stored);
    if (switchTable)
      QCOMPARE(w->workspace().activeTableFile, p.Path(goOn ? "zz.tab" : "simple.tab"));
    else
      QCOMPARE(w->isVisible(), !goOn);
  }

  // A list made read-only (0444) is not replaced, also for root: the reason is said, the
  // close asks, and the file keeps its bytes and its mode.
  void aReadOnlyListIsKept() {
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00001=a\r\n");
    const std::string file = p.Path("simple.wdb");
    ::chmod(file.c_str(), 0444);
    testing_support::DialogScript script;
    script.confirmAnswers = {true};
    auto w = p.Start();
    Add(*w, "cab");
    QVERIFY(w->close());
    QCOMPARE(script.Texts(), (QStringList{u"Cannot create file "_s + QString::fromStdString(file) +
                                              u"\nPermission denied"_s,
                                          kLoseThem}));
    QCOMPARE(p.Read("simple.wdb"), std::string("00001=a\r\n"));
    QCOMPARE(StatOf(file).st_mode & 07777, mode_t(0444));
  }

  // A program directory that cannot be written: the reason on a second line, then the
  // close asks; No keeps the window and its words. Root writes into any folder, so there
  // the fault-hook case of tst_main_window stands in for the folder.
  void aReadOnlyFolderAsksBeforeTheWordsGo_data() {
    QTest::addColumn<bool>("closeAnyway");
    QTest::newRow("no_keeps_the_window") << false;
    QTest::newRow("yes_closes") << true;
  }
  void aReadOnlyFolderAsksBeforeTheWordsGo() {
    QFETCH(bool, closeAnyway);
    if (::geteuid() == 0)
      QSKIP("root writes into a read-only folder: tst_program_process runs this case as nobody");
    Program p;
    p.Write("simple.tab", kSimple);
    testing_support::DialogScript script;
    script.confirmAnswers = {closeAnyway};
    auto w = p.Start();
    ::chmod(p.dir.c_str(), 0555);
    Add(*w, "cab");
    const bool closed = w->close();
    ::chmod(p.dir.c_str(), 0755);
    QCOMPARE(closed, closeAnyway);
    QCOMPARE(script.Texts(),
             (QStringList{u"Cannot create file "_s + QString::fromStdString(p.Path("simple.wdb")) +
                              u"\nPermission denied"_s,
                          kLoseThem}));
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(1));
  }

  // The list saves itself two seconds after the last change, measured on the window's
  // clock; its entries stay in memory as they were (unsorted), and the close then writes
  // nothing more.
  void aChangedListSavesItselfTwoSecondsAfterTheLastChange() {
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00002=b\r\n00001=a\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    auto now = shell::AutosaveScheduler::Clock::now();
    shell::AutosaveTimer& timer = w->autosaveTimer();
    timer.setClock([&now] { return now; });
    auto advance = [&](int ms) {
      now += std::chrono::milliseconds(ms);
      timer.clockMoved();
      QTest::qWait(1);
      QCoreApplication::processEvents();
    };
    Add(*w, "cab");
    advance(1500);
    Add(*w, "ab");  // the last change: the two seconds start again
    advance(1999);
    QCOMPARE(p.Read("simple.wdb"), std::string("00002=b\r\n00001=a\r\n"));
    advance(1);
    QTRY_COMPARE(p.Read("simple.wdb"),
                 std::string("00001=a\r\n00002=b\r\n00003=ab\r\n00006=cab\r\n"));
    QCOMPARE(w->workspace().wordList.ItemStrings(),
             (std::vector<std::string>{"00002=b", "00001=a", "00006=cab", "00003=ab"}));
    const struct stat saved = StatOf(p.Path("simple.wdb"));
    QVERIFY(w->close());
    QCOMPARE(StatOf(p.Path("simple.wdb")).st_ino, saved.st_ino);
    QCOMPARE(script.Texts(), QStringList());
  }

  // While a command only waits in a dialog (the Values editor, with its own event loop) the
  // list is whole and the save that fell due runs; while a command's work lets events run
  // (Recalc) the list may be half changed, and the save waits for the command's end.
  void theSaveByItselfWaitsOnlyForACommandsWork_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("savedDuring");
    QTest::newRow("values_editor_open") << u"Values1"_s << true;
    QTest::newRow("recalc_working") << u"Recalc1"_s << false;
  }
  void theSaveByItselfWaitsOnlyForACommandsWork() {
    QFETCH(QString, command);
    QFETCH(bool, savedDuring);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00001=a\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    auto now = shell::AutosaveScheduler::Clock::now();
    shell::AutosaveTimer& timer = w->autosaveTimer();
    timer.setClock([&now] { return now; });
    Add(*w, "cab");
    std::optional<std::string> during;
    auto waitThere = [&] {
      now += std::chrono::seconds(10);
      timer.clockMoved();
      QTest::qWait(5);
      during = p.Read("simple.wdb");
    };
    platform::setModalHook([&](QDialog* dialog) {
      waitThere();
      dialog->close();
      return 0;
    });
    if (!savedDuring) QTimer::singleShot(0, w.get(), waitThere);  // in the work's events
    child<QAction>(w, qPrintable(command))->trigger();
    platform::setModalHook({});
    const std::string saved = "00001=a\r\n00006=cab\r\n";
    QCOMPARE(during, std::optional<std::string>(savedDuring ? saved : "00001=a\r\n"));
    now += shell::AutosaveScheduler::kDelay;
    timer.clockMoved();
    QTRY_COMPARE(p.Read("simple.wdb"), saved);
  }

  // An end from outside (SIGTERM, SIGHUP) while a command waits in a dialog writes the words
  // at once, since the session may kill the program before anyone answers; the close follows
  // when the dialog is gone. While a command's work has the list half changed, nothing is
  // written until the work is done; then the words go, and the close saves.
  void anEndFromOutsideDuringACommandSavesAsSoonAsTheListIsWhole_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("inADialog");  // else in the events of the command's work
    QTest::addColumn<QString>("stored");
    const QString added = u"00001=a\r\n00006=cab\r\n"_s;
    QTest::newRow("select_value_prompt") << u"SelectValue1"_s << true << added;
    QTest::newRow("values_editor") << u"Values1"_s << true << added;
    QTest::newRow("import_file_dialog") << u"ImportText1"_s << true << added;
    QTest::newRow("recalc_working") << u"Recalc1"_s << false << added;
    QTest::newRow("import_working")
        << u"ImportText1"_s << false << u"00001=a\r\n00003=ab\r\n00006=cab\r\n"_s;
  }
  void anEndFromOutsideDuringACommandSavesAsSoonAsTheListIsWhole() {
    QFETCH(QString, command);
    QFETCH(bool, inADialog);
    QFETCH(QString, stored);
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00001=a\r\n");
    p.Write("words.txt", "ab");
    testing_support::DialogScript script;
    auto w = p.Start();
    Add(*w, "cab");
    QSignalSpy closed(w.get(), &MainWindow::closed);
    std::optional<std::string> during;
    bool duringTheCommand = false;
    auto endFromOutside = [&] {
      duringTheCommand = w->commandRunning();
      w->closeQuietly();  // as SIGTERM would, from the event loop there
      QTest::qWait(5);
      during = p.Read("simple.wdb");
    };
    platform::setInputResponder([&](const QString&, const QString&, const QString&) {
      endFromOutside();
      return std::optional<QString>();
    });
    platform::setFileResponder([&](const platform::FileDialogRequest&) {
      if (!inADialog) return std::optional<QString>(QString::fromStdString(p.Path("words.txt")));
      endFromOutside();
      return std::optional<QString>();
    });
    platform::setModalHook([&](QDialog*) {
      if (!inADialog) return int(QDialog::Accepted);  // the import's split mode
      endFromOutside();
      return int(QDialog::Rejected);
    });
    if (!inADialog) QTimer::singleShot(0, w.get(), endFromOutside);
    child<QAction>(w, qPrintable(command))->trigger();
    platform::setModalHook({});
    QVERIFY(duringTheCommand);
    QCOMPARE(during, std::optional<std::string>(inADialog ? stored.toStdString() : "00001=a\r\n"));
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(p.Read("simple.wdb"), stored.toStdString());
  }

  // A save by itself that fails says so in the status line (no box: nobody asked for it),
  // leaves the file whole, and the words still reach it: the notice goes once a later save
  // by itself gets through, and the close saves what is left.
  void aFailedSaveByItselfIsSaidAndTheCloseSavesLater() {
    Program p;
    p.Write("simple.tab", kSimple);
    p.Write("simple.wdb", "00001=a\r\n");
    testing_support::DialogScript script;
    auto w = p.Start();
    auto now = shell::AutosaveScheduler::Clock::now();
    w->autosaveTimer().setClock([&now] { return now; });
    const std::string wdb = p.Path("simple.wdb");
    engine::SetWriteFaultHook(
        [wdb](const std::string& path, engine::WriteStep) { return path == wdb; });
    Add(*w, "cab");
    now += shell::AutosaveScheduler::kDelay;
    w->autosaveTimer().clockMoved();
    QTRY_COMPARE(StatusText(*w), u"Cannot create file simple.wdb Input/output error"_s);
    QCOMPARE(p.Read("simple.wdb"), std::string("00001=a\r\n"));
    QCOMPARE(script.Texts(), QStringList());
    engine::SetWriteFaultHook({});
    Add(*w, "d");
    now += shell::AutosaveScheduler::kDelay;
    w->autosaveTimer().clockMoved();
    QTRY_COMPARE(p.Read("simple.wdb"), std::string("00001=a\r\n00004=d\r\n00006=cab\r\n"));
    QCOMPARE(StatusText(*w), QString());
    Add(*w, "e");
    QVERIFY(w->close());
    QCOMPARE(p.Read("simple.wdb"), std::string("00001=a\r\n00004=d\r\n00005=e\r\n00006=cab\r\n"));
  }

  // "Last Table": bare when in the program directory, ignored unless it names a *.tab
  // (any letter case), found without regard to letter case.
  void theLastTableIsStoredBareAndReadWithCare_data() {
    QTest::addColumn<QString>("stored");  // "<dir>" stands for the program directory
    QTest::addColumn<QString>("active");
    QTest::newRow("full_path") << "<dir>/b.tab"
                               << "b.tab";
    QTest::newRow("other_case") << "B.TAB"
                                << "b.tab";
    QTest::newRow("not_a_table") << "<dir>/b.wdb"
                                 << "a.tab";
    QTest::newRow("upper_case_extension") << "<dir>/c.TAB"
                                          << "c.TAB";
  }
  void theLastTableIsStoredBareAndReadWithCare() {
    QFETCH(QString, stored);
    QFETCH(QString, active);
    Program p;
    p.Write("a.tab", kSimple);
    p.Write("b.tab", "a=2\r\n");
    p.Write("b.wdb", "00002=a\r\n");
    p.Write("c.TAB", "a=3\r\n");
    p.Settings("[Tables]\r\nLast Table=" +
               stored.replace(u"<dir>"_s, QString::fromStdString(p.dir)).toStdString() + "\r\n");
    auto w = p.Start();
    QCOMPARE(w->workspace().activeTableFile, p.Path(active.toStdString()));
    QVERIFY(w->close());
    QCOMPARE(p.Setting("Tables", "Last Table"), active.toStdString());
    QCOMPARE(p.Read("b.wdb"), std::string("00002=a\r\n"));
  }

  // Tables whose names differ only in letter case: each has its own list, the caption
  // names the table as it is spelled, and Delete removes only the deleted table's list.
  void caseTwinTablesKeepTheirOwnLists() {
    Program p;
    p.Write("X.tab", kSimple);
    p.Write("x.tab", "a=100\r\n");
    p.Write("x.wdb", "00100=a\r\n");
    p.Settings("[Tables]\r\nLast Table=X.tab\r\n");
    testing_support::DialogScript script;
    script.confirmAnswers = {true};
    auto w = p.Start();
    QCOMPARE(w->windowTitle(), u"Numoria [X.tab]"_s);
    QCOMPARE(w->workspace().activeWordListFile, p.Path("X.wdb"));
    QCOMPARE(w->workspace().wordList.Count(), std::size_t(0));
    Add(*w, "cab");
    child<QAction>(w, "Delete1")->trigger();
    QVERIFY(!p.Exists("X.tab"));
    QVERIFY(!p.Exists("X.wdb"));
    QCOMPARE(p.Read("x.wdb"), std::string("00100=a\r\n"));
    QCOMPARE(w->windowTitle(), u"Numoria [x.tab]"_s);
  }
};

QTEST_MAIN(TestWordListSafety)
#include "tst_word_list_safety.moc"
