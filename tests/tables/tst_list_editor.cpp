#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <fstream>
#include "support/child.h"

#include "platform/dialogs.h"
#include "support/geometry.h"
#include "tables/list_editor.h"

using testing_support::child;
using testing_support::popupEntry;

using tables::ListEditor;

Q_DECLARE_METATYPE(ListEditor::LoadStatus)

namespace {

std::string Bytes(const QByteArray& a) {
  return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

// A key press that types a character beyond Latin-1, as a keyboard layout for it sends.
void TypeCharacter(QWidget* widget, const QString& character) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
  QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

class TestListEditor : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::vector<platform::MessageRequest> messages_;

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }

 private slots:
  void init() {
    messages_.clear();
    platform::setMessageResponder([this](const platform::MessageRequest& r) {
      messages_.push_back(r);
      return true;
    });
  }
  void cleanup() {
    platform::setMessageResponder({});
    platform::setModalHook({});
  }

  void loadRespectsCapacity_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<ListEditor::LoadStatus>("status");
    QTest::newRow("exactly the capacity loads") << 32758 << ListEditor::LoadStatus::Ok;
    QTest::newRow("one byte over is refused") << 32759 << ListEditor::LoadStatus::TooLarge;
    QTest::newRow("missing file is refused") << -1 << ListEditor::LoadStatus::Missing;
  }
  void loadRespectsCapacity() {
    QFETCH(int, size);
    QFETCH(ListEditor::LoadStatus, status);
    ListEditor editor;
    editor.setLines({"previous"});
    std::string path = size < 0
                           ? dir_.filePath(QStringLiteral("absent.tab")).toStdString()
                           : Write("big.tab", std::string(static_cast<std::size_t>(size), 'x'));
    QCOMPARE(editor.loadFile(path), status);
    if (status == ListEditor::LoadStatus::Ok) {
      QCOMPARE(editor.textBytes().size(), std::size_t(size));
    } else {
      QCOMPARE(editor.textBytes(), std::string("previous"));
    }
  }

  // A file within the size limit that grows past the capacity once written with CR LF (or
  // with its last line end) opens read-only, with the capacity message; nothing can be
  // edited into a text that could not be saved and opened again.
  void overCapacityOnceWrittenOpensReadOnly_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("utf8");  // a UTF-8 table's text: its letters take their bytes
    QTest::addColumn<bool>("readOnly");
    QByteArray lf, cr, greekLf, greek;
    for (int i = 0; i < 16379; ++i) lf += "x\n", cr += "x\r";
    for (int i = 0; i < 10919; ++i) greekLf += "\xCE\xB1\n";  // 32757 bytes, 43676 written
    for (int i = 0; i < 16378; ++i) greek += "\xCE\xB1";
    QTest::newRow("lone LF line ends") << lf << false << true;
    QTest::newRow("lone CR line ends") << cr << false << true;
    QTest::newRow("last line without its line end") << QByteArray(32757, 'x') << false << true;
    QTest::newRow("at the capacity with CR LF") << QByteArray(32756, 'x') + "\r\n"
                                                << false << false;
    QTest::newRow("at the capacity counting the last line end")
        << QByteArray(32756, 'x') << false << false;
    QTest::newRow("UTF-8 letters with lone LF line ends") << greekLf << true << true;
    QTest::newRow("UTF-8 letters at the capacity with CR LF") << greek + "\r\n" << true << false;
    QTest::newRow("UTF-8 letters one byte over once written") << greek + "x" << true << true;
  }
  void overCapacityOnceWrittenOpensReadOnly() {
    QFETCH(QByteArray, file);
    QFETCH(bool, utf8);
    QFETCH(bool, readOnly);
    ListEditor editor;
    QCOMPARE(editor.loadFile(Write("lf.tab", Bytes(file)), utf8), ListEditor::LoadStatus::Ok);
    QCOMPARE(editor.overCapacity(), readOnly);
    QPlainTextEdit* memo = child<QPlainTextEdit>(editor, "memEdit");
    const int beeps = platform::beepCount();
    bool readOnlyWhileShown = false;
    platform::setModalHook([&](QDialog*) {
      readOnlyWhileShown = memo->isReadOnly();
      memo->moveCursor(QTextCursor::End);
      QTest::keyClick(memo, Qt::Key_Backspace);
      return 0;
    });
    editor.showModalWithCaption(QStringLiteral("lf.tab"));
    QCOMPARE(readOnlyWhileShown, readOnly);
    QCOMPARE(editor.changed(), !readOnly);
    if (readOnly) {
      QCOMPARE(platform::beepCount(), beeps + 1);
      QCOMPARE(messages_.size(), std::size_t(1));
      QCOMPARE(messages_[0].caption, QStringLiteral("Error"));
      QCOMPARE(messages_[0].text, QStringLiteral("Capacity exceeded.  Use an external editor."));
    }

    // A viewer is read-only anyway and is told nothing; the next text that fits is editable.
    messages_.clear();
    editor.loadFile(Write("lf.tab", Bytes(file)), utf8);
    editor.setReadOnly(true);
    platform::setModalHook([](QDialog*) { return 0; });
    editor.showModalWithCaption(QStringLiteral("lf.rpt"));
    editor.setReadOnly(false);
    QVERIFY(messages_.empty());
    editor.setLines({"a=1"});
    QVERIFY(!memo->isReadOnly());
  }

  // What the editor shows and writes back for the bytes of a file.
  void textRoundTrip_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("lone LF and lone CR become CR LF")
        << QByteArray("a\nb\rc\r\nd") << QByteArray("a\r\nb\r\nc\r\nd")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d")};
    QTest::newRow("no line end added after the last line")
        << QByteArray("abc") << QByteArray("abc") << QStringList{QStringLiteral("abc")};
    QTest::newRow("text ending in an empty line keeps its CR LF")
        << QByteArray("abc\r\n") << QByteArray("abc\r\n") << QStringList{QStringLiteral("abc")};
    QTest::newRow("blank lines between stay")
        << QByteArray("a\r\n\r\n\r\nb") << QByteArray("a\r\n\r\n\r\nb")
        << QStringList{QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral("b")};
    QTest::newRow("CR before CR LF is two breaks")
        << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb")
        << QStringList{QStringLiteral("a"), QStringLiteral(""), QStringLiteral("b")};
    QTest::newRow("8-bit bytes, no-break space and tab survive")
        << QByteArray("\xA0x\xE9\tz\xFF") << QByteArray("\xA0x\xE9\tz\xFF")
        << QStringList{QString::fromLatin1("\xA0x\xE9\tz\xFF")};
    QTest::newRow("empty file") << QByteArray() << QByteArray() << QStringList{};
  }
  void textRoundTrip() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, lines);
    ListEditor editor;
    QCOMPARE(editor.loadFile(Write("t.tab", Bytes(file))), ListEditor::LoadStatus::Ok);
    QCOMPARE(editor.textBytes(), Bytes(written));
    QCOMPARE(editor.byteCount(), std::size_t(written.size()));
    QStringList got;
    for (const std::string& l : editor.lines())
      got << QString::fromLatin1(l.c_str(), static_cast<qsizetype>(l.size()));
    QCOMPARE(got, lines);
  }

  // The fixed-pitch face costs a font load, so building the window leaves it alone; every
  // way the editor is first used must put it in place before the text is seen.
  void fixedFontOnFirstUse_data() {
    QTest::addColumn<QString>("firstUse");
    QTest::newRow("shown") << "show";
    QTest::newRow("shown modally") << "modal";
    QTest::newRow("file loaded") << "load";
    QTest::newRow("lines set") << "lines";
  }
  void fixedFontOnFirstUse() {
    QFETCH(QString, firstUse);
    ListEditor editor;
    QVERIFY2(!child<QPlainTextEdit>(editor, "memEdit")->testAttribute(Qt::WA_SetFont),
             "font set while still unused");

    bool fontWhenShown = false;
    platform::setModalHook([&fontWhenShown](QDialog* d) {
      fontWhenShown = child<QPlainTextEdit>(d, "memEdit")->font().pixelSize() == 13;
      return 0;
    });
    if (firstUse == QStringLiteral("show")) editor.show();
    if (firstUse == QStringLiteral("modal")) editor.showModalWithCaption(QStringLiteral("f.tab"));
    if (firstUse == QStringLiteral("load"))
      QVERIFY(editor.loadFile(Write("f.tab", "a=1\r\n")) == ListEditor::LoadStatus::Ok);
    if (firstUse == QStringLiteral("lines")) editor.setLines({"a=1"});
    if (firstUse == QStringLiteral("modal"))
      QVERIFY2(fontWhenShown, "modal window shown without its font");

    const QFont want = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QCOMPARE(child<QPlainTextEdit>(editor, "memEdit")->font().family(), want.family());
    QCOMPARE(child<QPlainTextEdit>(editor, "memEdit")->font().pixelSize(), 13);
  }

  // Lines are fields read left to right whatever their first letter: each starts at the
  // left edge, and a Hebrew word inside still reads right to left.
  void linesStartingWithHebrewStayLeftToRight_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("word list") << "lines";
    QTest::newRow("report view") << "view";
    QTest::newRow("table file") << "load";
    QTest::newRow("pad keys typed") << "typed";
  }
  void linesStartingWithHebrewStayLeftToRight() {
    QFETCH(QString, how);
    const QString shalom = QString::fromUtf8("שלום");
    const QStringList lines{QStringLiteral("00376=") + shalom,
                            QStringLiteral("00376,") + shalom + QStringLiteral(",,hebrew-script"),
                            shalom + QStringLiteral("=376")};
    ListEditor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* box = child<QPlainTextEdit>(editor, "memEdit");
    if (how == QStringLiteral("lines")) {
      std::vector<std::string> bytes;
      for (const QString& line : lines) bytes.push_back(line.toStdString());
      editor.setLines(bytes, true);
    }
    if (how == QStringLiteral("view")) editor.setViewText(lines.join(u'\n'));
    if (how == QStringLiteral("load"))
      QVERIFY(editor.loadFile(Write("h.tab", lines.join(QStringLiteral("\r\n")).toStdString()),
                              true) == ListEditor::LoadStatus::Ok);
    if (how == QStringLiteral("typed")) {
      editor.setLines({});
      box->setFocus();
      for (const QString& line : lines) {
        for (const QChar c : line) TypeCharacter(box, QString(c));
        QTest::keyClick(box, Qt::Key_Return);
      }
    }
    QCOMPARE(box->toPlainText().split(u'\n').mid(0, 3), lines);
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
      if (block.text().isEmpty()) continue;
      // Between two characters of the Latin fields the places run left to right, across
      // the separators as well.
      const QString text = block.text();
      const auto hebrew = [&](int i) { return text[i].script() == QChar::Script_Hebrew; };
      QTextCursor at(block);
      int lastX = -1;
      for (int i = 1; i <= int(text.size()); ++i) {
        if (hebrew(i - 1) || (i < int(text.size()) && hebrew(i))) continue;
        at.setPosition(block.position() + i);
        const int x = box->cursorRect(at).left();
        QVERIFY2(x > lastX, qPrintable(text));
        lastX = x;
      }
      // Inside the line the Hebrew word runs right to left: its first letter is right of
      // its last.
      const int word = int(block.text().indexOf(shalom));
      at.setPosition(block.position() + word + 1);
      const int afterFirst = box->cursorRect(at).left();
      at.setPosition(block.position() + word + 3);
      QVERIFY2(afterFirst > box->cursorRect(at).left(), qPrintable(block.text()));
    }
  }

  // The one geometry check: the designed size, 327 x 384, is the outer one; the client is
  // that less the frame.
  void holdsItsControlsInItsDesignedSize() {
    ListEditor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QSize frame = editor.frameGeometry().size() - editor.geometry().size();
    const QStringList faults = testing_support::GeometryFaults(&editor, QSize(327, 384) - frame);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
  }

  void changedOnlyByEdits() {
    ListEditor editor;
    QVERIFY(editor.loadFile(Write("c.tab", "a=1\r\nb=2\r\n")) == ListEditor::LoadStatus::Ok);
    QVERIFY(!editor.changed());
    platform::setModalHook([](QDialog*) { return 0; });
    editor.showModalWithCaption(QStringLiteral("c.tab"));
    QVERIFY2(!editor.changed(), "showing the window is no edit");
    QCOMPARE(editor.windowTitle(), QStringLiteral("c.tab"));

    platform::setModalHook([](QDialog* d) {
      auto* memo = child<QPlainTextEdit>(d, "memEdit");
      memo->moveCursor(QTextCursor::End);
      QTest::keyClick(memo, Qt::Key_Backspace);
      d->close();
      return 0;
    });
    editor.showModalWithCaption(QStringLiteral("c.tab"));
    QVERIFY(editor.changed());
    QCOMPARE(editor.textBytes(), std::string("a=1\r\nb=2"));

    editor.setLines({"x"});
    QVERIFY2(!editor.changed(), "loading lines clears the flag");
  }

  // A table is written as it stands, with no line end after its last line: one of exactly
  // the capacity opens for editing, and a shorter one takes typing to the last byte.
  void aTableIsCountedWithoutALastLineEnd() {
    for (const std::size_t size : {std::size_t(32758), std::size_t(32757)}) {
      ListEditor editor;
      QCOMPARE(editor.loadBytes(std::string(size, 'x'), false, ListEditor::TextKind::Table),
               ListEditor::LoadStatus::Ok);
      QVERIFY(!editor.overCapacity());
      QPlainTextEdit* memo = child<QPlainTextEdit>(editor, "memEdit");
      memo->moveCursor(QTextCursor::End);
      TypeCharacter(memo, QStringLiteral("y"));
      TypeCharacter(memo, QStringLiteral("z"));
      QCOMPARE(editor.textBytes().size(), platform::kMaxTextFileBytes);
      QCOMPARE(messages_.size(), std::size_t(size == 32758 ? 2 : 1));
      messages_.clear();
    }
  }

  // Edits that would make the text longer than the capacity (as written: CR LF counting two
  // bytes, and a line end after a last line that has none) are refused with the capacity
  // message; shrinking edits always go through.
  void editsPastCapacityRefused_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("utf8");  // a UTF-8 table's text: a letter takes its UTF-8 bytes
    // 32756 bytes and the last line's line end are the capacity.
    QTest::newRow("typing at the capacity") << 32756 << "type"
                                            << "" << true << false;
    QTest::newRow("typing the last byte") << 32755 << "type"
                                          << "" << false << false;
    QTest::newRow("a line break takes two bytes") << 32756 << "enter-start"
                                                  << "" << true << false;
    QTest::newRow("shift+enter is a line break too") << 32756 << "shift-enter-start"
                                                     << "" << true << false;
    QTest::newRow("a line break at the end is the counted line end") << 32756 << "enter"
                                                                     << "" << false << false;
    QTest::newRow("replacing the selection at the capacity") << 32756 << "replace-last"
                                                             << "" << false << false;
    QTest::newRow("deleting at the capacity") << 32756 << "backspace"
                                              << "" << false << false;
    QTest::newRow("paste past the capacity") << 32750 << "paste"
                                             << "123456789" << true << false;
    QTest::newRow("pasted line breaks count two bytes") << 32752 << "paste"
                                                        << "a\nb\nc" << true << false;
    QTest::newRow("paste that just fits") << 32749 << "paste"
                                          << "a\r\nb\nc" << false << false;
    QTest::newRow("paste ending in a line break fits to the last byte") << 32754 << "paste"
                                                                        << "ab\n"
                                                                        << false << false;
    QTest::newRow("the same paste without it needs its line end") << 32754 << "paste"
                                                                  << "abc" << true << false;
    QTest::newRow("Ctrl+V past the capacity") << 32750 << "ctrl-v"
                                              << "123456789" << true << false;
    const QString alpha = QString::fromUtf8("\xCE\xB1");
    QTest::newRow("a two-byte letter one byte short") << 32755 << "type-alpha"
                                                      << "" << true << true;
    QTest::newRow("a two-byte letter in its two bytes") << 32754 << "type-alpha"
                                                        << "" << false << true;
    QTest::newRow("the same letter in a Latin-1 text is one byte") << 32755 << "type-alpha"
                                                                   << "" << false << false;
    QTest::newRow("pasted letters count their bytes")
        << 32749 << "paste" << alpha.repeated(4) << true << true;
    QTest::newRow("pasted letters that just fit")
        << 32748 << "paste" << alpha.repeated(4) << false << true;
    QTest::newRow("a four-byte character")
        << 32753 << "paste" << QString::fromUtf8("\xF0\x9D\x84\x9E") << true << true;
    QTest::newRow("replacing a letter by a wider one") << 32756 << "replace-last-euro"
                                                       << "" << true << true;
  }

  // A pad's keys (setLines) are written in Latin-1 until one of them holds a letter beyond
  // it, and then the whole text in UTF-8: the editor counts the text in the encoding it will
  // be written in, so a pad can always write what the editor took.
  void padTextCountsItsEncoding_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("typed");  // at the end
    QTest::addColumn<bool>("refused");
    const QString e = QString::fromUtf8("\xC3\xA9");
    const QString alpha = QString::fromUtf8("\xCE\xB1");
    QTest::newRow("Latin-1 letters at the capacity take no more")
        << QStringList{e.repeated(32756)} << QStringLiteral("y") << true;
    QTest::newRow("Latin-1 letters one byte short take a Latin-1 one")
        << QStringList{e.repeated(32755)} << e << false;
    QTest::newRow("one Greek letter makes the whole text UTF-8, too large")
        << QStringList{e.repeated(20000)} << alpha << true;
    QTest::newRow("a Greek letter whose UTF-8 text fits")
        << QStringList{QString(32754, u'x')} << alpha << false;
    QTest::newRow("a Greek letter one byte past it")
        << QStringList{QString(32755, u'x')} << alpha << true;
    QTest::newRow("line breaks are no letters beyond Latin-1")
        << QStringList{e.repeated(16000), e.repeated(16000)} << QStringLiteral("y") << false;
  }
  void padTextCountsItsEncoding() {
    QFETCH(QStringList, lines);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    ListEditor editor;
    std::vector<std::string> keys;
    for (const QString& line : lines) keys.push_back(line.toLatin1().toStdString());
    editor.setLines(keys);
    QVERIFY(!editor.overCapacity());
    QPlainTextEdit* memo = child<QPlainTextEdit>(editor, "memEdit");
    memo->moveCursor(QTextCursor::End);
    const std::string before = editor.textBytes();
    TypeCharacter(memo, typed);

    std::size_t asLines = 0;
    for (const std::string& line : editor.lines()) asLines += line.size() + 2;
    QCOMPARE(editor.writtenByteCount(), asLines);
    QVERIFY(asLines <= platform::kMaxTextFileBytes);
    QCOMPARE(editor.textBytes() == before, refused);
    QCOMPARE(messages_.size(), std::size_t(refused ? 1 : 0));
  }

  // A word list's text is counted as it is stored: under an 8-bit table a Greek letter in
  // its spelling and a character the table cannot hold as nothing, under a UTF-8 table a
  // pointed letter as its bare one; so what the editor takes can be written and read again.
  void wordListCountsItsStoredBytes_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("typed");  // at the end
    QTest::addColumn<bool>("refused");
    // "lambda" under an 8-bit table: the blank of "lambda " goes at the end of a line.
    const QString lambda = QString::fromUtf8("λ");
    const QString shin = QString::fromUtf8("\uFB2A");  // shin with its dot, 3 bytes; stored 2
    QTest::newRow("a spelled letter one byte too long") << 32751 << false << lambda << true;
    QTest::newRow("a spelled letter that just fits") << 32750 << false << lambda << false;
    QTest::newRow("a character left out at the capacity")
        << 32756 << false << QString::fromUtf8("€") << false;
    QTest::newRow("a pointed letter counted bare") << 32754 << true << shin << false;
    QTest::newRow("the bare letter one byte too long") << 32755 << true << shin << true;
  }
  void wordListCountsItsStoredBytes() {
    QFETCH(int, size);
    QFETCH(bool, utf8);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    ListEditor editor;
    QCOMPARE(editor.loadBytes(std::string(static_cast<std::size_t>(size), 'x'), utf8,
                              ListEditor::TextKind::WordList),
             ListEditor::LoadStatus::Ok);
    QPlainTextEdit* memo = child<QPlainTextEdit>(editor, "memEdit");
    memo->moveCursor(QTextCursor::End);
    const std::string before = editor.textBytes();
    TypeCharacter(memo, typed);

    const std::string after = editor.textBytes();
    QCOMPARE(editor.byteCount(), after.size());
    QCOMPARE(editor.writtenByteCount(), after.size() + 2);
    QVERIFY(after.size() + 2 <= platform::kMaxTextFileBytes);
    QCOMPARE(editor.changed(), !refused);
    QCOMPARE(messages_.size(), std::size_t(refused ? 1 : 0));
  }

  // Hebrew and Greek typed into a UTF-8 table's word list are stored as Calc stores them:
  // letters for a table of letter keys, the pads' spelling for one of spelled keys; a Latin-1
  // letter stays a UTF-8 letter in both.
  void wordListStoresScriptAsItsTableTakesIt() {
    const QString typed = QString::fromUtf8("אב λ é");
    const struct {
      ListEditor::TextKind kind;
      std::string stored;
    } cases[] = {
        {ListEditor::TextKind::WordList, "אב λ é"},
        {ListEditor::TextKind::SpelledWordList, "AB lambda  é"},  // "lambda " and " é"
    };
    for (const auto& c : cases) {
      ListEditor editor;
      QCOMPARE(editor.loadBytes("", true, c.kind), ListEditor::LoadStatus::Ok);
      child<QPlainTextEdit>(editor, "memEdit")->insertPlainText(typed);
      QCOMPARE(editor.lines(), std::vector<std::string>{c.stored});
    }
  }

  // A line or paragraph separator inside a line is the document's own line break otherwise:
  // the lines around it stay one line, given back byte for byte after an edit elsewhere, from
  // a file as from a pad's entries.
  void separatorsInsideALineStayInIt() {
    const std::vector<std::string> lines = {"p\u2029q", "l\u2028s", "\xEE\x80\x80", "last"};
    for (const bool fromLines : {false, true}) {
      ListEditor editor;
      if (fromLines)
        editor.setLines(lines, true);
      else
        QCOMPARE(editor.loadBytes("p\u2029q\r\nl\u2028s\r\n\xEE\x80\x80\r\nlast", true,
                                  ListEditor::TextKind::Table),
                 ListEditor::LoadStatus::Ok);
      QCOMPARE(editor.lines(), lines);
      QPlainTextEdit* memo = child<QPlainTextEdit>(editor, "memEdit");
      memo->moveCursor(QTextCursor::End);
      memo->insertPlainText(QStringLiteral("!"));
      std::vector<std::string> edited = lines;
      edited.back() += "!";
      QCOMPARE(editor.lines(), edited);
    }
  }

  void editsPastCapacityRefused() {
    QFETCH(int, size);
    QFETCH(QString, action);
    QFETCH(QString, clipboard);
    QFETCH(bool, refused);
    QFETCH(bool, utf8);
    ListEditor editor;
    editor.show();
    // The last byte of a UTF-8 text is a two-byte letter, for replacing.
    const std::string text = action == QStringLiteral("replace-last-euro")
                                 ? std::string(static_cast<std::size_t>(size - 2), 'x') + "\xCE\xB1"
                                 : std::string(static_cast<std::size_t>(size), 'x');
    QVERIFY(editor.loadFile(Write("cap.tab", text), utf8) == ListEditor::LoadStatus::Ok);
    QGuiApplication::clipboard()->setText(clipboard);
    QPlainTextEdit* memo = child<QPlainTextEdit>(editor, "memEdit");
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    const std::string before = editor.textBytes();
    const int beeps = platform::beepCount();

    if (action == QStringLiteral("type")) QTest::keyClick(memo, Qt::Key_Y);
    if (action == QStringLiteral("type-alpha")) TypeCharacter(memo, QString::fromUtf8("\xCE\xB1"));
    if (action == QStringLiteral("replace-last-euro")) {
      memo->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
      TypeCharacter(memo, QString::fromUtf8("\xE2\x82\xAC"));
    }
    if (action.endsWith(QStringLiteral("-start"))) memo->moveCursor(QTextCursor::Start);
    if (action == QStringLiteral("enter") || action == QStringLiteral("enter-start"))
      QTest::keyClick(memo, Qt::Key_Return);
    if (action == QStringLiteral("shift-enter-start"))
      QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    if (action == QStringLiteral("backspace")) QTest::keyClick(memo, Qt::Key_Backspace);
    if (action == QStringLiteral("ctrl-v")) QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    if (action == QStringLiteral("paste")) child<QAction>(editor, "Paste2")->trigger();
    if (action == QStringLiteral("replace-last")) {
      memo->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
      QTest::keyClick(memo, Qt::Key_Y);
    }

    const std::string after = editor.textBytes();
    QCOMPARE(editor.byteCount(), after.size());
    // Written as lines, each with its line end, as the pads write it, the text still fits.
    std::size_t asLines = 0;
    for (const std::string& line : editor.lines()) asLines += line.size() + 2;
    QCOMPARE(editor.writtenByteCount(), asLines);
    QVERIFY(asLines <= platform::kMaxTextFileBytes);
    if (refused) {
      QCOMPARE(after, before);
      QVERIFY(!editor.changed());
      QCOMPARE(platform::beepCount(), beeps + 1);
      QCOMPARE(messages_.size(), std::size_t(1));
      QCOMPARE(messages_[0].kind, platform::MsgKind::Error);
      QCOMPARE(messages_[0].caption, QStringLiteral("Error"));
      QCOMPARE(messages_[0].text, QStringLiteral("Capacity exceeded.  Use an external editor."));
    } else {
      QVERIFY(after != before);
      QVERIFY(editor.changed());
      QVERIFY(messages_.empty());
    }
  }
};

QTEST_MAIN(TestListEditor)
#include "tst_list_editor.moc"
