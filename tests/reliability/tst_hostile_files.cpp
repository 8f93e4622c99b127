// Files no user means to make, beside the executable, opened through the real windows:
// the program neither crashes nor hangs, and says what the failure is where it has words.
#include <unistd.h>
#include "support/child.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <random>

#include "pads/custom_pad.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/profile_file.h"
#include "reports/results_window.h"
#include "support/dialog_script.h"
#include "support/program_dir.h"
#include "tables/list_editor.h"

using testing_support::child;
using testing_support::findNamed;
using testing_support::popupEntry;

using shell::MainWindow;
using testing_support::ProgramDir;

namespace {

// Expected both for a table that is too large and for one that cannot be read, as the case with
// the unreadable files shows.
constexpr QLatin1StringView kOverflow("Table Overflow, Reduce the size of your Table!");
constexpr QLatin1StringView kWdbOverflow("Table Overflow, Reduce the size of your Word WDB File!");
constexpr QLatin1StringView kCapacity("Capacity exceeded.  Use an external editor.");

// Reserves the full size first, since one case builds about 50 megabytes this way.
std::string Repeat(const std::string& s, std::size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += s;
  return out;
}

std::string Junk(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

struct Session {
  ProgramDir p;
  // Left empty until Start, which makes it just before the window, so that messages shown during
  // start-up are recorded as well.
  std::optional<testing_support::DialogScript> script;
  std::unique_ptr<MainWindow> w;
  int editorShows = 0;

  Session() {
    // Takes the place of running a modal window: the dialog is closed at once, so the test cannot
    // block on it. List editors are counted, which is how a case can tell whether an editor was
    // opened or the command stopped earlier.
    platform::setModalHook([this](QDialog* d) {
      if (qobject_cast<tables::ListEditor*>(d)) ++editorShows;
      d->close();
      return 0;
    });
  }
  ~Session() {
    // The window goes first, while the hook still answers whatever it may open on the way out. The
    // hook must go next, since it captures this Session.
    w.reset();
    platform::setModalHook({});
  }
  // Call it after the files of the case are written. The window pointer is null before that.
  void Start() {
    script.emplace();
    w = p.Start();
  }
  int Row(platform::FileListBox* list, const std::string& name) const {
    return list->rowOf(p.Path(name));
  }
  void Select(const std::string& name) {
    platform::FileListBox* list = child<platform::FileListBox>(w, "flbTSelectActiveTable");
    const int row = Row(list, name);
    QVERIFY2(row >= 0, name.c_str());
    list->setItemIndex(row);  // as a click: the change handler switches tables
  }
  // Selects the table's row and then presses the button, in that order, because the inquiry works
  // on the selected rows.
  void InquireAll(const std::string& name) {
    const int row = Row(child<platform::FileListBox>(w, "flbRSelectedTables"), name);
    QVERIFY2(row >= 0, name.c_str());
    child<platform::FileListBox>(w, "flbRSelectedTables")->item(row)->setSelected(true);
    child<QPushButton>(w, "btnRAll")->click();
  }
  int Grids() const { return static_cast<int>(w->findChildren<reports::ResultsWindow*>().size()); }
  // Goes through the entry box and the button as a user would, and returns what the window then
  // shows. A table that failed to load gives "0".
  QString Calc(const QString& text) {
    child<QComboBox>(w, "AlphaSource")->setEditText(text);
    child<QPushButton>(w, "btnCCalculate")->click();
    return child<QLabel>(w, "NumberSource")->text();
  }
  QStringList Shown() const {
    QStringList out;
    // Confirmations are left out, so the expected lists hold only what the user is told and not
    // what is asked.
    for (const platform::MessageRequest& m : script->messages)
      if (m.kind != platform::MsgKind::Confirm) out << m.text;
    return out;
  }
};

// One bad set of files. The make function writes them before the program starts, and use then
// works the windows. Messages from both start-up and use count, in the order they appear.
struct HostileCase {
  const char* name;
  std::function<void(ProgramDir&)> make;
  std::function<void(Session&)> use;
  QStringList messages;  // what the user is told, in order
  bool needsNonRoot = false;
};

// Gives a case one good table in which a, b and c count 1, 2 and 3, so "abc" comes to 6.
void WithSimple(ProgramDir& p) {
  p.Write("a.tab", testing_support::kDefaultTable);
}
// Makes the named file the table that is opened at start, so its failure happens during start-up
// and not at a later switch.
void LastTable(ProgramDir& p, const std::string& name) {
  p.Settings("[Tables]\r\nLast Table=" + p.Path(name) + "\r\n");
}

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"binary_table",
       [](ProgramDir& p) {
         WithSimple(p);
         p.Write("bin.tab", Junk(4000, 1));
         p.Write("bin.wdb", Junk(4000, 2));
         LastTable(p, "bin.tab");
       },
       [](Session& s) {
         s.Calc(QStringLiteral("abc"));
         child<QAction>(s.w, "Values1")->trigger();
         child<QAction>(s.w, "Words1")->trigger();
         s.InquireAll("bin.tab");
         child<QAction>(s.w, "Recalc1")->trigger();
         // Values and Words each open their editor even on random bytes. Neither is turned away.
         QCOMPARE(s.editorShows, 2);
       },
       // Random bytes make UTF-8 characters here and there: the load says it reads them as
       // 8-bit, once.
       {QStringLiteral("bin.tab is read as an 8-bit table: line 1 is not UTF-8, so its letters "
                       "beyond ASCII are read as Latin-1.")}},
      {"table_of_50_megabytes",
       [](ProgramDir& p) {
         WithSimple(p);
         // The line is 9 + 1 + 9 characters plus CR LF, 21 bytes, so the division gives just under
         // 50 megabytes of whole lines.
         p.Write("big.tab", Repeat("abcdefghi=123456789\r\n", 50 * 1024 * 1024 / 21));
         LastTable(p, "a.tab");
       },
       [](Session& s) {
         // The switch fails, so a.tab stays active and Values opens it.
         s.Select("big.tab");
         QCOMPARE(s.w->workspace().activeTableFile, s.p.Path("a.tab"));
         child<QAction>(s.w, "Values1")->trigger();
         QCOMPARE(s.editorShows, 1);
       },
       {kOverflow}},
      {"one_line_of_100000_bytes",
       [](ProgramDir& p) {
         WithSimple(p);
         // The first line is good on purpose. The long second line fails the whole load, and "a"
         // must then count 0 and not 1.
         p.Write("long.tab", "a=1\r\n" + std::string(100000, 'x') + "=5\r\n");
         LastTable(p, "long.tab");
       },
       [](Session& s) {
         QCOMPARE(s.Calc(QStringLiteral("a")),
                  QStringLiteral("0"));  // nothing of the failed table is used
         child<QAction>(s.w, "Values1")->trigger();
         QCOMPARE(s.editorShows, 0);
       },
       {kOverflow, kCapacity}},
      {"table_of_20000_lines",
       [](ProgramDir& p) {
         WithSimple(p);
         std::string lines;
         // Each line is short and well formed here, so only their sum is too much for the table.
         for (int i = 0; i < 20000; ++i) lines += "k" + std::to_string(i) + "=1\r\n";
         p.Write("many.tab", lines);
         LastTable(p, "a.tab");
       },
       [](Session& s) {
         s.Select("many.tab");
         QCOMPARE(s.Calc(QStringLiteral("abc")),
                  QStringLiteral("6"));  // the table in memory is unchanged
       },
       {kOverflow}},
      {"nul_and_ctrl_z_inside_lines",
       [](ProgramDir& p) {
         // The length is given because a string made from the literal alone would end at the NUL.
         // It must match the bytes exactly: 5 + 6 + 6 + 5 = 22.
         p.Write("nul.tab", std::string("a=1\r\nb\0=2\r\nc=3\x1A\r\nd=4\r\n", 22));
         p.Write("nul.wdb", std::string("00001=a\0b : x\r\n00003=c\x1Atail\r\n", 29));
         LastTable(p, "nul.tab");
       },
       [](Session& s) {
         // The NUL goes with the other unprintables from the key; the Ctrl-Z ends the table
         // after c=3, so d counts nothing.
         QCOMPARE(s.Calc(QStringLiteral("abcd")), QStringLiteral("6"));
         // Both lines are loaded, although one has a NUL and the other a Ctrl-Z in the middle.
         QCOMPARE(s.w->workspace().wordList.Count(), std::size_t(2));
         child<QAction>(s.w, "Values1")->trigger();
         s.InquireAll("nul.tab");
         QCOMPARE(s.Grids(), 1);
         QCOMPARE(s.w->findChildren<reports::ResultsWindow*>().front()->rowCount(), 3);
       },
       {}},
      {"word_list_without_equals",
       [](ProgramDir& p) {
         WithSimple(p);
         // A bare word, a word with a description, an empty line and a lone equals sign. None of
         // them may bring up a message in the inquiry, the recalculation or the editor.
         p.Write("a.wdb", "hello\r\nabc : first\r\n\r\n=\r\n");
         LastTable(p, "a.tab");
       },
       [](Session& s) {
         s.InquireAll("a.tab");
         QCOMPARE(s.Grids(), 1);
         child<QAction>(s.w, "Recalc1")->trigger();
         child<QAction>(s.w, "Words1")->trigger();
         QVERIFY(s.w->close());
       },
       {}},
      {"word_list_of_20000_lines",
       [](ProgramDir& p) {
         WithSimple(p);
         p.Write("a.wdb", Repeat("00006=abc\r\n", 20000));
         LastTable(p, "a.tab");
       },
       [](Session& s) {
         // A list that could not be loaded in full is never saved over its file.
         child<QComboBox>(s.w, "AlphaSource")->setEditText(QStringLiteral("def"));
         child<QPushButton>(s.w, "btnCAddWord")->click();
         s.InquireAll("a.tab");
         QCOMPARE(s.Grids(), 0);
         QVERIFY(s.w->close());
         // Compares the bytes on disk after closing. Had the shortened list been saved, the lines
         // that did not fit would be lost.
         QCOMPARE(s.p.ReadName("a.wdb"), std::optional(Repeat("00006=abc\r\n", 20000)));
       },
       // The list holds what fitted, so Add finds it full; the inquiry reads the file as a
       // list too, and a list cannot take it.
       {kWdbOverflow, QStringLiteral("List index out of bounds"),
        QStringLiteral("Cannot open file <a.wdb>")}},
      {"pad_of_32759_bytes",
       [](ProgramDir& p) {
         WithSimple(p);
         // This is 9 bytes short of 32768, and the pad already refuses it: its limit lies a little
         // below the 32K that the message names.
         p.Write("big.pad", std::string(32759, 'k'));
       },
       [](Session& s) {
         child<QAction>(s.w, "Custom1")->trigger();
         auto* pad = s.w->findChild<pads::CustomPad*>();
         QVERIFY(pad);
         // The answer must be queued before the click, because the button asks for the file name
         // at once.
         s.script->fileAnswers.push_back(QString::fromStdString(s.p.Path("big.pad")));
         child<QPushButton>(pad, "btnOpen")->click();
         // A refused file leaves no trace: the pad takes over neither its name nor a new title.
         QVERIFY(pad->padFileName().empty());
         QCOMPARE(pad->windowTitle(), QStringLiteral("Custom Key Pad"));
       },
       {QStringLiteral("Text greater than 32K")}},
      {"settings_of_10000_sections_and_junk",
       [](ProgramDir& p) {
         WithSimple(p);
         p.Write("b.tab", "a=2\r\n");
         std::string ini;
         for (int i = 0; i < 10000; ++i) ini += "[s" + std::to_string(i) + "]\r\nk=v\r\n";
         ini += Junk(20000, 3);
         // The line break first ends whatever line the random bytes left open, so that the section
         // header starts a line of its own. The section stands last, so the reader must get past
         // the junk to find it.
         ini += "\r\n[Tables]\r\nLast Table=" + p.Path("b.tab") +
                "\r\n[Options]\r\nStyle=" + std::string(300, 'S') + "\r\n";
         p.Settings(ini);
       },
       [](Session& s) {
         QCOMPARE(s.w->workspace().activeTableFile, s.p.Path("b.tab"));
         QVERIFY(s.w->close());
         // Read again from disk after closing. The setting went in as a full path and comes back
         // as a bare name, so the program did rewrite the file, and the last of the 10000 sections
         // came through that.
         const platform::ProfileFile ini(s.p.settings);
         QCOMPARE(ini.ReadString("Tables", "Last Table", ""), std::string("b.tab"));
         QCOMPARE(ini.ReadString("s9999", "k", ""), std::string("v"));
       },
       {}},
      {"directory_and_dangling_link_named_tab",
       [](ProgramDir& p) {
         WithSimple(p);
         std::filesystem::create_directory(p.Path("x.tab"));
         // The target gone.tab is never created, so the link exists in the directory but leads
         // nowhere.
         std::filesystem::create_symlink(p.Path("gone.tab"), p.Path("y.tab"));
         LastTable(p, "x.tab");
       },
       [](Session& s) {
         // Neither is a table: the list offers the one file, which start-up falls back to.
         QCOMPARE(s.w->workspace().activeTableFile, s.p.Path("a.tab"));
         QCOMPARE(child<platform::FileListBox>(s.w, "flbTSelectActiveTable")->count(), 1);
         QCOMPARE(child<platform::FileListBox>(s.w, "flbRSelectedTables")->count(), 1);
         QVERIFY(s.w->close());
       },
       {}},
      {"unreadable_table_and_word_list",
       [](ProgramDir& p) {
         WithSimple(p);
         p.Write("a.wdb", "00006=abc\r\n");
         p.Write("b.tab", "a=2\r\n");
         // Rights are removed only after the contents are written. The files still appear in the
         // lists, but opening them fails.
         std::filesystem::permissions(p.Path("b.tab"), std::filesystem::perms::none);
         std::filesystem::permissions(p.Path("a.wdb"), std::filesystem::perms::none);
         LastTable(p, "a.tab");
       },
       [](Session& s) {
         s.InquireAll("a.tab");
         QCOMPARE(s.Grids(), 0);
         s.Select("b.tab");
         child<QAction>(s.w, "Values1")->trigger();
         QCOMPARE(s.editorShows, 0);
         QVERIFY(s.w->close());
         // Reading is allowed again only so that the test can look at the file. It must hold its
         // old contents: a list that could not be read must not be saved as an empty one.
         std::filesystem::permissions(s.p.Path("a.wdb"), std::filesystem::perms::owner_read);
         QCOMPARE(s.p.ReadName("a.wdb"), std::optional<std::string>("00006=abc\r\n"));
       },
       {kWdbOverflow, QStringLiteral("Cannot open file <a.wdb>"), kOverflow, kCapacity},
       true},
  };
  return cases;
}

}  // namespace

class TestHostileFiles : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void hostileFileIsSurvived_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases().size(); ++i)
      QTest::newRow(Cases()[i].name) << static_cast<int>(i);
  }
  void hostileFileIsSurvived() {
    QFETCH(int, index);
    const HostileCase& c = Cases()[static_cast<std::size_t>(index)];
    if (c.needsNonRoot && ::geteuid() == 0)
      QSKIP("running as root: file permissions do not stop reads");
    // A new directory and window for each case, so damage from one cannot reach the next.
    Session s;
    c.make(s.p);
    QElapsedTimer clock;
    // Started after the files are written, so the limit of 20 seconds covers only the program's
    // start and the steps of the case.
    clock.start();
    s.Start();
    c.use(s);
    QVERIFY2(clock.elapsed() < 20000, "took too long");
    QStringList expected = c.messages;
    // The case list is built once, but each Session has its own directory. The mark <a.wdb> is
    // therefore replaced here by the real path.
    for (QString& m : expected)
      m.replace(QStringLiteral("<a.wdb>"), QString::fromStdString(s.p.Path("a.wdb")));
    // Joined into one string, so a failure prints the whole sequence, and a missing, extra or
    // misplaced message shows at once.
    QCOMPARE(s.Shown().join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    // After a failure the program must be usable again: no case may leave it busy or with a
    // command still marked as running.
    QVERIFY(!s.w->isBusy());
    QVERIFY(!s.w->commandRunning());
  }
};

QTEST_MAIN(TestHostileFiles)
#include "tst_hostile_files.moc"
