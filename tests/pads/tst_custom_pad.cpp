/*
 * Clicks the real buttons of pads::CustomPad and compares what follows in its widgets, in the
 * files on disk and in what a FakeHost received. A test makes its host, writes the pad files it
 * needs, builds the pad on that host and then presses a command. Answers to file, name and yes/no
 * dialogs are queued in a DialogScript and the list editor is handled by an EditorSession, so both
 * must be in place before the click that needs them. Widgets are found by object name, which ties
 * the tests to names such as btnOpen, Edit1 and SpeedButton1 to SpeedButton64.
 */
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <functional>
#include "support/child.h"

#include "engine/file_io.h"
#include "engine/file_names.h"
#include "pads/custom_pad.h"
#include "platform/dialogs.h"
#include "platform/file_path.h"
#include "platform/latin1.h"
#include "support/dialog_script.h"
#include "support/fake_host.h"
#include "support/geometry.h"
#include "tables/list_editor.h"

using testing_support::child;
using testing_support::findNamed;
using testing_support::popupEntry;

using testing_support::FakeHost;

namespace {

// How the user leaves the editor; the hook records what it was shown.
using EditorAction = std::function<void(tables::ListEditor&)>;

// Stands in for the user at the list editor by installing a modal hook. The hook captures this, so
// the object must stay where it was made until the clicks are over. The destructor clears the hook
// rather than restoring an earlier one, so two sessions must not overlap.
struct EditorSession {
  explicit EditorSession(EditorAction action = {}) {
    platform::setModalHook([this, action](QDialog* dialog) {
      auto* editor = qobject_cast<tables::ListEditor*>(dialog);
      // Dialogs of another type are answered with 0 and not counted, so shown counts list editors
      // alone.
      if (!editor) return 0;
      ++shown;
      caption = editor->windowTitle();
      // Recorded before the action runs, so lines holds what the editor opened with and not what
      // the test then typed.
      lines = editor->lines();
      if (action) action(*editor);
      // The result is 0 even after an edit, and the tests still expect the typed text in the file.
      // Giving an edit up takes a click on Cancel inside the action.
      return 0;
    });
  }
  ~EditorSession() { platform::setModalHook({}); }

  // Counts up over the life of the session, while caption and lines are overwritten at each
  // showing and so describe the latest one.
  int shown = 0;
  QString caption;
  std::vector<std::string> lines;
};

// Inserts through the text cursor rather than by key events, so a read-only memo would take the
// text as well. Text ending in "\n" becomes a line of its own: "new\n" before "x" gives the lines
// "new" and "x".
void TypeAtStart(tables::ListEditor& editor, const QString& text) {
  child<QPlainTextEdit>(editor, "memEdit")->moveCursor(QTextCursor::Start);
  child<QPlainTextEdit>(editor, "memEdit")->insertPlainText(text);
}

// Captions in button order, so index 0 belongs to SpeedButton1. Buttons without an entry are
// included, and the list always has 64 items.
QStringList Captions(const pads::CustomPad& pad) {
  QStringList captions;
  for (int n = 1; n <= 64; ++n)
    captions << findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(n))->text();
  return captions;
}

QList<bool> Enabled(const pads::CustomPad& pad) {
  QList<bool> enabled;
  for (int n = 1; n <= 64; ++n)
    enabled << findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(n))->isEnabled();
  return enabled;
}

// The line end follows the last line too: Numbered(2) gives "k1\r\nk2\r\n", and a count of 0 gives
// an empty string.
std::string Numbered(int count, const char* end = "\r\n") {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "k" + std::to_string(i) + end;
  return bytes;
}

// Everything a failed command must leave as it was.
struct Snapshot {
  // Copies the state out of the pad and its widgets, so a Snapshot taken before a command keeps
  // the old values to compare with one taken after it.
  explicit Snapshot(const pads::CustomPad& pad)
      : entries(pad.padEntries()),
        file(pad.padFileName()),
        caption(pad.windowTitle()),
        captions(Captions(pad)),
        enabled(Enabled(pad)),
        change(child<QPushButton>(pad, "btnChange")->isEnabled()) {}
  // The defaulted comparison goes through the fields below, so a field added there is compared
  // without further work, provided the constructor fills it.
  bool operator==(const Snapshot&) const = default;

  std::vector<std::string> entries;
  std::string file;
  QString caption;
  QStringList captions;
  QList<bool> enabled;
  bool change;
};

// Opens a file of the program directory through the Open dialog.
void OpenFile(pads::CustomPad& pad, FakeHost& host, const std::string& name) {
  // This script lives for the one click. Tests call OpenFile before they make a DialogScript of
  // their own, or after theirs has ended, so two scripts are not alive together.
  testing_support::DialogScript script;
  // The host gives the path as bytes and the dialog answers in Qt text. Converting through
  // FilePath lets names beyond ASCII, such as "hebrew.pad" in a Greek folder, reach the pad as a
  // real dialog would give them.
  script.fileAnswers.push_back(platform::FilePath::fromBytes(host.PathOf(name)).displayName());
  child<QPushButton>(pad, "btnOpen")->click();
}

}  // namespace

// QTest runs the private slots, calling a test once for each row of the slot that has its name
// plus "_data". Hosts and pads are locals of the tests; what could outlast a test is the global
// hooks, which is why they are cleared by destructors and by cleanup().
class TestCustomPad : public QObject {
  Q_OBJECT
 private slots:
  // Test mode sends the writable QStandardPaths locations to separate test folders, so a run does
  // not read or change the settings of the user who starts it.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Runs after each test and each data row, also when a failed QCOMPARE has left the test early.
  // Without it a fault hook could stay installed while holding references to locals that are gone.
  void cleanup() { engine::SetWriteFaultHook({}); }

  void testFreshPad() {
    FakeHost host;
    pads::CustomPad pad(host);
    QCOMPARE(pad.windowTitle(), QStringLiteral("Custom Key Pad"));
    QVERIFY(!child<QPushButton>(pad, "btnChange")->isEnabled());
    QVERIFY(!child<QPushButton>(pad, "btnSaveAs")->isEnabled());
    QVERIFY(pad.padFileName().empty());
    // With no file chosen the buttons are all enabled, unlike after opening an empty pad, where
    // all of them are disabled.
    QCOMPARE(Enabled(pad), QList<bool>(64, true));
    // The last button has no entry behind it here, and its click still adds the blank that follows
    // an entry, so Edit1 holds exactly one space.
    findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(64))->click();
    QCOMPARE(child<QLineEdit>(pad, "Edit1")->text(), QStringLiteral(" "));
  }

  // The one geometry check: the designed client size holds the bands and all 64 buttons.
  void testPadHoldsItsControlsInItsDesignedSize() {
    FakeHost host;
    pads::CustomPad pad(host);
    pad.show();
    // Positions are final only once the window has been laid out and exposed, so the measuring has
    // to wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    const QStringList faults = testing_support::GeometryFaults(&pad, QSize(594, 360));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
  }

  void testOpenAssignsButtons_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("end");
    // Ten lines leave buttons 11 to 64 disabled. Seventy lines fill all 64 buttons and leave k65
    // to k70 as entries without a button, which must survive in the pad and in the editor.
    QTest::newRow("ten_lines_rest_disabled") << 10 << "\r\n";
    QTest::newRow("seventy_lines_first_64_shown") << 70 << "\r\n";
    QTest::newRow("lf_line_ends_read_alike") << 10 << "\n";
  }

  void testOpenAssignsButtons() {
    QFETCH(int, lines);
    QFETCH(QString, end);
    FakeHost host;
    // The pointer from qPrintable is valid until the end of this statement. That is long enough,
    // because Numbered copies the characters into the string it returns.
    host.WriteFile("keys.pad", Numbered(lines, qPrintable(end)));
    pads::CustomPad pad(host);
    testing_support::DialogScript script;
    script.fileAnswers.push_back(platform::toQt(host.PathOf("keys.pad")));
    child<QPushButton>(pad, "btnOpen")->click();

    QCOMPARE(script.files.size(), std::size_t(1));
    QCOMPARE(script.files[0].title, QStringLiteral("Open Custom Key Pad"));
    QVERIFY(!script.files[0].save);
    // Compared with the full line count, not with 64: the pad keeps entries it has no button for,
    // and would otherwise lose them at the next write.
    QCOMPARE(pad.padEntries().size(), std::size_t(lines));
    QCOMPARE(pad.padFileName(), host.PathOf("keys.pad"));
    QCOMPARE(pad.windowTitle(), QStringLiteral("Custom Key Pad [keys.pad]"));
    QVERIFY(child<QPushButton>(pad, "btnChange")->isEnabled());
    QVERIFY(child<QPushButton>(pad, "btnSaveAs")->isEnabled());
    for (int n = 1; n <= 64; ++n) {
      const bool used = n <= lines;
      QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(n))->isEnabled(),
               used);
      QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(n))->text(),
               used ? QStringLiteral("k%1").arg(n) : QString());
    }

    // The editor holds every entry, those without a button too.
    EditorSession editor;
    child<QPushButton>(pad, "btnChange")->click();
    QCOMPARE(editor.lines.size(), std::size_t(lines));
    QCOMPARE(editor.caption, QStringLiteral("keys.pad"));

    // The next Open offers the file opened before as its list, once however often it was.
    script.fileAnswers.push_back(platform::toQt(host.PathOf("keys.pad")));
    // The first of the two clicks opens the same file again and the second is cancelled. The
    // cancelled request is the one examined, so its history was built after two openings of
    // keys.pad and must still have one entry.
    script.fileAnswers.push_back(std::nullopt);
    child<QPushButton>(pad, "btnOpen")->click();
    child<QPushButton>(pad, "btnOpen")->click();
    QCOMPARE(script.files.back().history, QStringList{platform::toQt(host.PathOf("keys.pad"))});
    QVERIFY(script.files.back().historyList);
  }

  void testButtonsAppendEntriesAndSend() {
    FakeHost host;
    // Three entries: "ab", an empty one and "c&d", which counts although no line end follows it.
    host.WriteFile("keys.pad", "ab\r\n\r\nc&d");
    pads::CustomPad pad(host);
    OpenFile(pad, host, "keys.pad");
    // "&" shows as itself, not as a mnemonic.
    QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(3))->text(),
             QStringLiteral("c&&d"));
    // Each click appends the entry and one blank: "ab ", then " " for the empty entry, then "c&d
    // ". Hence the two blanks in the middle of the expected text.
    for (int n : {1, 2, 3})
      findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(n))->click();
    QCOMPARE(child<QLineEdit>(pad, "Edit1")->text(), QStringLiteral("ab  c&d "));
    // Edit2 is still empty, so Edit1 goes out alone, with its trailing blank. Sending does not
    // clear the boxes: the Return below sends the same text again, now with " : desc" and a single
    // blank before the colon.
    child<QPushButton>(pad, "btnSend1")->click();
    child<QLineEdit>(pad, "Edit2")->setText(QStringLiteral("desc"));
    QTest::keyClick(child<QLineEdit>(pad, "Edit2"), Qt::Key_Return);
    QCOMPARE(host.calcs, (std::vector<std::string>{"ab  c&d ", "ab  c&d : desc"}));
    child<QPushButton>(pad, "btnClear")->click();
    QVERIFY(child<QLineEdit>(pad, "Edit1")->text().isEmpty() &&
            child<QLineEdit>(pad, "Edit2")->text().isEmpty());
  }

  void testUtf8KeysReachTheEntryBoxAsLetters() {
    FakeHost host;
    // Two UTF-8 entries of one letter each, U+05D0 on button 1 and U+05E9 on button 2. They are
    // clicked in reverse order, so the entry box must follow the clicks and not the file.
    host.WriteFile("hebrew.pad", "\xD7\x90\r\n\xD7\xA9\r\n");
    pads::CustomPad pad(host);
    OpenFile(pad, host, "hebrew.pad");
    auto* shin = findNamed<QToolButton>(pad, QStringLiteral("SpeedButton2"));
    QCOMPARE(shin->text(), QString::fromUtf8("ש"));
    shin->click();
    findNamed<QToolButton>(pad, QStringLiteral("SpeedButton1"))->click();
    child<QLineEdit>(pad, "Edit2")->setText(QString::fromUtf8("אש"));
    child<QPushButton>(pad, "btnSend1")->click();
    QCOMPARE(host.entryBox, QString::fromUtf8("ש א : אש"));

    // A key longer than 255 bytes is cut before the letter the cut would split.
    std::string longKey = "ab";
    // The key becomes 2 + 150 * 2 = 302 bytes. Within 255 bytes fit "ab" and 126 letters, 254
    // bytes in all; the next letter would need byte 256, so it is left out whole. The tooltip
    // shows the key as it was cut.
    for (int i = 0; i < 150; ++i) longKey += "\xD7\x90";
    host.WriteFile("long.pad", longKey + "\r\n");
    OpenFile(pad, host, "long.pad");
    QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton1"))->toolTip(),
             QStringLiteral("ab") + QString(126, QChar(0x05D0)));
  }

  void testNewPadIsUtf8OnlyWhenItsKeysNeedIt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("file");
    // The same letter é is written as the one byte E9 when all keys fit Latin-1, and as C3 A9 once
    // another key letter forces the whole file to UTF-8.
    QTest::newRow("latin1_keys") << QString::fromUtf8("é") << QByteArray("\xE9\r\n");
    QTest::newRow("hebrew_key") << QString::fromUtf8("אé") << QByteArray("\xD7\x90\xC3\xA9\r\n");
  }

  void testNewPadIsUtf8OnlyWhenItsKeysNeedIt() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, file);
    FakeHost host;
    pads::CustomPad pad(host);
    testing_support::DialogScript script;
    script.inputAnswers.push_back(QStringLiteral("mine"));
    // The action holds typed by reference, so the session must end before it; declaring it later
    // in the same scope ensures that.
    EditorSession editor([&](tables::ListEditor& e) { TypeAtStart(e, typed); });
    child<QPushButton>(pad, "btnNew")->click();
    QCOMPARE(QByteArray::fromStdString(host.ReadFile("mine.pad")), file);
    QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton1"))->text(), typed);
  }

  void testLongEntriesAreCutAtTheRightWithTheWholeAsTooltip() {
    FakeHost host;
    const QString longEntry = QStringLiteral("a very long entry for one small key");
    // The two line ends at the close make a third entry that is empty. It differs from having no
    // entry: button 3 is announced as "Space" and button 4, past the end, as "Unused".
    host.WriteFile("keys.pad", "short\r\n" + longEntry.toStdString() + "\r\n\r\n");
    pads::CustomPad pad(host);
    OpenFile(pad, host, "keys.pad");
    auto* shortKey = findNamed<QToolButton>(pad, QStringLiteral("SpeedButton1"));
    auto* longKey = findNamed<QToolButton>(pad, QStringLiteral("SpeedButton2"));
    QCOMPARE(shortKey->text(), QStringLiteral("short"));
    QVERIFY(longKey->text().startsWith(QStringLiteral("a very")) &&
            longKey->text().endsWith(u'\u2026'));
    // Finding the ellipsis is not enough, since a cut at the wrong width would also have one. The
    // size the button asks for must fit the width it has.
    QVERIFY(longKey->sizeHint().width() <= longKey->width());
    QCOMPARE(longKey->toolTip(), longEntry);
    QCOMPARE(longKey->accessibleName(), longEntry);
    // The key still adds the whole entry.
    longKey->click();
    QCOMPARE(child<QLineEdit>(pad, "Edit1")->text(), longEntry + QStringLiteral(" "));
    QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton3"))->accessibleName(),
             QStringLiteral("Space"));
    QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton4"))->accessibleName(),
             QStringLiteral("Unused"));
  }

  // Keys in UTF-8 but for one stray Latin-1 byte are read as Latin-1, as such a table is, and
  // the opening says so; a Latin-1 or a UTF-8 pad says nothing.
  void testOpenSaysAPadReadAsEightBit_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("utf8_with_a_latin1_byte")
        << QByteArray("\xD7\xA9\xD7\x9C\r\ncaf\xE9\r\n")
        << QStringList{QStringLiteral("mixed.pad is read as an 8-bit pad: line 2 is not UTF-8, so "
                                      "its letters beyond ASCII are read as Latin-1.")};
    QTest::newRow("latin1") << QByteArray("caf\xE9\r\n") << QStringList();
    QTest::newRow("utf8") << QByteArray("\xD7\xA9\xD7\x9C\r\n") << QStringList();
  }
  void testOpenSaysAPadReadAsEightBit() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, said);
    FakeHost host;
    host.WriteFile("mixed.pad", bytes.toStdString());
    pads::CustomPad pad(host);
    testing_support::DialogScript script;
    script.fileAnswers.push_back(platform::toQt(host.PathOf("mixed.pad")));
    child<QPushButton>(pad, "btnOpen")->click();
    // The message is a notice and not a refusal: the pad is loaded whether or not something was
    // said.
    QCOMPARE(pad.padFileName(), host.PathOf("mixed.pad"));
    QCOMPARE(script.Texts(), said);
  }

  // A key's control characters show as blanks in its caption; the key appends them as they are.
  void testControlCharactersShowAsBlanks() {
    FakeHost host;
    host.WriteFile("ctrl.pad", "t\tab\r\n");
    pads::CustomPad pad(host);
    OpenFile(pad, host, "ctrl.pad");
    QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton1"))->text(),
             QStringLiteral("t ab"));
    QCOMPARE(pad.padEntries(), std::vector<std::string>{"t\tab"});
  }

  void testOpenRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("message");
    // 32758 bytes is the largest text taken, so 32759 is the first size refused. In the other row
    // -1 means that the file is not created at all.
    QTest::newRow("one_past_32758_refused") << "big.pad" << 32759 << "Text greater than 32K";
    QTest::newRow("missing_cannot_open") << "none.pad" << -1 << "Cannot open file %1";
  }

  void testOpenRefusals() {
    QFETCH(QString, name);
    QFETCH(int, bytes);
    QFETCH(QString, message);
    FakeHost host;
    const std::string file = name.toStdString();
    // The pad starts with a layout already open, so a refusal that cleared or half replaced it
    // would show in the Snapshot.
    host.WriteFile("kept.pad", "one\r\n");
    if (bytes >= 0) host.WriteFile(file, std::string(static_cast<std::size_t>(bytes), 'x'));
    pads::CustomPad pad(host);
    OpenFile(pad, host, "kept.pad");
    const Snapshot before(pad);

    testing_support::DialogScript script;
    script.fileAnswers.push_back(platform::toQt(host.PathOf(file)));
    // Serves the second click below, which is cancelled. It is there to make the pad send its Open
    // history once more after the refusal.
    script.fileAnswers.push_back(std::nullopt);
    child<QPushButton>(pad, "btnOpen")->click();
    // The size message has no %1, so arg() returns it unchanged; the other message gets the
    // complete path.
    QCOMPARE(script.Texts(), QStringList{message.arg(platform::toQt(host.PathOf(file)))});
    QVERIFY(Snapshot(pad) == before);
    // A refused file does not join the Open history.
    child<QPushButton>(pad, "btnOpen")->click();
    QCOMPARE(script.files.back().history, QStringList{platform::toQt(host.PathOf("kept.pad"))});
  }

  void testNewWritesWhatTheEditorHolds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("editor_closed_at_once_empty_file") << "" << QByteArray();
    // No line end is typed after "b", yet the file has one: New writes CR LF after every line, the
    // last included.
    QTest::newRow("typed_lines_crlf_after_each") << "a\nb" << QByteArray("a\r\nb\r\n");
  }

  void testNewWritesWhatTheEditorHolds() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, file);
    FakeHost host;
    pads::CustomPad pad(host);
    testing_support::DialogScript script;
    script.inputAnswers.push_back(QStringLiteral("mine"));
    // A QVERIFY that fails in here returns from the action alone. The test is marked as failed but
    // the click and the checks after it still run.
    EditorSession editor([&](tables::ListEditor& e) {
      // The empty file exists while the editor is open.
      QVERIFY(engine::FileExists(host.PathOf("mine.pad")));
      if (!typed.isEmpty()) TypeAtStart(e, typed);
    });
    child<QPushButton>(pad, "btnNew")->click();

    QCOMPARE(script.inputs.size(), std::size_t(1));
    QCOMPARE(script.inputs[0].caption, QStringLiteral("New Pad Name [no extension]"));
    QCOMPARE(script.inputs[0].prompt, QStringLiteral("Prompt"));
    QCOMPARE(script.inputs[0].initial, QStringLiteral("name"));
    QCOMPARE(editor.shown, 1);
    QCOMPARE(editor.caption, QStringLiteral("mine.pad"));
    QVERIFY(editor.lines.empty());
    QCOMPARE(QByteArray::fromStdString(host.ReadFile("mine.pad")), file);
    QCOMPARE(pad.windowTitle(), QStringLiteral("Custom Key Pad [mine.pad]"));
    QVERIFY(child<QPushButton>(pad, "btnChange")->isEnabled());
    QVERIFY(child<QPushButton>(pad, "btnSaveAs")->isEnabled());
    // The typed text has two lines and so two buttons. With nothing typed the pad is an empty
    // file, which disables all 64 buttons.
    const int used = typed.isEmpty() ? 0 : 2;
    for (int n = 1; n <= 64; ++n)
      QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(n))->isEnabled(),
               n <= used);
    QVERIFY(script.messages.empty());
  }

  void testNewOverAnExistingFileAsks_data() {
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("replace");
    QTest::newRow("no_keeps_file_and_pad") << "mine.pad" << false;
    QTest::newRow("yes_empties_it") << "mine.pad" << true;
    // The name typed makes "mine.pad" while the disk has "MINE.pad". The pad must find it
    // regardless of case, ask under the name on disk and, on yes, go on using that spelling;
    // otherwise a case-sensitive file system would end up with two files.
    QTest::newRow("name_differing_in_case_found") << "MINE.pad" << false;
    QTest::newRow("name_differing_in_case_replaced_and_named") << "MINE.pad" << true;
  }

  void testNewOverAnExistingFileAsks() {
    QFETCH(QString, existing);
    QFETCH(bool, replace);
    FakeHost host;
    const std::string file = existing.toStdString();
    host.WriteFile(file, "old\r\n");
    pads::CustomPad pad(host);
    const Snapshot before(pad);
    testing_support::DialogScript script;
    script.inputAnswers.push_back(QStringLiteral("mine"));
    script.confirmAnswers.push_back(replace);
    // No action is given, so on yes the editor closes untouched and the file is expected to be
    // empty afterwards.
    EditorSession editor;
    child<QPushButton>(pad, "btnNew")->click();

    QCOMPARE(script.messages.size(), std::size_t(1));
    QCOMPARE(script.messages[0].kind, platform::MsgKind::Confirm);
    QCOMPARE(script.messages[0].text,
             existing + QStringLiteral(" already exists.\nDo you want to replace it?"));
    QCOMPARE(host.ReadFile(file), std::string(replace ? "" : "old\r\n"));
    QCOMPARE(editor.shown, replace ? 1 : 0);
    if (replace) {
      // Bare names refer to the current directory, the program directory; the file replaced
      // is the one the caption names, and no second file appears beside it.
      QCOMPARE(pad.padFileName(), file);
      QCOMPARE(pad.windowTitle(),
               QStringLiteral("Custom Key Pad [") + existing + QStringLiteral("]"));
      QCOMPARE(editor.caption, existing);
      QCOMPARE(QDir(QDir::currentPath()).entryList(QDir::Files), QStringList{existing});
    } else {
      QVERIFY(Snapshot(pad) == before);
    }
  }

  // A name typed with its folder is given so in the caption, folder and all.
  void testNewWithAFolderInTheName() {
    FakeHost host;
    QVERIFY(QDir().mkpath(QString::fromStdString(host.PathOf("sub"))));
    pads::CustomPad pad(host);
    testing_support::DialogScript script;
    // The extension is added to the text as typed, folder included: ".../sub/np" becomes
    // ".../sub/np.pad" both on disk and in the caption.
    const QString typed = QString::fromStdString(host.PathOf("sub")) + QStringLiteral("/np");
    script.inputAnswers.push_back(typed);
    EditorSession editor;
    child<QPushButton>(pad, "btnNew")->click();
    QVERIFY(engine::FileExists(host.PathOf("sub/np.pad")));
    QCOMPARE(pad.windowTitle(),
             QStringLiteral("Custom Key Pad [") + typed + QStringLiteral(".pad]"));
  }

  // An empty name would make the hidden ".pad", which Open never lists.
  void testNewWithAnEmptyNameIsRefused() {
    FakeHost host;
    pads::CustomPad pad(host);
    const Snapshot before(pad);
    testing_support::DialogScript script;
    // An empty QString is an answer of OK with nothing typed. Cancelling is std::nullopt, which
    // testNewCancelledDoesNothing covers and which gives no message.
    script.inputAnswers.push_back(QString());
    EditorSession editor;
    child<QPushButton>(pad, "btnNew")->click();
    QCOMPARE(script.Texts(), QStringList{QStringLiteral("Cannot create file .pad")});
    QCOMPARE(editor.shown, 0);
    // QDir::Hidden is needed because a file named just ".pad" counts as hidden on Unix and would
    // be missing from the plain list.
    QVERIFY(QDir(QDir::currentPath()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(Snapshot(pad) == before);
  }

  // Names beyond ASCII in a program directory beyond ASCII: opened, shown, written under the
  // name typed (UTF-8, as every other program names files) and never mixed up with another.
  void testNonAsciiNames_data() {
    QTest::addColumn<QString>("name");
    // Latin-1 can hold the letters of this name but not those of the Greek one, so a path squeezed
    // through Latin-1 would fail in the second row.
    QTest::newRow("latin") << QString::fromUtf8("café.pad");
    QTest::newRow("greek") << QString::fromUtf8("ψυχή.pad");
  }
  void testNonAsciiNames() {
    QFETCH(QString, name);
    // The folder itself has é and ψ in its name, so the directory part of the path is tested along
    // with the file name.
    FakeHost host("Numoria caf\xC3\xA9 \xCF\x88");
    // encodeName gives the name in the bytes the file system uses, which is the form the host and
    // padFileName() work with. The caption is compared with the Qt text instead.
    const std::string bytes = QFile::encodeName(name).toStdString();
    host.WriteFile(bytes, "k1\r\nk2\r\n");
    pads::CustomPad pad(host);
    OpenFile(pad, host, bytes);
    QCOMPARE(pad.padEntries(), (std::vector<std::string>{"k1", "k2"}));
    QCOMPARE(pad.padFileName(), host.PathOf(bytes));
    QCOMPARE(pad.windowTitle(), QStringLiteral("Custom Key Pad [") + name + QStringLiteral("]"));
    EditorSession editor;
    child<QPushButton>(pad, "btnChange")->click();
    QCOMPARE(editor.caption, name);
  }

  void testSaveAsWritesTheTypedName() {
    FakeHost host("Numoria \xCF\x88");
    host.WriteFile("a.pad", "k1\r\n");
    pads::CustomPad pad(host);
    OpenFile(pad, host, "a.pad");
    const QString dir = platform::FilePath::fromBytes(host.programDir()).displayName();
    // The last two names have the same length and no letter in Latin-1. If unknown letters were
    // replaced by one substitute character, both would become the same file.
    for (const char* typed : {"n\xC3\xA9.pad", "\xCE\xB1\xCE\xB2.pad", "\xCE\xB3\xCE\xB4.pad"}) {
      // A new script for each pass, so files.at(0) is the request of this pass and messages holds
      // nothing from the one before.
      testing_support::DialogScript script;
      script.fileAnswers.push_back(dir + u'/' + QString::fromUtf8(typed));
      child<QPushButton>(pad, "btnSaveAs")->click();
      QVERIFY(script.messages.empty());
      QCOMPARE(script.files.at(0).directory, dir);
      QCOMPARE(pad.padFileName(), host.PathOf(typed));
      QCOMPARE(pad.windowTitle(),
               QStringLiteral("Custom Key Pad [") + QString::fromUtf8(typed) + QStringLiteral("]"));
    }
    // Each under its own name, as the directory lists them and Open finds them.
    QCOMPARE(engine::ListFiles(host.programDir(), "*.pad"),
             (std::vector<std::string>{"a.pad", "n\xC3\xA9.pad", "\xCE\xB1\xCE\xB2.pad",
                                       "\xCE\xB3\xCE\xB4.pad"}));
    for (const char* name : {"n\xC3\xA9.pad", "\xCE\xB1\xCE\xB2.pad"})
      QCOMPARE(host.ReadFile(name), std::string("k1\r\n"));
    OpenFile(pad, host, "n\xC3\xA9.pad");
    QCOMPARE(pad.padEntries(), std::vector<std::string>{"k1"});
  }

  void testNewCancelledDoesNothing() {
    FakeHost host;
    pads::CustomPad pad(host);
    testing_support::DialogScript script;
    script.inputAnswers.push_back(std::nullopt);
    EditorSession editor;
    child<QPushButton>(pad, "btnNew")->click();
    QCOMPARE(editor.shown, 0);
    // "name" is the text the prompt starts with, so this file would appear if a cancel were taken
    // as accepting the proposal.
    QVERIFY(!engine::FileExists(host.PathOf("name.pad")));
    QVERIFY(!child<QPushButton>(pad, "btnChange")->isEnabled());
  }

  void testChange_data() {
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("captions");
    // Proves that nothing is written without an edit: the bare LF and the missing last line end
    // would both have changed in a rewrite.
    QTest::newRow("no_edit_writes_nothing")
        << QByteArray("a\nb") << QStringLiteral("") << QByteArray("a\nb")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("edit_rewrites_with_crlf")
        << QByteArray("a\nb") << QStringLiteral("z") << QByteArray("za\r\nb\r\n")
        << QStringList{QStringLiteral("za"), QStringLiteral("b")};
    // The file has the entries "a" and "". After the edit the blank one must still be there, so
    // the file ends in two line ends.
    QTest::newRow("edit_keeps_blank_last_entry")
        << QByteArray("a\r\n\r\n") << QStringLiteral("z") << QByteArray("za\r\n\r\n")
        << QStringList{QStringLiteral("za"), QStringLiteral("")};
    // A pad written for a UTF-8 table keeps its letters; an 8-bit one keeps its bytes.
    QTest::newRow("utf8_pad_edited_in_its_letters")
        << QByteArray("\xD7\x90\r\n\xD7\x91") << QString::fromUtf8("ג")
        << QByteArray("\xD7\x92\xD7\x90\r\n\xD7\x91\r\n")
        << QStringList{QString::fromUtf8("גא"), QString::fromUtf8("ב")};
    // E9 must come back as one byte. Written as UTF-8 it would become C3 A9 and the file would
    // change its encoding through an edit of plain ASCII.
    QTest::newRow("latin1_pad_stays_latin1")
        << QByteArray("caf\xE9\r\n") << "z" << QByteArray("zcaf\xE9\r\n")
        << QStringList{QString::fromUtf8("zcafé")};
  }

  void testChange() {
    QFETCH(QByteArray, loaded);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, captions);
    FakeHost host;
    host.WriteFile("keys.pad", loaded.toStdString());
    pads::CustomPad pad(host);
    OpenFile(pad, host, "keys.pad");
    EditorSession editor([&](tables::ListEditor& e) {
      if (!typed.isEmpty()) TypeAtStart(e, typed);
    });
    child<QPushButton>(pad, "btnChange")->click();
    QCOMPARE(editor.shown, 1);
    QCOMPARE(QByteArray::fromStdString(host.ReadFile("keys.pad")), written);
    QCOMPARE(Captions(pad).mid(0, captions.size()), captions);
    // The button after the last expected caption must be off, which rules out an extra entry that
    // the comparison of the first captions would miss.
    QCOMPARE(findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(captions.size() + 1))
                 ->isEnabled(),
             false);
  }

  // Change never takes an edit it could not write: the editor counts the keys as the pad
  // writes them (CR LF, the last line end, Latin-1 or, once a key needs it, UTF-8), and a
  // layout that passes the capacity once written so is shown read-only with the capacity
  // message. Save As of such a layout says the same before its dialog; the file stays.
  void testChangeAndSaveAsTakeOnlyWhatCanBeWritten_data() {
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QString>("typed");       // at the start, as keys
    QTest::addColumn<QByteArray>("written");  // empty: refused, the file stays as loaded
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("saveAs");  // Save As writes a copy
    const QString alpha = QString::fromUtf8("\xCE\xB1");
    const QByteArray latin1(32756, '\xE9');
    QByteArray loneLf;
    for (int i = 0; i < 16379; ++i) loneLf += "x\n";  // 32758 bytes, 49137 with CR LF
    // 32756 letters and CR LF are exactly 32758 bytes, so the layout can be edited and copied as
    // it stands. One more letter makes 32759 and is refused.
    QTest::newRow("latin1_at_the_limit") << latin1 + "\r\n"
                                         << "y" << QByteArray() << false << true;
    // Far below the limit in Latin-1, but the Greek letter forces UTF-8, where each é takes two
    // bytes: 40000 + 2 + 2 = 40004 bytes, so a single letter is refused.
    QTest::newRow("latin1_with_one_greek_letter") << QByteArray(20000, '\xE9') + "\r\n"
                                                  << alpha << QByteArray() << false << true;
    // The accepted counterpart: 32754 ASCII letters, two bytes for the Greek one and CR LF make
    // 32758, exactly the limit.
    QTest::newRow("greek_letter_that_fits_in_utf8")
        << QByteArray(32754, 'x') + "\r\n"
        << alpha << QByteArray("\xCE\xB1") + QByteArray(32754, 'x') + "\r\n"
        << false << true;
    // The file could be opened at 32758 bytes but grows to 49137 when its line ends become CR LF.
    // So both Change and Save As decline it, before anything is typed.
    QTest::newRow("lone_lf_near_the_limit") << loneLf << "y" << QByteArray() << true << false;
    // Change adds the missing line end and would need 32757 + 2 = 32759 bytes, so the editor is
    // read-only. Save As keeps the last line without its end, stays at 32757 and may write.
    QTest::newRow("last_line_end_missing_at_the_limit")
        << QByteArray(32757, 'x') << "y" << QByteArray() << true << true;
  }

  void testChangeAndSaveAsTakeOnlyWhatCanBeWritten() {
    QFETCH(QByteArray, loaded);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(bool, readOnly);
    QFETCH(bool, saveAs);
    FakeHost host;
    host.WriteFile("keys.pad", loaded.toStdString());
    pads::CustomPad pad(host);
    OpenFile(pad, host, "keys.pad");
    testing_support::DialogScript script;
    bool shownReadOnly = false;
    EditorSession editor([&](tables::ListEditor& e) {
      auto* memo = child<QPlainTextEdit>(e, "memEdit");
      shownReadOnly = memo->isReadOnly();
      memo->moveCursor(QTextCursor::Start);
      // Sent as a key press so that it passes the memo's own handling of typed text, which drops
      // it when the memo is read-only. Inserting through the cursor as TypeAtStart does would get
      // past that.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
      QCoreApplication::sendEvent(memo, &press);
    });
    child<QPushButton>(pad, "btnChange")->click();
    QCOMPARE(editor.shown, 1);
    QCOMPARE(shownReadOnly, readOnly);
    const QStringList capacity{QStringLiteral("Capacity exceeded.  Use an external editor.")};
    // Exactly one message is expected in the refused rows, whether it comes when the editor opens
    // read-only or when the letter is typed.
    QCOMPARE(script.Texts(), written.isEmpty() ? capacity : QStringList{});
    QCOMPARE(QByteArray::fromStdString(host.ReadFile("keys.pad")),
             written.isEmpty() ? loaded : written);

    // Drops what Change said, so that the check below sees the messages of Save As alone.
    script.messages.clear();
    script.fileAnswers.push_back(platform::toQt(host.PathOf("copy.pad")));
    child<QPushButton>(pad, "btnSaveAs")->click();
    QCOMPARE(script.files.size(), std::size_t(saveAs ? 1 : 0));
    QCOMPARE(script.Texts(), saveAs ? QStringList{} : capacity);
    QCOMPARE(engine::FileExists(host.PathOf("copy.pad")), saveAs);
    QCOMPARE(QByteArray::fromStdString(host.ReadFile("keys.pad")),
             written.isEmpty() ? loaded : written);
  }

  void testSaveAsAfterOpenWritesTheLoadedText_data() {
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("written");
    const QByteArray longLine(300, 'x');
    // A lone LF and a lone CR each count as a line end and become CR LF. Nothing is added after
    // "c", whereas an edit through Change would end that line too.
    QTest::newRow("line_ends_made_crlf_last_without")
        << QByteArray("a\nb\rc") << QByteArray("a\r\nb\r\nc");
    QTest::newRow("final_line_end_kept") << QByteArray("a\n\n") << QByteArray("a\r\n\r\n");
    // At 300 bytes the line is longer than the 255 a key is cut to, so this row fails if Save As
    // writes the cut entries instead of the text that was loaded.
    QTest::newRow("long_line_in_full") << longLine + "\r\n" << longLine + "\r\n";
  }

  void testSaveAsAfterOpenWritesTheLoadedText() {
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, written);
    FakeHost host;
    host.WriteFile("keys.pad", loaded.toStdString());
    pads::CustomPad pad(host);
    OpenFile(pad, host, "keys.pad");
    testing_support::DialogScript script;
    script.fileAnswers.push_back(platform::toQt(host.PathOf("copy.pad")));
    child<QPushButton>(pad, "btnSaveAs")->click();

    QCOMPARE(script.files.size(), std::size_t(1));
    const auto& request = script.files[0];
    QVERIFY(request.save);
    QCOMPARE(request.title, QStringLiteral("Save Custom Key Pad"));
    QVERIFY(request.confirmOverwrite);
    QCOMPARE(request.initialFile, platform::toQt(host.PathOf("keys.pad")));
    QVERIFY(request.history.isEmpty());
    QCOMPARE(QByteArray::fromStdString(host.ReadFile("copy.pad")), written);
    QCOMPARE(QByteArray::fromStdString(host.ReadFile("keys.pad")), loaded);
    QCOMPARE(pad.padFileName(), host.PathOf("copy.pad"));
    QCOMPARE(pad.windowTitle(), QStringLiteral("Custom Key Pad [copy.pad]"));
  }

  // A write that fails reports it and leaves pad and file as they were. A failed write of
  // an edit brings the editor back with it: Cancel gives it up, OK writes it again.
  void testFailedWriteLeavesThePad_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("failingWrite");  // which write to the target fails, from 1
    QTest::addColumn<bool>("otherExists");
    QTest::addColumn<bool>("editLost");  // the failed write was the edit's: the editor is back
    // Over an existing file New writes nothing before the editor closes, so the first write
    // already carries the edit and its failure brings the editor back.
    QTest::newRow("new_over_existing") << "new"
                                       << "other.pad" << 1 << true << true;
    // For a new name the first write is the empty file made ahead of the editor. When it fails the
    // editor is not opened and there is no edit to lose.
    QTest::newRow("new_first_write") << "new"
                                     << "other.pad" << 1 << false << false;
    // Here write 1, the empty file, succeeds and write 2, the edited text, fails. The empty file
    // therefore remains after Cancel.
    QTest::newRow("new_after_editor") << "new"
                                      << "other.pad" << 2 << false << true;
    QTest::newRow("change") << "change"
                            << "keys.pad" << 1 << true << true;
    QTest::newRow("save_as") << "saveas"
                             << "other.pad" << 1 << true << false;
  }

  void testFailedWriteLeavesThePad() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(int, failingWrite);
    QFETCH(bool, otherExists);
    QFETCH(bool, editLost);
    for (const bool giveUp : {true, false}) {
      // Without a lost edit there is no second showing and nothing to try again, so these rows run
      // once.
      if (!giveUp && !editLost) continue;
      FakeHost host;
      host.WriteFile("keys.pad", "x\r\ny\r\n");
      if (otherExists) host.WriteFile("other.pad", "old\r\n");
      pads::CustomPad pad(host);
      OpenFile(pad, host, "keys.pad");
      const Snapshot before(pad);

      const std::string targetPath = host.PathOf(target.toStdString());
      int writes = 0;
      // Installed after OpenFile and the setup writes, so counting starts with the command. A
      // write passes several steps; counting CreateTemp alone makes it one per write. Returning
      // true makes that step fail, and as the count moves on the next try succeeds.
      engine::SetWriteFaultHook([&](const std::string& path, engine::WriteStep step) {
        if (step != engine::WriteStep::CreateTemp ||
            path.find(target.toStdString()) == std::string::npos)
          return false;
        return ++writes == failingWrite;
      });
      testing_support::DialogScript script;
      // All three kinds of answer are queued for all commands, and a command takes those it asks
      // for.
      script.inputAnswers.push_back(QStringLiteral("other"));
      script.confirmAnswers.push_back(true);
      script.fileAnswers.push_back(platform::toQt(targetPath));
      std::vector<std::string> shownAgain;
      EditorSession editor([&](tables::ListEditor& e) {
        // The retry buttons are hidden at the first showing and present when the editor returns
        // after a failed write. isHidden() asks about the widget itself, while isVisible() would
        // also depend on the dialog being on screen.
        if (child<QDialogButtonBox>(e, "btnsRetry")->isHidden()) {
          TypeAtStart(e, QStringLiteral("new\n"));
          return;
        }
        // The text must be read before Cancel is clicked. Its first line shows that the editor
        // came back with the edit and not with the old layout.
        shownAgain = e.lines();
        if (giveUp) child<QPushButton>(e, "btnCancel")->click();
      });
      if (command == QStringLiteral("new")) child<QPushButton>(pad, "btnNew")->click();
      if (command == QStringLiteral("change")) child<QPushButton>(pad, "btnChange")->click();
      if (command == QStringLiteral("saveas")) child<QPushButton>(pad, "btnSaveAs")->click();
      engine::SetWriteFaultHook({});

      // Cancel ends with the failing write as the last one; the retry adds exactly one more.
      QCOMPARE(writes, failingWrite + (giveUp ? 0 : 1));
      // New names the file as typed, the dialogs give complete paths.
      const QString reported =
          command == QStringLiteral("new") ? target : platform::toQt(targetPath);
      // The last message is checked, because New over an existing file has already asked whether
      // to replace it.
      QCOMPARE(script.Texts().last(), QStringLiteral("Cannot create file ") + reported +
                                          QStringLiteral("\nInput/output error"));
      QCOMPARE(editor.shown, command == QStringLiteral("saveas")             ? 0
                             : command == QStringLiteral("new") && !editLost ? 0
                             : editLost                                      ? 2
                                                                             : 1);
      if (editLost) QCOMPARE(shownAgain.front(), std::string("new"));
      if (!giveUp) {
        // Written on the second try, and the pad shows it.
        QCOMPARE(host.ReadFile(target.toStdString()).substr(0, 5), std::string("new\r\n"));
        // New leaves the pad with the bare name and Change with the complete path, so the name
        // part is what can be compared in both cases.
        QCOMPARE(engine::NamePart(pad.padFileName()), target.toStdString());
        continue;
      }
      QVERIFY(Snapshot(pad) == before);
      QCOMPARE(host.ReadFile("keys.pad"), std::string("x\r\ny\r\n"));
      // An existing layout keeps its text; a new one stands empty from before the editor.
      if (otherExists)
        QCOMPARE(host.ReadFile("other.pad"), std::string("old\r\n"));
      else
        QCOMPARE(engine::FileExists(targetPath), failingWrite == 2);
    }
  }

  // A file the pad could not write is said before the question and the editor, with the
  // system's reason, so no edit is made only to be lost.
  void testNothingEditedForAFileThatCannotBeWritten_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("new_over_a_read_only_layout")
        << "new"
        << "Cannot create file locked.pad\nPermission denied";
    // "folder" becomes "folder.pad", which exists as a directory. The reason given must be that
    // one and not a question about replacing it.
    QTest::newRow("new_named_as_a_folder") << "new_folder"
                                           << "Cannot create file folder.pad\nIs a directory";
    QTest::newRow("change_of_a_layout_made_read_only")
        << "change"
        << "Cannot create file %1\nPermission denied";
  }
  void testNothingEditedForAFileThatCannotBeWritten() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    FakeHost host("Numoria \xCF\x88");  // the message names the folder as it is named
    host.WriteFile("keys.pad", "x\r\n");
    host.WriteFile("locked.pad", "old\r\n");
    QVERIFY(QDir().mkpath(platform::FilePath::fromBytes(host.PathOf("folder.pad")).displayName()));
    pads::CustomPad pad(host);
    OpenFile(pad, host, "keys.pad");
    // No write bit at all: refused for root as well.
    QFile::setPermissions(platform::FilePath::fromBytes(host.PathOf("locked.pad")).displayName(),
                          QFile::ReadOwner);
    // Made read-only after it was opened, so the pad has a layout loaded that it could read but
    // can no longer write.
    QFile::setPermissions(platform::FilePath::fromBytes(host.PathOf("keys.pad")).displayName(),
                          QFile::ReadOwner);
    const Snapshot before(pad);
    testing_support::DialogScript script;
    script.inputAnswers.push_back(command == QStringLiteral("new_folder")
                                      ? QStringLiteral("folder")
                                      : QStringLiteral("locked"));
    script.confirmAnswers.push_back(true);
    // Should the editor open after all, it would make an edit, and that would show in the count
    // below.
    EditorSession editor([](tables::ListEditor& e) { TypeAtStart(e, QStringLiteral("new\n")); });
    child<QPushButton>(pad, command == QStringLiteral("change") ? "btnChange" : "btnNew")->click();
    // Completes the Change message with the full path. The messages of New have no %1 and stay as
    // they are, naming the file as typed.
    message.replace(QStringLiteral("%1"),
                    platform::FilePath::fromBytes(host.PathOf("keys.pad")).displayName());
    // One message in all: the yes queued above is not used, since the failure is reported before
    // any question about replacing.
    QCOMPARE(script.Texts(), QStringList{message});
    QCOMPARE(editor.shown, 0);
    QVERIFY(Snapshot(pad) == before);
    QCOMPARE(host.ReadFile("keys.pad"), std::string("x\r\n"));
    QCOMPARE(host.ReadFile("locked.pad"), std::string("old\r\n"));
  }

  void testCommandsWaitForARunningCommand() {
    FakeHost host;
    host.WriteFile("keys.pad", "x\r\n");
    pads::CustomPad pad(host);
    OpenFile(pad, host, "keys.pad");
    testing_support::DialogScript script;
    EditorSession editor;
    // Set after OpenFile, because Open is itself a command that is refused while the depth is not
    // zero.
    host.commandDepth = 1;  // a long command is letting events run
    child<QPushButton>(pad, "btnNew")->click();
    child<QPushButton>(pad, "btnOpen")->click();
    child<QPushButton>(pad, "btnChange")->click();
    child<QPushButton>(pad, "btnSaveAs")->click();
    // One refusal for each of the four clicks, and none of them got as far as a dialog, so the
    // script needs no answers.
    QCOMPARE(host.refusedCommands, 4);
    QVERIFY(script.inputs.empty() && script.files.empty());
    QCOMPARE(editor.shown, 0);
  }
};

// Supplies main() with the application object that widgets need. The moc file is included after
// the class because Q_OBJECT is used in a .cpp file, and the generated code needs the class
// definition above it.
QTEST_MAIN(TestCustomPad)
#include "tst_custom_pad.moc"
