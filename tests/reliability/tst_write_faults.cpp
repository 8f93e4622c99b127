// Every write the program makes, failed at each step of the atomic replace, through the
// real main window: the old file survives, the user is told which file, the busy state and
// the command guard end, and the program keeps the state it had before the command.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <optional>
#include "support/child.h"

#include "engine/file_names.h"
#include "engine/text.h"
#include "pads/custom_pad.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "reports/results_window.h"
#include "support/dialog_script.h"
#include "support/program_dir.h"
#include "tables/list_editor.h"
#include "tables/new_table_dialog.h"

using testing_support::child;
using testing_support::findNamed;
using testing_support::popupEntry;

using engine::WriteStep;
using shell::MainWindow;
using testing_support::ProgramDir;

namespace {

const char kWords[] = "00006=abc\r\n";
const char kReport[] = "Value,Word,Description,Table\r\n00001,old,,x\r\n";
const char kPad[] = "x\r\ny\r\n";
const char kOtherPad[] = "keep\r\n";
const char kSettings[] = "[Keep]\r\nk=v\r\n";

// One running program over the fixture, with every dialog answered by the case.
struct Run {
  ProgramDir p;
  std::optional<testing_support::DialogScript> script;
  std::unique_ptr<MainWindow> w;
  std::function<void(tables::ListEditor*)> onEditor;
  int editorShows = 0;

  Run() {
    p.Write("a.tab", testing_support::kDefaultTable);
    p.Write("a.wdb", kWords);
    p.Write("b.tab", "a=2\r\n");
    p.Write("b.wdb", "00002=a\r\n");
    p.Write("old.rpt", kReport);
    p.Write("old.pad", kPad);
    p.Write("other.pad", kOtherPad);
    p.Settings(std::string("[Tables]\r\nLast Table=") + p.Path("a.tab") + "\r\n" + kSettings);
    // Set before the window starts, so dialogs opened from then on are answered by this lambda
    // instead of waiting for a user. It captures this, which is why ~Run has to take it out again.
    platform::setModalHook([this](QDialog* d) {
      if (auto* editor = qobject_cast<tables::ListEditor*>(d)) {
        // Counts repeat showings too, so zero proves that a command stopped before its editor
        // opened.
        ++editorShows;
        // Brought back after a failed write, with the text: the user gives it up.
        if (!child<QDialogButtonBox>(editor, "btnsRetry")->isHidden()) {
          // btnsRetry is visible when the editor comes back after a failed write. Running onEditor
          // again would retype the text and, with the fault still set, fail once more, so the
          // retry has to end here.
          child<QPushButton>(editor, "btnCancel")->click();
          return 0;
        }
        if (onEditor) onEditor(editor);
      }
      // Closing is the step that sends the text typed by onEditor on to be saved. An editor with
      // no onEditor, or a dialog of another type, is closed untouched.
      d->close();
      return 0;
    });
    w = p.Start();
    script.emplace();
    // An entry not yet in a.wdb: a failed save must not lose it.
    child<QComboBox>(w, "AlphaSource")->setEditText(QStringLiteral("def"));
    child<QPushButton>(w, "btnCAddWord")->click();
  }
  ~Run() {
    // The window goes first, while the hook can still answer a dialog it may open. Clearing the
    // hook afterwards keeps it from pointing at a destroyed Run.
    w.reset();
    platform::setModalHook({});
  }

  int Row(platform::FileListBox* list, const std::string& name) const {
    return list->rowOf(p.Path(name));
  }
  pads::CustomPad* Pad() const {
    const auto pads = w->findChildren<pads::CustomPad*>();
    return pads.isEmpty() ? nullptr : pads.front();
  }
  QList<reports::ResultsWindow*> Grids() const {
    return w->findChildren<reports::ResultsWindow*>();
  }
  // A custom pad holding old.pad, opened without faults.
  pads::CustomPad* OpenPad() {
    child<QAction>(w, "Custom1")->trigger();
    script->fileAnswers.push_back(QString::fromStdString(p.Path("old.pad")));
    child<QPushButton>(Pad(), "btnOpen")->click();
    return Pad();
  }
  void Inquire() {
    child<platform::FileListBox>(w, "flbRSelectedTables")
        ->item(Row(child<platform::FileListBox>(w, "flbRSelectedTables"), "a.tab"))
        ->setSelected(true);
    child<QPushButton>(w, "btnRAll")->click();
  }
};

void Retype(tables::ListEditor* editor, const QString& text) {
  // Select and insert works like typing over the text: it stays an undoable edit and marks the
  // document modified, where setPlainText would reset both.
  child<QPlainTextEdit>(editor, "memEdit")->selectAll();
  child<QPlainTextEdit>(editor, "memEdit")->insertPlainText(text);
}

void EditFirstValue(tables::ListEditor* editor) {
  // The table's first line is a=1, so replacing three characters turns a=1, b=2 into a=100, b=2. A
  // longer first line would leave its tail behind the new value.
  QString t = child<QPlainTextEdit>(editor, "memEdit")->toPlainText();
  Retype(editor, t.replace(0, 3, QStringLiteral("a=100")));
}

std::vector<std::string> Words(Run& r) {
  return r.w->workspace().wordList.ItemStrings();
}

// Table switch, close, inquiry, Words, Values, New: the entry added in memory is kept
// and the previous table stays active.
void ExpectPreviousTableAndWords(Run& r) {
  // A failing QCOMPARE returns from this helper but not from the case that called it; the row is
  // still marked as failed.
  QCOMPARE(r.w->workspace().activeTableFile, r.p.Path("a.tab"));
  QCOMPARE(r.w->workspace().activeWordListFile, r.p.Path("a.wdb"));
  QCOMPARE(r.w->windowTitle(), QStringLiteral("Numoria [a.tab]"));
  // The second entry exists in memory alone while a.wdb cannot be written, so a reload from disk
  // would drop it and leave just 00006=abc.
  QCOMPARE(Words(r), (std::vector<std::string>{"00006=abc", "00015=def"}));
  // The value tells the tables apart: 1 in the old a.tab, 2 in b.tab, 100 after EditFirstValue and
  // 7 in the table typed for New.
  QCOMPARE(r.w->workspace().table.EvaluateText("a"), 1);
}

void ExpectNoNewTable(Run& r) {
  ExpectPreviousTableAndWords(r);
  // New makes two files, a table and its word list. Whichever write fails, neither may be left
  // behind, on disk or in the two lists.
  QVERIFY(!r.p.ReadName("fresh.tab"));
  QVERIFY(!r.p.ReadName("fresh.wdb"));
  QCOMPARE(r.Row(child<platform::FileListBox>(r.w, "flbTSelectActiveTable"), "fresh.tab"), -1);
  QCOMPARE(r.Row(child<platform::FileListBox>(r.w, "flbRSelectedTables"), "fresh.tab"), -1);
}

void ExpectPadAsOpened(Run& r) {
  pads::CustomPad* pad = r.Pad();
  QVERIFY(pad);
  QCOMPARE(pad->padEntries(), (std::vector<std::string>{"x", "y"}));
  QCOMPARE(pad->padFileName(), r.p.Path("old.pad"));
  QCOMPARE(pad->windowTitle(), QStringLiteral("Custom Key Pad [old.pad]"));
  // old.pad has two lines, so button 1 shows x, button 2 is usable and button 3, which has no
  // entry, is disabled.
  QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(1))->text(),
           QStringLiteral("x"));
  QVERIFY(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(2))->isEnabled());
  QVERIFY(!findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(3))->isEnabled());
  QVERIFY(child<QPushButton>(pad, "btnChange")->isEnabled() &&
          child<QPushButton>(pad, "btnSaveAs")->isEnabled());
}

struct WriteCase {
  const char* name;
  const char* file;  // the file whose write fails; "" for the settings file
  int passes;        // writes of that file let through before the faulty one
  const char* message;
  std::function<void(Run&)> act;
  std::function<void(Run&)> check;
};

// Built on the first call and kept, so the data function and the test index the same vector and a
// row can carry a plain int.
const std::vector<WriteCase>& Cases() {
  static const std::vector<WriteCase> cases = {
      {"wordlist_on_table_switch", "a.wdb", 0, "Cannot create file ",
       [](Run& r) {
         // List items are not widgets, so the click goes to the viewport at the middle of b.tab's
         // rectangle, which visualItemRect gives in viewport coordinates.
         QTest::mouseClick(
             child<platform::FileListBox>(r.w, "flbTSelectActiveTable")->viewport(), Qt::LeftButton,
             {},
             child<platform::FileListBox>(r.w, "flbTSelectActiveTable")
                 ->visualItemRect(
                     child<platform::FileListBox>(r.w, "flbTSelectActiveTable")
                         ->item(r.Row(child<platform::FileListBox>(r.w, "flbTSelectActiveTable"),
                                      "b.tab")))
                 .center());
       },
       [](Run& r) {
         ExpectPreviousTableAndWords(r);
         QCOMPARE(child<platform::FileListBox>(r.w, "flbTSelectActiveTable")->itemIndex(),
                  r.Row(child<platform::FileListBox>(r.w, "flbTSelectActiveTable"), "a.tab"));
       }},
      {"wordlist_on_close", "a.wdb", 0, "Cannot create file ",
       [](Run& r) { QVERIFY(!r.w->close()); },
       [](Run& r) {
         QVERIFY(r.w->isVisible());
         ExpectPreviousTableAndWords(r);
       }},
      {"wordlist_before_inquiry", "a.wdb", 0, "Cannot create file ", [](Run& r) { r.Inquire(); },
       [](Run& r) {
         // An inquiry reads the word lists from disk, so the unsaved entry is written first. When
         // that fails there is no results window, rather than one that lacks def.
         QVERIFY(r.Grids().isEmpty());
         ExpectPreviousTableAndWords(r);
       }},
      {"wordlist_before_words_editor", "a.wdb", 0, "Cannot create file ",
       [](Run& r) { child<QAction>(r.w, "Words1")->trigger(); },
       [](Run& r) {
         QCOMPARE(r.editorShows, 0);
         ExpectPreviousTableAndWords(r);
       }},
      {"wordlist_after_values_edit", "a.wdb", 0, "Cannot create file ",
       [](Run& r) {
         r.onEditor = EditFirstValue;
         child<QAction>(r.w, "Values1")->trigger();
       },
       [](Run& r) {
         // The edit itself reached its file; nothing was reloaded over the unsaved entry.
         QVERIFY(r.p.ReadName("a.tab")->starts_with("a=100\r\nb=2\r\n"));
         // a.tab now says a=100, yet a is still worth 1 here: the table in memory was not reloaded
         // after the word list failed to save.
         ExpectPreviousTableAndWords(r);
       }},
      {"wordlist_before_new", "a.wdb", 0, "Cannot create file ",
       [](Run& r) {
         r.script->inputAnswers.push_back(QStringLiteral("fresh"));
         child<QAction>(r.w, "New1")->trigger();
       },
       [](Run& r) {
         QCOMPARE(r.editorShows, 0);
         ExpectNoNewTable(r);
       }},
      {"table_from_values", "a.tab", 0, "Cannot create file ",
       [](Run& r) {
         r.onEditor = EditFirstValue;
         child<QAction>(r.w, "Values1")->trigger();
       },
       [](Run& r) {
         QCOMPARE(r.p.ReadName("a.wdb"), std::optional<std::string>(kWords));
         ExpectPreviousTableAndWords(r);
       }},
      {"new_table_file", "fresh.tab", 0, "Cannot create file ",
       [](Run& r) {
         r.onEditor = [](tables::ListEditor* e) { Retype(e, QStringLiteral("a=7\r\n")); };
         r.script->inputAnswers.push_back(QStringLiteral("fresh"));
         child<QAction>(r.w, "New1")->trigger();
       },
       ExpectNoNewTable},
      {"new_empty_wordlist", "fresh.wdb", 0, "Cannot create file ",
       [](Run& r) {
         r.script->inputAnswers.push_back(QStringLiteral("fresh"));
         child<QAction>(r.w, "New1")->trigger();
       },
       ExpectNoNewTable},
      {"new_replacing_table", "b.tab", 0, "Cannot create file ",
       [](Run& r) {
         r.onEditor = [](tables::ListEditor* e) { Retype(e, QStringLiteral("a=7\r\n")); };
         r.script->inputAnswers.push_back(QStringLiteral("b"));
         r.script->confirmAnswers.push_back(true);
         child<QAction>(r.w, "New1")->trigger();
       },
       [](Run& r) {
         // The fault hits b.tab, but its word list must survive as well: the pair is replaced
         // together or not at all.
         QCOMPARE(r.p.ReadName("b.wdb"), std::optional<std::string>("00002=a\r\n"));
         ExpectPreviousTableAndWords(r);
       }},
      {"new_replacing_wordlist", "b.wdb", 0, "Cannot create file ",
       [](Run& r) {
         r.script->inputAnswers.push_back(QStringLiteral("b"));
         r.script->confirmAnswers.push_back(true);
         child<QAction>(r.w, "New1")->trigger();
       },
       [](Run& r) {
         // A New that failed leaves the table it was to replace as it was.
         QCOMPARE(r.p.ReadName("b.tab"), std::optional<std::string>("a=2\r\n"));
         ExpectPreviousTableAndWords(r);
       }},
      {"report_save", "old.rpt", 0, "Cannot create file ",
       [](Run& r) {
         // The inquiry saves a.wdb on the way. That write passes, because the hook matches old.rpt
         // by name.
         r.Inquire();
         QCOMPARE(r.Grids().size(), 1);
         r.script->fileAnswers.push_back(QString::fromStdString(r.p.Path("old.rpt")));
         child<QAction>(r.Grids().front(), "Save2")->trigger();
       },
       [](Run& r) {
         QCOMPARE(r.Grids().size(), 1);
         QCOMPARE(r.Grids().front()->rowCount(), 3);
       }},
      {"pad_new_over_existing", "old.pad", 0, "Cannot create file ",
       [](Run& r) {
         r.OpenPad();
         r.onEditor = [](tables::ListEditor* e) { Retype(e, QStringLiteral("n")); };
         r.script->inputAnswers.push_back(QStringLiteral("old"));
         r.script->confirmAnswers.push_back(true);
         child<QPushButton>(r.Pad(), "btnNew")->click();
       },
       ExpectPadAsOpened},
      {"pad_new", "fresh.pad", 0, "Cannot create file ",
       [](Run& r) {
         r.OpenPad();
         r.script->inputAnswers.push_back(QStringLiteral("fresh"));
         child<QPushButton>(r.Pad(), "btnNew")->click();
       },
       [](Run& r) {
         // A new pad's file is written before its editor opens, so a failure there ends the
         // command with no editor shown.
         QCOMPARE(r.editorShows, 0);
         ExpectPadAsOpened(r);
       }},
      {"pad_change", "old.pad", 0, "Cannot create file ",
       [](Run& r) {
         r.OpenPad();
         r.onEditor = [](tables::ListEditor* e) { Retype(e, QStringLiteral("changed")); };
         child<QPushButton>(r.Pad(), "btnChange")->click();
       },
       ExpectPadAsOpened},
      {"pad_save_as", "other.pad", 0, "Cannot create file ",
       [](Run& r) {
         r.OpenPad();
         r.script->fileAnswers.push_back(QString::fromStdString(r.p.Path("other.pad")));
         child<QPushButton>(r.Pad(), "btnSaveAs")->click();
       },
       ExpectPadAsOpened},
      {"settings_on_close", "", 0, "Unable to write to ", [](Run& r) { QVERIFY(r.w->close()); },
       [](Run& r) {
         // Closing goes on so the words are not lost with the settings.
         QCOMPARE(r.p.ReadName("a.wdb"), std::optional<std::string>("00006=abc\r\n00015=def\r\n"));
       }},
  };
  return cases;
}

const char* StepName(WriteStep step) {
  switch (step) {
    case WriteStep::CreateTemp:
      return "create_temp";
    case WriteStep::Write:
      return "write";
    case WriteStep::Flush:
      return "flush";
    case WriteStep::Rename:
      return "rename";
    case WriteStep::Backup:
      return "backup";
    case WriteStep::Restore:
      return "restore";
  }
  return "";
}

}  // namespace

// Each row starts the program, notes the target file, makes one write step fail, runs the command
// and then compares the file, the messages and the program's state. Qt pairs the test with the
// _data function by name, so the two must be renamed together.
class TestWriteFaults : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Runs after each row. The hook captures locals of the test by reference, so it must not be left
  // set for the next one.
  void cleanup() { engine::SetWriteFaultHook({}); }

  void failedWriteKeepsTheOldFileAndTheState_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("step");
    for (std::size_t i = 0; i < Cases().size(); ++i)
      for (WriteStep step :
           {WriteStep::CreateTemp, WriteStep::Write, WriteStep::Flush, WriteStep::Rename})
        QTest::addRow("%s/%s", Cases()[i].name, StepName(step))
            << static_cast<int>(i) << static_cast<int>(step);
  }
  void failedWriteKeepsTheOldFileAndTheState() {
    QFETCH(int, index);
    QFETCH(int, step);
    const WriteCase& c = Cases()[static_cast<std::size_t>(index)];
    Run r;
    const std::string target = *c.file ? r.p.Path(c.file) : r.p.settings;
    // Empty for a file that does not exist yet, such as fresh.tab. The comparison at the end then
    // demands that it is still absent.
    const std::optional<std::string> before = r.p.ReadPath(target);

    int writes = 0, faults = 0;
    std::string faulted;
    const std::string name = engine::AsciiLower(engine::NamePart(target));
    engine::SetWriteFaultHook([&](const std::string& path, WriteStep s) {
      const bool same =
          *c.file ? engine::AsciiLower(engine::NamePart(path)) == name : path == target;
      if (!same) return false;
      // CreateTemp opens each write, so writes are counted there. The count comes before the test
      // below: with passes 0 a CreateTemp fault would otherwise see 0 <= 0 and let the first write
      // through.
      if (s == WriteStep::CreateTemp) ++writes;
      // With passes 1 the first write counts 1 <= 1 and goes through at each step; the second
      // counts 2 and fails at the chosen step. With passes 0 the first one fails.
      if (writes <= c.passes || s != static_cast<WriteStep>(step)) return false;
      ++faults;
      faulted = path;
      return true;
    });
    c.act(r);
    engine::SetWriteFaultHook({});

    // Guards against a row that passes its file comparison just because the command never got as
    // far as writing.
    QVERIFY2(faults > 0, "the write was never attempted");
    QStringList shown;  // the questions asked on the way are not failures
    for (const platform::MessageRequest& m : r.script->messages)
      if (m.kind != platform::MsgKind::Confirm) shown << m.text;
    // A file's message has the system's reason on a line of its own (the hook fails as the
    // disk would: EIO).
    const QString reason = QString::fromUtf8(c.message).startsWith(QStringLiteral("Cannot create"))
                               ? QStringLiteral("\nInput/output error")
                               : QString();
    // Joining the texts makes an extra or a missing message show up as a difference: one failure
    // has to give exactly one message, with the path the hook saw last.
    QCOMPARE(shown.join(QStringLiteral(" | ")),
             QString::fromUtf8(c.message) + QString::fromStdString(faulted) + reason);
    QCOMPARE(r.p.ReadPath(target), before);
    QCOMPARE(r.p.Leftovers(), QStringList());
    QVERIFY(!r.w->isBusy());
    QVERIFY(!r.w->commandRunning());
    // overrideCursor is null when no override is set, so a wait cursor that was not restored is
    // caught here.
    QVERIFY(!QApplication::overrideCursor());
    c.check(r);
  }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestWriteFaults)
#include "tst_write_faults.moc"
