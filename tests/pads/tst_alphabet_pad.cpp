/*
 * Drives the Greek, Enochian, Hebrew and custom pads through button clicks, key presses and text
 * set in their boxes, against a FakeHost that records what a pad sends. A click on a SpeedButton
 * adds to the letters box Edit1, the description goes into Edit2, and Send joins both into one
 * entry for the host to evaluate. The host is made before the pads that use it, so it outlives
 * them. TraceOf reduces a pad's state to strings, so that the effect of a key can be compared with
 * that of a click.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include "support/child.h"

#include "engine/evaluation_table.h"
#include "pads/alphabet_pad.h"
#include "pads/custom_pad.h"
#include "pads/enochian_pad.h"
#include "pads/greek_pad.h"
#include "pads/hebrew_pad.h"
#include "pads/pad_commands.h"
#include "platform/dialogs.h"
#include "platform/latin1.h"
#include "support/dialog_script.h"
#include "support/fake_host.h"
#include "support/geometry.h"

using testing_support::child;
using testing_support::findNamed;
using testing_support::popupEntry;

using host::PadKind;
using testing_support::FakeHost;

// Registers PadKind with Qt's type system for the data columns that addColumn and QFETCH use; the
// macro specializes a Qt template, so it must stand outside any namespace.
Q_DECLARE_METATYPE(PadKind)

namespace {

// Hebrew leaves the switch and is made after it, so the function has a result on each path; a
// value that matches no case also gives a HebrewPad.
std::unique_ptr<pads::AlphabetPad> MakePad(FakeHost& host, PadKind kind) {
  switch (kind) {
    case PadKind::Greek:
      return std::make_unique<pads::GreekPad>(host);
    case PadKind::Enochian:
      return std::make_unique<pads::EnochianPad>(host);
    case PadKind::Hebrew:
      break;
  }
  return std::make_unique<pads::HebrewPad>(host);
}

// QVERIFY2 returns from this helper alone. With no such button the test is marked as failed, but
// the caller goes on with its next statement.
void Click(pads::AlphabetPad& pad, int number) {
  QToolButton* button = findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(number));
  QVERIFY2(button, qPrintable(QStringLiteral("SpeedButton%1").arg(number)));
  button->click();
}

// The search stops at the host window's direct children, where the pads made by the Open functions
// are found; a widget of the same name nested deeper would not count.
template <typename T>
QList<T*> PadsOf(FakeHost& host, const char* name) {
  return host.window.findChildren<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// The numbers 0, 1 and 2 are cast to PadKind and must stay Greek, Enochian and Hebrew to match the
// row names in the tests below; 3 is the custom pad.
std::unique_ptr<QWidget> MakeAnyPad(FakeHost& host, int which) {
  if (which < 3) return MakePad(host, static_cast<PadKind>(which));
  return std::make_unique<pads::CustomPad>(host);
}

// What a pad's command can change or ask, seen from outside, after `act` ran in a pad with
// letters and a description (a custom pad with an opened layout when `opened`). The dialogs
// are cancelled and the editor closed unchanged.
void TraceOf(int which, bool opened, const QString& focus, const std::function<void(QWidget&)>& act,
             QStringList& trace) {
  // A new host for each call makes traces comparable: two calls start from the same state and
  // differ just by what act did.
  FakeHost host;
  host.WriteFile("keys.pad", "k1\r\n");
  auto pad = MakeAnyPad(host, which);
  if (opened) {
    // Answers the file dialog of the opening alone. The trace is read from a second script, so
    // this dialog is not counted among those that act brings up.
    testing_support::DialogScript open;
    open.fileAnswers.push_back(platform::toQt(host.PathOf("keys.pad")));
    child<QPushButton>(pad, "btnOpen")->click();
  }
  pad->show();
  pad->activateWindow();
  // Without an active window QApplication::focusWidget() stays null and keys would not reach the
  // chosen box, so both the focus check and act depend on this wait.
  QVERIFY(QTest::qWaitForWindowActive(pad.get()));
  child<QToolButton>(pad, "SpeedButton1")->click();
  child<QLineEdit>(pad, "Edit2")->setText(QStringLiteral("d"));
  QWidget* focused = child<QLineEdit>(pad, qPrintable(focus));
  focused->setFocus();
  QCOMPARE(QApplication::focusWidget(), focused);

  testing_support::DialogScript script;
  int editorShown = 0;
  // The comma expression counts the dialog and hands back 0, the value of QDialog::Rejected. The
  // lambda holds editorShown by reference, so the hook is removed before this function returns; a
  // failed check inside act returns from act alone and still gets there.
  platform::setModalHook([&](QDialog*) { return ++editorShown, 0; });
  act(*pad);
  platform::setModalHook({});
  QStringList calcs;
  for (const std::string& calc : host.calcs) calcs << platform::toQt(calc);
  QStringList asked;
  for (const auto& input : script.inputs) asked << input.caption;
  for (const auto& file : script.files) asked << file.title;
  // Filled in last, so after a failed check above the caller's list stays as it was passed in. The
  // captions and titles in it tell which dialog came up, not just that one did.
  trace = {child<QLineEdit>(pad, "Edit1")->text(),
           child<QLineEdit>(pad, "Edit2")->text(),
           calcs.join(u'|'),
           asked.join(u'|'),
           QString::number(editorShown),
           pad->windowTitle(),
           pad->isVisible() ? QStringLiteral("shown") : QStringLiteral("closed")};
}

// Closed pads are destroyed through a deferred delete event, which waits for control to return to
// an event loop. Sending these events by hand, for any receiver, destroys the pads before the next
// check.
void FreeClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Qt Test calls the private slots in order of declaration, with initTestCase before the tests; a
// slot named like a test plus _data supplies its rows, and the test runs once per row. The class
// has no fields, so nothing passes from one row to the next through it.
class TestAlphabetPads : public QObject {
  Q_OBJECT
 private slots:
  // Points QStandardPaths at separate test folders, so files or settings looked up there are not
  // the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void testSend_data() {
    QTest::addColumn<PadKind>("kind");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    // The pads differ in the separator. Greek names bring their own space, so "alpha " takes ": "
    // and becomes "alpha : first"; the others put " : " after bare letters. With no letters this
    // shows as ": d" against " : d". Without a description no separator is added.
    QTest::newRow("greek_names_keep_their_space") << PadKind::Greek << QList<int>{1, 2} << ""
                                                  << "alpha beta ";
    QTest::newRow("greek_description_after_colon_space")
        << PadKind::Greek << QList<int>{1} << "first"
        << "alpha : first";
    QTest::newRow("greek_lota_and_xi_sigma") << PadKind::Greek << QList<int>{9, 27} << ""
                                             << "iot xisigma ";
    QTest::newRow("greek_empty_letters_with_description") << PadKind::Greek << QList<int>{} << "d"
                                                          << ": d";
    QTest::newRow("enochian_letters_run_together_then_spaced_colon")
        << PadKind::Enochian << QList<int>{1, 2, 9} << "x"
        << "ABH : x";
    QTest::newRow("enochian_empty_letters_with_description")
        << PadKind::Enochian << QList<int>{} << "d"
        << " : d";
    QTest::newRow("hebrew_final_forms_with_dot") << PadKind::Hebrew << QList<int>{23, 27, 8} << ""
                                                 << "K.Tz.Ch";
    QTest::newRow("hebrew_description_untrimmed") << PadKind::Hebrew << QList<int>{5} << "  five "
                                                  << "H :   five ";
    QTest::newRow("both_empty_sends_empty") << PadKind::Hebrew << QList<int>{} << ""
                                            << "";
    QTest::newRow("description_byte_survives")
        << PadKind::Greek << QList<int>{13} << QString::fromLatin1("caf\xE9")
        << QString::fromLatin1("mu : caf\xE9");
    QTest::newRow("description_in_hebrew_kept_as_typed")
        << PadKind::Hebrew << QList<int>{5} << QString::fromUtf8("שָׁלוֹם")
        << QString::fromUtf8("H : שָׁלוֹם");
    // "alpha : " takes 8 of the 255 bytes, which leaves 247 for the 300 typed.
    QTest::newRow("entry_cut_to_255") << PadKind::Greek << QList<int>{1} << QString(300, u'd')
                                      << QStringLiteral("alpha : ") + QString(247, u'd');
  }

  void testSend() {
    QFETCH(PadKind, kind);
    QFETCH(QList<int>, buttons);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    FakeHost host;
    host.entry = "previous text";
    auto pad = MakePad(host, kind);
    for (int n : buttons) Click(*pad, n);
    child<QLineEdit>(pad, "Edit2")->setText(description);
    child<QPushButton>(pad, "btnSend1")->click();
    QCOMPARE(host.entryBox, expected);
    // One exact element means one evaluation per click; the row with both boxes empty still sends
    // an empty text once.
    QCOMPARE(host.calcs, std::vector<std::string>{platform::fromQt(expected)});
  }

  // Tables with keys in Hebrew or Greek letters value letters, not their spellings; tables
  // of spelled keys take the spellings, also when their file is UTF-8 for a comment or a
  // byte-order mark. Enochian has no letters to append.
  void testButtonsAppendWhatTheTableValues_data() {
    QTest::addColumn<PadKind>("kind");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QString>("expected");
    // The key is the UTF-8 form of U+05D0, a Hebrew letter. The Greek row uses this table too: a
    // key in either script turns letters on, and the pad then takes them from its own alphabet.
    const QByteArray letters = "\xD7\x90=1\r\n";
    const QByteArray eightBit = "a=1\r\n";
    QTest::newRow("hebrew_utf8_letters_and_final")
        << PadKind::Hebrew << letters << QList<int>{1, 2, 23}
        << QString::fromUtf8("\u05D0\u05D1\u05DA");
    QTest::newRow("hebrew_8bit_spellings")
        << PadKind::Hebrew << eightBit << QList<int>{1, 8} << "ACh";
    // The umlaut in the comment line makes this file UTF-8, but its key is a plain A, so the
    // encoding alone must not switch the pad to Hebrew letters.
    QTest::newRow("hebrew_utf8_comment_spellings")
        << PadKind::Hebrew << QByteArray("Hebr\xC3\xA4ische Buchstaben\r\nA=1\r\n")
        << QList<int>{1, 8} << "ACh";
    QTest::newRow("greek_utf8_small_letters")
        << PadKind::Greek << letters << QList<int>{1, 24} << QString::fromUtf8("\u03B1\u03C3");
    QTest::newRow("greek_8bit_spellings")
        << PadKind::Greek << eightBit << QList<int>{1, 24} << "alpha sigma ";
    // The literal is split because a hex escape takes as many hex digits as follow: written in one
    // piece, the "a" of "alpha" would be read as part of the last escape.
    QTest::newRow("greek_utf8_byte_order_mark_spellings") << PadKind::Greek
                                                          << QByteArray(
                                                                 "\xEF\xBB\xBF"
                                                                 "alpha=1\r\n")
                                                          << QList<int>{1, 24} << "alpha sigma ";
    QTest::newRow("enochian_utf8_keeps_spellings")
        << PadKind::Enochian << letters << QList<int>{1, 2} << "AB";
  }
  void testButtonsAppendWhatTheTableValues() {
    QFETCH(PadKind, kind);
    QFETCH(QByteArray, table);
    QFETCH(QList<int>, buttons);
    QFETCH(QString, expected);
    FakeHost host;
    QCOMPARE(engine::EvaluationTable::FromBytes(table.toStdString(), host.workspace().table),
             engine::ReadStatus::Ok);
    auto pad = MakePad(host, kind);
    for (int n : buttons) Click(*pad, n);
    child<QPushButton>(pad, "btnSend1")->click();
    QCOMPARE(host.entryBox, expected);
  }

  // The letters already in the box stay whole when the active table changes between a script
  // table and an 8-bit one; the next key appends as the new table asks.
  void testLettersStayWhenTheTableChanges_data() {
    QTest::addColumn<PadKind>("kind");
    QTest::addColumn<bool>("utf8First");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hebrew_script_then_8bit")
        << PadKind::Hebrew << true << QString::fromUtf8("\u05D0\u05D1G");
    QTest::newRow("greek_script_then_8bit")
        << PadKind::Greek << true << QString::fromUtf8("\u03B1\u03B2chi ");
    QTest::newRow("hebrew_8bit_then_script")
        << PadKind::Hebrew << false << QString::fromUtf8("AB\u05D2");
  }
  void testLettersStayWhenTheTableChanges() {
    QFETCH(PadKind, kind);
    QFETCH(bool, utf8First);
    QFETCH(QString, expected);
    FakeHost host;
    // Refills the table in the same workspace while the pad is open, so the pad has to look at it
    // when a button is clicked and cannot rely on what it saw when built. In the first row,
    // buttons 1 and 2 give two Hebrew letters, then the 8-bit table makes button 3 append "G".
    const auto load = [&](bool utf8) {
      QCOMPARE(engine::EvaluationTable::FromBytes(utf8 ? "\xD7\x90=1\r\n" : "a=1\r\n",
                                                  host.workspace().table),
               engine::ReadStatus::Ok);
    };
    load(utf8First);
    auto pad = MakePad(host, kind);
    Click(*pad, 1);
    Click(*pad, 2);
    load(!utf8First);
    Click(*pad, 3);
    QCOMPARE(child<QLineEdit>(pad, "Edit1")->text(), expected);
  }

  void testSendAgainAndEnterInDescription() {
    FakeHost host;
    pads::EnochianPad pad(host);
    Click(pad, 3);
    child<QLineEdit>(pad, "Edit2")->setText(QStringLiteral("c"));
    child<QPushButton>(pad, "btnSend1")->click();
    // The boxes keep their text, so a second Send evaluates it again.
    QTest::keyClick(child<QLineEdit>(pad, "Edit2"), Qt::Key_Return);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(host.calcs, (std::vector<std::string>{"C : c", "C : c"}));
    QCOMPARE(child<QLineEdit>(pad, "Edit1")->text(), QStringLiteral("C"));
    QCOMPARE(child<QLineEdit>(pad, "Edit2")->text(), QStringLiteral("c"));
  }

  void testLettersBoxStopsAt255() {
    FakeHost host;
    pads::GreekPad pad(host);
    // 40 clicks ask for 320 bytes. 31 names fill 248, so the next one is cut to its first 7 bytes,
    // "epsilon" without the space, and the later clicks add nothing.
    for (int i = 0; i < 40; ++i) Click(pad, 6);  // "epsilon ", 8 bytes
    QString expected;
    for (int i = 0; i < 40; ++i) expected += QStringLiteral("epsilon ");
    QCOMPARE(child<QLineEdit>(pad, "Edit1")->text(), expected.left(255));
  }

  void testClearEmptiesBothBoxes() {
    FakeHost host;
    pads::HebrewPad pad(host);
    Click(pad, 1);
    child<QLineEdit>(pad, "Edit2")->setText(QStringLiteral("d"));
    child<QPushButton>(pad, "btnClear")->click();
    QVERIFY(child<QLineEdit>(pad, "Edit1")->text().isEmpty());
    QVERIFY(child<QLineEdit>(pad, "Edit2")->text().isEmpty());
    QVERIFY(host.calcs.empty());
  }

  // Each button appends what its caption promises: the Greek name and a space, the
  // bracketed letters of the Enochian and Hebrew captions.
  void testButtonsAppendWhatTheirCaptionsSay_data() {
    QTest::addColumn<PadKind>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("missing");
    QTest::newRow("greek_without_22") << PadKind::Greek << 28 << QList<int>{22};
    QTest::newRow("enochian") << PadKind::Enochian << 21 << QList<int>{};
    QTest::newRow("hebrew") << PadKind::Hebrew << 27 << QList<int>{};
  }

  void testButtonsAppendWhatTheirCaptionsSay() {
    QFETCH(PadKind, kind);
    QFETCH(int, count);
    QFETCH(QList<int>, missing);
    FakeHost host;
    auto pad = MakePad(host, kind);
    const auto found =
        pad->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^SpeedButton\\d+$")));
    QCOMPARE(found.size(), count);
    // The Greek pad has 28 buttons and a gap at 22, so its numbers run to 29; counting to 28 would
    // leave the last button unchecked.
    const int highest = count + static_cast<int>(missing.size());
    for (int n = 1; n <= highest; ++n) {
      QToolButton* button = findNamed<QToolButton>(pad, QStringLiteral("SpeedButton%1").arg(n));
      if (missing.contains(n)) {
        QVERIFY(!button);
        continue;
      }
      QVERIFY(button);
      // A button that took the focus on a click would pull it out of the description box.
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
      QVERIFY(!button->icon().isNull());
      // Clearing first leaves Edit1 with the text of this one button.
      child<QPushButton>(pad, "btnClear")->click();
      button->click();
      const QString caption = button->text();
      QString expected;
      // The caption "lota" is matched as it stands and yields "iot ". Other Greek captions lose
      // their inner spaces and gain one at the end, as in "xisigma ".
      if (kind == PadKind::Greek) {
        expected = caption == QStringLiteral("lota")
                       ? QStringLiteral("iot ")
                       : QString(caption).remove(u' ') + QStringLiteral(" ");
      } else {
        // Takes the text after the opening bracket and drops the closing one, so "(Ch)" at the end
        // of a caption gives "Ch". Without a bracket indexOf is -1, and the whole caption less its
        // last character would be expected.
        expected = caption.mid(caption.indexOf(u'(') + 1);
        expected.chop(1);
      }
      QCOMPARE(child<QLineEdit>(pad, "Edit1")->text(), expected);
    }
  }

  // The one geometry check: each pad has its designed client size and holds every button.
  void testPadHoldsItsControlsInItsDesignedSize_data() {
    QTest::addColumn<PadKind>("kind");
    QTest::addColumn<QSize>("designed");
    QTest::newRow("greek") << PadKind::Greek << QSize(568, 240);
    QTest::newRow("enochian") << PadKind::Enochian << QSize(469, 277);
    QTest::newRow("hebrew") << PadKind::Hebrew << QSize(503, 291);
  }
  void testPadHoldsItsControlsInItsDesignedSize() {
    QFETCH(PadKind, kind);
    QFETCH(QSize, designed);
    FakeHost host;
    auto pad = MakePad(host, kind);
    const QStringList faults = testing_support::GeometryFaults(pad.get(), designed);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
  }

  // Only the description box is reached by Tab, so typing always lands there.
  void testOnlyDescriptionBoxTakesTab_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("greek") << 0;
    QTest::newRow("enochian") << 1;
    QTest::newRow("hebrew") << 2;
    QTest::newRow("custom") << 3;
  }

  void testOnlyDescriptionBoxTakesTab() {
    QFETCH(int, which);
    FakeHost host;
    std::unique_ptr<QWidget> pad;
    if (which < 3) {
      pad = MakePad(host, static_cast<PadKind>(which));
    } else {
      pad = std::make_unique<pads::CustomPad>(host);
    }
    QStringList tabbable;
    // The TabFocus bit is also part of StrongFocus and WheelFocus, so widgets with these policies
    // are caught too. The list is compared whole, which makes a newly added control that takes Tab
    // fail here.
    for (QWidget* w : pad->findChildren<QWidget*>())
      if (w->focusPolicy() & Qt::TabFocus) tabbable << w->objectName();
    QCOMPARE(tabbable, QStringList{QStringLiteral("Edit2")});
    QVERIFY(pad->findChild<QLineEdit*>(QStringLiteral("Edit1"))->isReadOnly());
  }

  void testEnterAnywhereInAPadIsSend_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("target");
    const char* const names[] = {"greek", "enochian", "hebrew", "custom"};
    for (int which = 0; which < 4; ++which)
      for (const char* target : {"Edit1", "Edit2", "SpeedButton1", "pad"})
        QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1StringView(names[which]),
                                                             QLatin1StringView(target))))
            << which << QString::fromLatin1(target);
  }
  void testEnterAnywhereInAPadIsSend() {
    QFETCH(int, which);
    QFETCH(QString, target);
    FakeHost host;
    std::unique_ptr<QWidget> pad =
        which < 3 ? std::unique_ptr<QWidget>(MakePad(host, static_cast<PadKind>(which)))
                  : std::make_unique<pads::CustomPad>(host);
    child<QLineEdit>(pad, "Edit2")->setText(QStringLiteral("d"));
    // "pad" stands for the pad widget itself, which covers a key press that goes to no child.
    QWidget* receiver =
        target == QStringLiteral("pad") ? pad.get() : findNamed<QWidget>(*pad, target);
    QVERIFY(receiver);
    // Return and the keypad's Enter are different key codes, so both are sent. If the box and the
    // pad both acted on one press, the count would go above 2.
    QTest::keyClick(receiver, Qt::Key_Return);
    QTest::keyClick(receiver, Qt::Key_Enter);
    QCOMPARE(host.calcs.size(), std::size_t(2));  // once per key, never twice
  }

  // Each command of a pad has a key that works wherever the focus is in the pad and runs
  // the command as a click on its button does; the button's description names it. A disabled
  // command's key does nothing, and Escape neither clears nor closes.
  void testKeysRunTheCommandsAsTheClicksDo_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("button");  // empty: no command
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("description");  // the button's, when the key is the one named
    QTest::addColumn<bool>("acts");
    // An empty description means that no text is checked: the key is a second one for its command,
    // as Ctrl+Return is for Send, or the command is disabled or absent. The acts value is not
    // looked at in rows without a button.
    struct Row {
      const char* name;
      int which;
      bool opened;
      const char* button;
      const char* key;
      const char* description;
      bool acts;
    };
    const Row rows[] = {
        {"greek_send", 0, false, "btnSend1", "Return", "Send (Enter)", true},
        {"greek_send_ctrl", 0, false, "btnSend1", "Ctrl+Return", "", true},
        {"greek_clear", 0, false, "btnClear", "Ctrl+L", "Clear (Ctrl+L)", true},
        {"greek_escape", 0, false, "", "Esc", "", false},
        {"enochian_send", 1, false, "btnSend1", "Enter", "Send (Enter)", true},
        {"enochian_clear", 1, false, "btnClear", "Ctrl+L", "Clear (Ctrl+L)", true},
        {"enochian_escape", 1, false, "", "Esc", "", false},
        {"hebrew_send_ctrl", 2, false, "btnSend1", "Ctrl+Return", "", true},
        {"hebrew_clear", 2, false, "btnClear", "Ctrl+L", "Clear (Ctrl+L)", true},
        {"hebrew_escape", 2, false, "", "Esc", "", false},
        {"custom_send", 3, true, "btnSend1", "Return", "Send (Enter)", true},
        {"custom_clear", 3, true, "btnClear", "Ctrl+L", "Clear (Ctrl+L)", true},
        {"custom_new", 3, false, "btnNew", "Ctrl+N", "New (Ctrl+N)", true},
        {"custom_open", 3, false, "btnOpen", "Ctrl+O", "Open (Ctrl+O)", true},
        {"custom_change", 3, true, "btnChange", "F2", "Change (F2)", true},
        {"custom_save_as", 3, true, "btnSaveAs", "Ctrl+Shift+S", "Save As (Ctrl+Shift+S)", true},
        {"custom_change_before_a_layout", 3, false, "btnChange", "F2", "", false},
        {"custom_save_as_before_a_layout", 3, false, "btnSaveAs", "Ctrl+Shift+S", "", false},
        {"custom_escape", 3, true, "", "Esc", "", false},
    };
    // Trying both boxes as the focus turns the 19 rows into 38; a key handled by the description
    // box alone would fail in the Edit1 half.
    for (const Row& row : rows)
      for (const char* focus : {"Edit2", "Edit1"})
        QTest::newRow(qPrintable(
            QStringLiteral("%1_in_%2").arg(QLatin1StringView(row.name), QLatin1StringView(focus))))
            << row.which << row.opened << QString::fromLatin1(row.button)
            << QString::fromLatin1(row.key) << QString::fromLatin1(focus)
            << QString::fromLatin1(row.description) << row.acts;
  }
  void testKeysRunTheCommandsAsTheClicksDo() {
    QFETCH(int, which);
    QFETCH(bool, opened);
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(QString, focus);
    QFETCH(QString, description);
    QFETCH(bool, acts);
    // The baseline, a run in which act does nothing. Equal traces for key and click would also
    // come about if neither worked, so the click is measured against this one too: it must differ
    // from it when acts is true and match it for a disabled command.
    QStringList untouched;
    TraceOf(
        which, opened, focus, [](QWidget&) {}, untouched);
    QStringList pressed;
    TraceOf(
        which, opened, focus,
        [&](QWidget& pad) {
          if (!description.isEmpty())
            QCOMPARE(child<QPushButton>(pad, qPrintable(button))->accessibleDescription(),
                     description);
          // The key goes to the window and not to a chosen widget, so shortcuts and the focused
          // box get it as they would from a keyboard. windowHandle() is null until the native
          // window exists, which is why TraceOf shows the pad before it calls act.
          QTest::keySequence(pad.windowHandle(), QKeySequence::fromString(key));
        },
        pressed);
    if (button.isEmpty()) {
      QCOMPARE(pressed, untouched);
      return;
    }
    QStringList clicked;
    TraceOf(
        which, opened, focus,
        [&](QWidget& pad) { child<QPushButton>(pad, qPrintable(button))->click(); }, clicked);
    QCOMPARE(pressed, clicked);
    QCOMPARE(clicked != untouched, acts);
  }

  void testAClickInTheLettersBoxLeavesTheFocusInTheDescription_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("greek") << 0;
    QTest::newRow("enochian") << 1;
    QTest::newRow("hebrew") << 2;
    QTest::newRow("custom") << 3;
  }
  void testAClickInTheLettersBoxLeavesTheFocusInTheDescription() {
    QFETCH(int, which);
    FakeHost host;
    std::unique_ptr<QWidget> pad =
        which < 3 ? std::unique_ptr<QWidget>(MakePad(host, static_cast<PadKind>(which)))
                  : std::make_unique<pads::CustomPad>(host);
    pad->show();
    pad->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pad.get()));
    auto* letters = child<QLineEdit>(pad, "Edit1");
    auto* description = child<QLineEdit>(pad, "Edit2");
    description->setFocus();
    // setText works on a read-only box too, and a single word lets the double-click below select
    // the entire text.
    letters->setText(QStringLiteral("ABC"));
    QTest::mouseClick(letters, Qt::LeftButton);
    QVERIFY(description->hasFocus());
    // Still selectable with the mouse, for copying.
    QTest::mouseDClick(letters, Qt::LeftButton);
    QCOMPARE(letters->selectedText(), QStringLiteral("ABC"));
    QVERIFY(description->hasFocus());
  }

  void testCaptionsFitTheirButtons_data() {
    QTest::addColumn<PadKind>("kind");
    QTest::newRow("greek") << PadKind::Greek;
    QTest::newRow("enochian") << PadKind::Enochian;
    QTest::newRow("hebrew") << PadKind::Hebrew;
  }
  void testCaptionsFitTheirButtons() {
    QFETCH(PadKind, kind);
    FakeHost host;
    auto pad = MakePad(host, kind);
    const auto buttons = pad->findChildren<QToolButton*>();
    // Without this check a pad with no buttons would pass, as the loop would have nothing to test.
    QVERIFY(!buttons.isEmpty());
    for (QToolButton* button : buttons) {
      // The style's own need, with a space's room either side of the caption.
      const QSize need = button->sizeHint();
      QVERIFY2(need.width() <= button->width() && need.height() <= button->height(),
               qPrintable(button->text()));
      // pixelSize() is -1 for a font sized in points, so this also requires a size set in pixels.
      QVERIFY2(button->font().pixelSize() >= 9, qPrintable(button->text()));
      QVERIFY(button->iconSize().height() >= 24);
      // QFontInfo reports the font in use after matching, so a machine that substitutes another
      // family fails here even if the request names the right one.
      QCOMPARE(QFontInfo(button->font()).family(), QStringLiteral("Liberation Sans"));
    }
  }

  void testOpenAlphabetPadOnceUntilClosed_data() {
    QTest::addColumn<PadKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("greek") << PadKind::Greek << "frmPadGreek";
    QTest::newRow("enochian") << PadKind::Enochian << "frmPadEnoch";
    QTest::newRow("hebrew") << PadKind::Hebrew << "frmPadHeb";
  }

  void testOpenAlphabetPadOnceUntilClosed() {
    QFETCH(PadKind, kind);
    QFETCH(QString, name);
    void (*open)(host::Host&) = kind == PadKind::Greek      ? pads::OpenGreekPad
                                : kind == PadKind::Enochian ? pads::OpenEnochianPad
                                                            : pads::OpenHebrewPad;
    FakeHost host;
    open(host);
    open(host);
    const auto opened = PadsOf<pads::AlphabetPad>(host, qPrintable(name));
    QCOMPARE(opened.size(), 1);
    QVERIFY(host.isPadOpen(kind));
    // QPointer turns null when the pad is destroyed, so the check after closing can tell a deleted
    // pad from a hidden one. The pad is a child of the host window and yet a window of its own.
    QPointer<pads::AlphabetPad> first = opened.first();
    QVERIFY(first->isWindow());
    QVERIFY(first->isVisible());
    QCOMPARE(first->pos(), QPoint(0, 0));

    child<QLineEdit>(first, "Edit2")->setText(QStringLiteral("typed"));
    first->close();
    FreeClosedWindows();
    QVERIFY(first.isNull());
    QVERIFY(!host.isPadOpen(kind));

    // With the flag cleared this makes a new object, so the text typed into the first pad must be
    // gone.
    open(host);
    const auto again = PadsOf<pads::AlphabetPad>(host, qPrintable(name));
    QCOMPARE(again.size(), 1);
    QVERIFY(child<QLineEdit>(again.first(), "Edit2")->text().isEmpty());
  }

  // The limit of one pad holds per alphabet, so Greek and Hebrew can be open together, while two
  // calls for a custom pad make two pads.
  void testAlphabetPadsOpenSideBySideAndCustomPadsEachTime() {
    FakeHost host;
    pads::OpenGreekPad(host);
    pads::OpenHebrewPad(host);
    pads::OpenCustomPad(host);
    pads::OpenCustomPad(host);
    QCOMPARE(PadsOf<pads::AlphabetPad>(host, "frmPadGreek").size(), 1);
    QCOMPARE(PadsOf<pads::AlphabetPad>(host, "frmPadHeb").size(), 1);
    QVERIFY(!host.isPadOpen(PadKind::Enochian));
    const auto custom = PadsOf<pads::CustomPad>(host, "frmPadCust");
    QCOMPARE(custom.size(), 2);
    // Closing a custom pad touches no alphabet pad's flag.
    QPointer<pads::CustomPad> closed = custom.first();
    closed->close();
    FreeClosedWindows();
    QVERIFY(closed.isNull());
    QVERIFY(host.isPadOpen(PadKind::Greek));
    QVERIFY(host.isPadOpen(PadKind::Hebrew));
  }
};

// Creates the application object, which must exist before any widget, and runs the slots. The moc
// output is included below because the Q_OBJECT class is defined in a .cpp file and not in a
// header.
QTEST_MAIN(TestAlphabetPads)
#include "tst_alphabet_pad.moc"
