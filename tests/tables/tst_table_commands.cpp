#include "support/child.h"
#include "tables/table_commands.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/word_entry.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "support/fake_host.h"
#include "support/geometry.h"
#include "tables/list_editor.h"
#include "tables/new_table_dialog.h"

using testing_support::child;
using testing_support::popupEntry;

using Lines = std::vector<std::string>;

namespace {

const std::string kDefaultTable = engine::JoinLines(engine::DefaultTableLines());

// One program directory with the commands bound to a fake main window, and every dialog
// answered by the test.
struct Env {
  testing_support::FakeHost host;
  tables::NewTableDialog frmNew{host.programDir()};
  tables::TableCommands commands{host, frmNew};

  std::vector<platform::MessageRequest> messages;
  bool answerYes = true;
  std::optional<QString> typedName;
  std::function<void(tables::ListEditor*)> onEditor;
  std::function<void(tables::NewTableDialog*)> onNewDialog;
  QStringList editorCaptions;
  int newDialogShows = 0;

  explicit Env(const char* subdir = nullptr) : host(subdir) {
    platform::setMessageResponder([this](const platform::MessageRequest& r) {
      messages.push_back(r);
      return answerYes;
    });
    platform::setInputResponder([this](const QString& caption, const QString& prompt,
                                       const QString& initial) -> std::optional<QString> {
      if (caption != QStringLiteral("Table Name [no extension]") ||
          prompt != QStringLiteral("Prompt") || initial != QStringLiteral("tablenam"))
        return std::nullopt;
      return typedName;
    });
    platform::setModalHook([this](QDialog* d) {
      if (auto* editor = qobject_cast<tables::ListEditor*>(d)) {
        editorCaptions << editor->windowTitle();
        if (onEditor) onEditor(editor);
      } else if (auto* dialog = qobject_cast<tables::NewTableDialog*>(d)) {
        ++newDialogShows;
        if (onNewDialog) onNewDialog(dialog);
      }
      d->close();
      return 0;
    });
  }
  ~Env() {
    platform::setMessageResponder({});
    platform::setInputResponder({});
    platform::setModalHook({});
    engine::SetWriteFaultHook({});
  }

  void Activate(const std::string& table) {
    host.workspace().activeTableFile = host.PathOf(table);
    QCOMPARE(host.loadActiveTable(), engine::LoadResult::Loaded);
    host.loads.clear();
    host.meter.clear();
  }
  Lines WordList() const { return host.workspace().wordList.ItemStrings(); }
  bool Exists(const std::string& name) const { return engine::FileExists(host.PathOf(name)); }
  QStringList Listed(platform::FileListBox* list) const {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << QString::fromStdString(list->itemName(i));
    return names;
  }
  std::string ActiveName() const { return engine::NamePart(host.workspace().activeTableFile); }
};

// Replaces the editor's text as a user would (select all, type over it).
void Retype(tables::ListEditor* editor, const QString& text) {
  child<QPlainTextEdit>(editor, "memEdit")->selectAll();
  child<QPlainTextEdit>(editor, "memEdit")->insertPlainText(text);
}

// Sets a check box as a user does: a click on it when it shows the other state.
void SetChecked(QCheckBox* box, bool checked) {
  if (box->isChecked() == checked) return;
  QStyleOptionButton option;
  option.initFrom(box);
  const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
  QCOMPARE(box->isChecked(), checked);
}

}  // namespace

class TestTableCommands : public QObject {
  Q_OBJECT

 private slots:
  void init() { QDir::setCurrent(QDir::tempPath()); }

  // The one geometry check: the New Table dialog's designed client size holds its controls,
  // and the prompt, wrapped at its width, ends above the check box it stands over.
  void newTableDialogHoldsItsControlsInItsDesignedSize() {
    Env env;
    env.frmNew.show();  // its controls are made at its first show
    QVERIFY(QTest::qWaitForWindowExposed(&env.frmNew));
    const QStringList faults = testing_support::GeometryFaults(&env.frmNew, QSize(299, 181));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
    auto* prompt = child<QLabel>(env.frmNew, "Label1");
    const int textBottom = prompt->y() + prompt->heightForWidth(prompt->width());
    QVERIFY2(textBottom <= child<QCheckBox>(env.frmNew, "cbNCopyWDB")->y(),
             qPrintable(QFontInfo(prompt->font()).family()));
  }

  // The dialog is made once and reused: Copy Words stays as the user left it, while the list
  // is read again each time with no entry selected.
  void newTableDialogKeepsCopyWordsBetweenUses() {
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.Activate("simple.tab");
    QList<bool> copyWordsShown;
    QList<QStringList> tablesShown;
    QList<int> rowsSelected;
    env.onNewDialog = [&](tables::NewTableDialog* dialog) {
      auto* copyWords = child<QCheckBox>(dialog, "cbNCopyWDB");
      auto* list = child<platform::FileListBox>(dialog, "flbNAvailableTables");
      copyWordsShown << copyWords->isChecked();
      tablesShown << env.Listed(list);
      rowsSelected << list->itemIndex();
      SetChecked(copyWords, true);
      list->setItemIndex(0);
    };
    for (const char* name : {"one", "two"}) {
      env.typedName = QString::fromLatin1(name);
      env.commands.newTable();
    }
    QCOMPARE(env.newDialogShows, 2);
    QCOMPARE(copyWordsShown, (QList<bool>{false, true}));
    const QString one = QStringLiteral("one.tab"), simple = QStringLiteral("simple.tab");
    QCOMPARE(tablesShown, (QList<QStringList>{{simple}, {one, simple}}));
    QCOMPARE(rowsSelected, (QList<int>{-1, -1}));
  }

  // Closing the editor without a change writes nothing and reloads nothing.
  void editorClosedUnchangedWritesNothing_data() {
    QTest::addColumn<bool>("words");
    QTest::newRow("Values") << false;
    QTest::newRow("Words") << true;
  }
  void editorClosedUnchangedWritesNothing() {
    QFETCH(bool, words);
    Env env;
    env.host.WriteFile("simple.tab", "a=1\nb=2");
    env.host.WriteFile("simple.wdb", "00003=ab\r\n00001=a\r\n");
    env.Activate("simple.tab");
    words ? env.commands.editWords() : env.commands.editValues();
    QCOMPARE(env.editorCaptions,
             QStringList{words ? QStringLiteral("simple.wdb") : QStringLiteral("simple.tab")});
    QCOMPARE(env.host.ReadFile("simple.tab"), std::string("a=1\nb=2"));
    // Words saves the list before it opens the editor, which sorts it.
    QCOMPARE(env.host.ReadFile("simple.wdb"),
             std::string(words ? "00001=a\r\n00003=ab\r\n" : "00003=ab\r\n00001=a\r\n"));
    QVERIFY(env.host.loads.empty());
    QVERIFY(env.host.meter.empty());
    QCOMPARE(env.host.disableCalls, 1);
    QVERIFY(!env.host.busy);
  }

  void valuesChangedRecalculatesAndKeepsAdds() {
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("simple.wdb", "00001=a\r\n00006=abc\r\n00002=b\r\n");
    env.Activate("simple.tab");
    env.host.workspace().wordList.Add("00005=e");  // added since the last save
    env.onEditor = [](tables::ListEditor* editor) {
      QString text = child<QPlainTextEdit>(editor, "memEdit")->toPlainText();
      text.replace(QStringLiteral("a=1\n"), QStringLiteral("a=100\n"))
          .replace(QStringLiteral("b=2\n"), QStringLiteral("b=0\n"));
      Retype(editor, text);
    };
    env.commands.editValues();

    std::string expected = kDefaultTable;
    expected.replace(0, 10, "a=100\r\nb=0\r\n");
    QCOMPARE(env.host.ReadFile("simple.tab"), expected);
    QCOMPARE(env.WordList(), (Lines{"00005=e", "00100=a", "00103=abc"}));
    // Saved before the reload, with the old values; the recalculation writes nothing.
    QCOMPARE(env.host.ReadFile("simple.wdb"),
             std::string("00001=a\r\n00002=b\r\n00005=e\r\n00006=abc\r\n"));
    QCOMPARE(env.host.loads.size(), std::size_t(1));
    QVERIFY(!env.host.meter.empty());
    QVERIFY(!env.host.busy);
  }

  void wordsHandTypedLineGetsItsValue() {
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("simple.wdb", "00001=a\r\n");
    env.Activate("simple.tab");
    env.onEditor = [](tables::ListEditor* editor) {
      child<QPlainTextEdit>(editor, "memEdit")->moveCursor(QTextCursor::End);
      QTest::keyClicks(child<QPlainTextEdit>(editor, "memEdit"),
                       QStringLiteral("abc : first letters"));
      QTest::keyClick(child<QPlainTextEdit>(editor, "memEdit"), Qt::Key_Return);
      QTest::keyClick(child<QPlainTextEdit>(editor, "memEdit"), Qt::Key_Return);
    };
    env.commands.editWords();
    QCOMPARE(env.WordList(), (Lines{"00001=a", "00006=abc : first letters"}));
    QCOMPARE(env.host.ReadFile("simple.wdb"),
             std::string("00001=a\r\nabc : first letters\r\n\r\n"));
  }

  // A line typed in Words is stored as Calc stores entry text under the table: Greek and
  // Hebrew as an 8-bit table spells them, or in a UTF-8 table's letters without their
  // marks, so the recalculation values it as Calc does. What the table cannot hold is left
  // out and counted, never written as "?"; the list's own 8-bit bytes stay as they were.
  void wordsTypedLineIsStoredAsCalcStoresIt_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("words");   // the file before
    QTest::addColumn<QString>("typed");      // a new last line
    QTest::addColumn<QByteArray>("stored");  // that line in the file after
    QTest::addColumn<int>("value");          // its value after the recalculation
    QTest::addColumn<int>("dropped");
    const QByteArray eightBit = "a=1\r\nh=5\r\n";
    QByteArray latin1Words = "00001=a";
    for (int c = 0x80; c <= 0xFF; ++c) latin1Words += static_cast<char>(c);
    latin1Words += "\r\n";
    const QByteArray utf8 =
        "\xCE\xB1=1\r\n\xCE\xB3=3\r\n\xCF\x80=80\r\n\xCE\xB7=8\r\n"
        "\xD7\xA9=300\r\n\xD7\x9C=30\r\n\xD7\x95=6\r\n\xD7\x9D=40\r\n";
    const QByteArray utf8Words = "00001=\xCE\xB1\r\n";
    QTest::newRow("Greek under an 8-bit table")
        << eightBit << latin1Words << QString::fromUtf8("λογος : typed")
        << QByteArray("lambda omicron gamma omicron sigma  : typed") << 5 << 0;
    // The blank a spelling ends in goes from the end of the line, as Calc trims an entry.
    QTest::newRow("Greek at the end of the line under an 8-bit table")
        << eightBit << latin1Words << QString::fromUtf8("ab : ω") << QByteArray("ab : omega") << 1
        << 0;
    QTest::newRow("Hebrew under an 8-bit table")
        << eightBit << latin1Words << QString::fromUtf8("שלום : typed")
        << QByteArray("ShLVM. : typed") << 5 << 0;
    QTest::newRow("a combining accent under an 8-bit table is its Latin-1 letter")
        << eightBit << latin1Words << QString::fromUtf8("cafe\xCC\x81 : typed")
        << QByteArray("caf\xE9 : typed") << 1 << 0;
    QTest::newRow("characters an 8-bit table cannot hold are left out and counted")
        << eightBit << latin1Words << QString::fromUtf8("a€☺ : typed") << QByteArray("a : typed")
        << 1 << 2;
    QTest::newRow("Greek with breathing and accents under a UTF-8 table")
        << utf8 << utf8Words << QString::fromUtf8("ἀγάπη : typed")
        << QByteArray("\xCE\xB1\xCE\xB3\xCE\xB1\xCF\x80\xCE\xB7 : typed") << 93 << 0;
    QTest::newRow("pointed Hebrew under a UTF-8 table")
        << utf8 << utf8Words << QString::fromUtf8("שָׁלוֹם : typed")
        << QByteArray("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D : typed") << 376 << 0;
    QTest::newRow("a UTF-8 table holds what an 8-bit one cannot")
        << utf8 << utf8Words << QString::fromUtf8("α€ : typed")
        << QByteArray("\xCE\xB1\xE2\x82\xAC : typed") << 1 << 0;
  }
  void wordsTypedLineIsStoredAsCalcStoresIt() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, words);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(int, value);
    QFETCH(int, dropped);
    Env env;
    env.host.WriteFile("t.tab", table.toStdString());
    env.host.WriteFile("t.wdb", words.toStdString());
    env.Activate("t.tab");
    env.onEditor = [&](tables::ListEditor* editor) {
      child<QPlainTextEdit>(editor, "memEdit")->moveCursor(QTextCursor::End);
      child<QPlainTextEdit>(editor, "memEdit")->insertPlainText(typed);
    };
    env.commands.editWords();
    QCOMPARE(env.host.ReadFile("t.wdb"), (words + stored).toStdString());
    const Lines list = env.WordList();
    QVERIFY(std::find(list.begin(), list.end(),
                      engine::FormatValueField(value) + "=" + stored.toStdString()) != list.end());
    QStringList said;
    for (const platform::MessageRequest& m : env.messages) said << m.text;
    QCOMPARE(said, dropped ? QStringList{QString::number(dropped) +
                                         QStringLiteral(" characters could not be stored under "
                                                        "this table")}
                           : QStringList{});
  }

  void wordsWithoutWordListDoesNothing() {
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.Activate("simple.tab");
    const int beeps = platform::beepCount();
    env.commands.editWords();
    QVERIFY(env.editorCaptions.isEmpty());
    QVERIFY(env.messages.empty());
    QCOMPARE(platform::beepCount(), beeps);
    QCOMPARE(env.host.disableCalls, 0);
    QVERIFY(!env.Exists("simple.wdb"));
  }

  // A table the editor cannot hold: beep, the capacity box, no editor, no busy state.
  void valuesRefusedFile_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("table file over the capacity") << 32759;
    QTest::newRow("table file missing") << -1;
  }
  void valuesRefusedFile() {
    QFETCH(int, size);
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.Activate("simple.tab");
    if (size < 0)
      QFile::remove(QString::fromStdString(env.host.PathOf("simple.tab")));
    else
      env.host.WriteFile("simple.tab",
                         "a=1\r\n" + std::string(static_cast<std::size_t>(size - 5), ' '));
    const int beeps = platform::beepCount();
    env.commands.editValues();
    QVERIFY(env.editorCaptions.isEmpty());
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(env.messages.size(), std::size_t(1));
    QCOMPARE(env.messages[0].caption, QStringLiteral("Error"));
    QCOMPARE(env.messages[0].text, QStringLiteral("Capacity exceeded.  Use an external editor."));
    QCOMPARE(env.host.disableCalls, 0);
  }

  // The edited text cannot be written: the error names the file and the reason, the file
  // stays as it was, and the editor is back at once with the user's text as it was, now
  // with OK and Cancel. OK (or closing it, as ever) writes it again, and once the cause is
  // mended the file is saved and loaded; Cancel gives it up, nothing is reloaded, and the
  // busy state ends either way.
  void editedTextWriteFails_data() {
    QTest::addColumn<bool>("words");
    QTest::addColumn<int>("failures");   // writes that fail before the user leaves
    QTest::addColumn<QString>("leave");  // "ok", "close" or "cancel", once it is back
    QTest::newRow("Values, OK once mended") << false << 1 << "ok";
    QTest::newRow("Words, OK once mended") << true << 1 << "ok";
    QTest::newRow("Values, closed once mended") << false << 1 << "close";
    QTest::newRow("Values, OK while it still fails, then once mended") << false << 2 << "ok";
    QTest::newRow("Values, Cancel") << false << 1 << "cancel";
    QTest::newRow("Words, Cancel after a second failure") << true << 2 << "cancel";
  }
  void editedTextWriteFails() {
    QFETCH(bool, words);
    QFETCH(int, failures);
    QFETCH(QString, leave);
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("simple.wdb", "00001=a\r\n");
    env.Activate("simple.tab");
    const std::string file = env.host.PathOf(words ? "simple.wdb" : "simple.tab");
    const std::string before = env.host.ReadFile(engine::NamePart(file));
    const QString typed = QStringLiteral("00005=a\nzz=1");
    QStringList shownTexts;
    QList<bool> withRetryButtons;
    env.onEditor = [&](tables::ListEditor* editor) {
      shownTexts << child<QPlainTextEdit>(editor, "memEdit")->toPlainText();
      withRetryButtons << !child<QDialogButtonBox>(editor, "btnsRetry")->isHidden();
      if (shownTexts.size() == 1) {
        engine::SetWriteFaultHook([&](const std::string& path, engine::WriteStep step) {
          return path == file && step == engine::WriteStep::Write;
        });
        Retype(editor, typed);
        return;
      }
      QCOMPARE(env.host.ReadFile(engine::NamePart(file)), before);
      if (shownTexts.size() <= failures) {
        child<QPushButton>(editor, "btnOK")->click();  // the cause is not mended yet
        return;
      }
      if (leave == QStringLiteral("cancel")) {
        child<QPushButton>(editor, "btnCancel")->click();
        return;
      }
      engine::SetWriteFaultHook({});  // the cause mended
      if (leave == QStringLiteral("ok")) child<QPushButton>(editor, "btnOK")->click();
    };
    words ? env.commands.editWords() : env.commands.editValues();
    engine::SetWriteFaultHook({});

    QStringList errors;
    for (const platform::MessageRequest& m : env.messages) errors << m.text;
    QCOMPARE(errors, QStringList(failures, QStringLiteral("Cannot create file ") +
                                               QString::fromStdString(file) +
                                               QStringLiteral("\nInput/output error")));
    QCOMPARE(shownTexts.size(), failures + 1);
    QCOMPARE(withRetryButtons.size(), failures + 1);
    for (int i = 1; i <= failures; ++i) {
      QCOMPARE(shownTexts.at(i), typed);
      QVERIFY(withRetryButtons.at(i));
    }
    QVERIFY(!withRetryButtons.at(0));
    QVERIFY(child<QDialogButtonBox>(env.host.listEditor(), "btnsRetry")->isHidden());
    QVERIFY(!env.host.busy);
    if (leave == QStringLiteral("cancel")) {
      QCOMPARE(env.host.ReadFile(engine::NamePart(file)), before);
      QCOMPARE(env.WordList(), Lines{"00001=a"});
      QVERIFY(env.host.loads.empty());
      return;
    }
    QCOMPARE(env.host.ReadFile(engine::NamePart(file)), std::string("00005=a\r\nzz=1"));
    QVERIFY(!env.host.loads.empty());
  }

  // A table file that cannot be written opens read-only in Values, after the error that says
  // why, so no edit is made only to be lost; once writable it opens editable again. (Words
  // saves its file first, so an unwritable word list already stops there.)
  void readOnlyTableIsShownNotEdited() {
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("simple.wdb", "00001=a\r\n");
    env.Activate("simple.tab");
    const std::string file = env.host.PathOf("simple.tab");
    const std::string before = env.host.ReadFile("simple.tab");
    // No write bit at all: refused for root as well.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    bool readOnly = false;
    std::size_t messagesBefore = 0;
    env.onEditor = [&](tables::ListEditor* editor) {
      auto* memo = child<QPlainTextEdit>(editor, "memEdit");
      readOnly = memo->isReadOnly();
      messagesBefore = env.messages.size();
      memo->moveCursor(QTextCursor::Start);
      QTest::keyClicks(memo, QStringLiteral("zz"));
    };
    env.commands.editValues();
    QCOMPARE(env.editorCaptions.size(), 1);
    QVERIFY(readOnly);
    QCOMPARE(messagesBefore, std::size_t(1));
    QCOMPARE(env.messages.size(), std::size_t(1));
    QCOMPARE(env.messages[0].text, QStringLiteral("Cannot create file ") +
                                       QString::fromStdString(file) +
                                       QStringLiteral("\nPermission denied"));
    QCOMPARE(env.host.ReadFile("simple.tab"), before);
    QVERIFY(env.host.loads.empty());
    QVERIFY(!env.host.busy);

    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    env.onEditor = [&](tables::ListEditor* editor) {
      readOnly = child<QPlainTextEdit>(editor, "memEdit")->isReadOnly();
    };
    env.commands.editValues();
    QVERIFY(!readOnly);
  }

  void deleteMakesAnotherTableActive_data() {
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("after");  // empty: no tables left
    QTest::newRow("middle entry: the next one") << "b.tab" << 1 << true << "c.tab";
    QTest::newRow("last entry: the first one") << "c.tab" << 2 << true << "a.tab";
    QTest::newRow("nothing selected: the first one") << "b.tab" << -1 << true << "a.tab";
    QTest::newRow("only table: no tables") << "a.tab" << 0 << true << "";
    QTest::newRow("answered No: nothing deleted") << "b.tab" << 1 << false << "b.tab";
  }
  void deleteMakesAnotherTableActive() {
    QFETCH(QString, active);
    QFETCH(int, selected);
    QFETCH(bool, yes);
    QFETCH(QString, after);
    Env env;
    const bool only = after.isEmpty();
    for (const std::string& t : only ? Lines{"a"} : Lines{"a", "b", "c"}) {
      env.host.WriteFile(t + ".tab", t + "=1\r\n");
      env.host.WriteFile(t + ".wdb", "00001=" + t + "\r\n");
    }
    env.Activate(active.toStdString());
    env.host.activeList->setItemIndex(selected);
    env.answerYes = yes;
    env.commands.deleteActiveTable();

    QCOMPARE(env.messages.at(0).caption, QStringLiteral("Confirm"));
    QCOMPARE(env.messages.at(0).text,
             QStringLiteral("Are you sure you want to delete ") + active + QStringLiteral("?"));
    const std::string base = engine::ReplaceExtension(active.toStdString(), "");
    QCOMPARE(env.Exists(base + ".tab"), !yes);
    QCOMPARE(env.Exists(base + ".wdb"), !yes);
    if (!yes) {
      QCOMPARE(env.host.disableCalls, 0);
      QVERIFY(env.host.loads.empty());
      return;
    }
    QVERIFY(!env.Listed(env.host.activeList).contains(active));
    QVERIFY(!env.Listed(env.host.reportList).contains(active));
    if (only) {
      QCOMPARE(env.host.loads, std::vector{engine::LoadResult::NoTables});
    } else {
      QCOMPARE(env.host.loads, std::vector{engine::LoadResult::Loaded});
      QCOMPARE(QString::fromStdString(env.ActiveName()), after);
      const std::string word = after.left(1).toStdString();
      QCOMPARE(env.WordList(), Lines{"00001=" + word});
    }
    QVERIFY(!env.host.busy);
  }

  void recalcRules() {
    Env env;
    env.host.WriteFile("simple.tab", "a=1\r\nb=2\r\ny=3 (third)\r\n");
    env.host.WriteFile("simple.wdb", "");
    env.Activate("simple.tab");
    env.commands.recalculate();
    QCOMPARE(env.host.disableCalls, 0);  // an empty list: nothing at all

    env.host.workspace().wordList.Assign({"00009=ab", "xyz", "00001=b"});
    env.commands.recalculate();
    QCOMPARE(env.messages.size(), std::size_t(1));
    QCOMPARE(env.messages[0].text, QStringLiteral("''3(third)'' is not a valid integer value"));
    QCOMPARE(env.WordList(), (Lines{"00009=ab", "xyz", "00001=b"}));
    QVERIFY(!env.host.busy);
    QCOMPARE(env.host.ReadFile("simple.wdb"), std::string());
  }

  // While the meter lets events run, no other command that touches the table or the word
  // list may start.
  void commandsRefusedDuringRecalc() {
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("simple.wdb", "00001=a\r\n00002=b\r\n");
    env.Activate("simple.tab");
    env.typedName = QStringLiteral("other");
    env.host.onMeter = [&](double) {
      env.commands.editValues();
      env.commands.editWords();
      env.commands.deleteActiveTable();
      env.commands.newTable();
      env.commands.recalculate();
    };
    env.commands.recalculate();
    QCOMPARE(env.host.refusedCommands, 10);
    QVERIFY(env.editorCaptions.isEmpty());
    QVERIFY(env.messages.empty());
    QVERIFY(!env.Exists("other.tab"));
    QCOMPARE(env.WordList(), (Lines{"00001=a", "00002=b"}));
  }

  void newTable_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("base");  // empty: no entry selected
    QTest::addColumn<bool>("copyWords");
    QTest::addColumn<bool>("editValue");  // a=1 made a=7 in the editor
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("words");  // "-": no word-list file
    QTest::addColumn<QStringList>("list");
    const QByteArray def = QByteArray::fromStdString(kDefaultTable);
    const QByteArray base = "a=1\r\nb=2\r\nc=3\r\n";
    const QByteArray edited = "a=7\r\nb=2\r\nc=3\r\n";
    const QByteArray baseWords = "00001=a\r\n00003=ab : x\r\n00004=zz\r\n00003=c\r\n";
    QTest::newRow("no base, words not copied: default table, empty word list")
        << "fresh"
        << "" << false << false << def << QByteArray() << QStringList{};
    QTest::newRow("no base, Copy Words: no word-list file")
        << "fresh"
        << "" << true << false << def << QByteArray("-") << QStringList{};
    QTest::newRow("base, words not copied: copy of the base, empty word list")
        << "fresh"
        << "base.tab" << false << false << base << QByteArray() << QStringList{};
    QTest::newRow("base with words copied and recalculated under the edited values")
        << "fresh"
        << "base.tab" << true << true << edited << baseWords
        << QStringList{QStringLiteral("00003=c"), QStringLiteral("00007=a"),
                       QStringLiteral("00009=ab : x")};
    QTest::newRow("Copy Words, base without a word list")
        << "fresh"
        << "nowords.tab" << true << false << QByteArray("q=1\r\n") << QByteArray("-")
        << QStringList{};
    QTest::newRow("the offered name accepted")
        << "tablenam"
        << "" << false << false << def << QByteArray() << QStringList{};
  }
  void newTable() {
    QFETCH(QString, typed);
    QFETCH(QString, base);
    QFETCH(bool, copyWords);
    QFETCH(bool, editValue);
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, words);
    QFETCH(QStringList, list);
    Env env;
    env.host.WriteFile("base.tab", "a=1\nb=2\rc=3");
    env.host.WriteFile("base.wdb", "00001=a\n00003=ab : x\r\n00004=zz\r00003=c");
    env.host.WriteFile("nowords.tab", "q=1");
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("simple.wdb", "00001=a\r\n");
    env.Activate("simple.tab");
    env.host.workspace().wordList.Add("00002=b");  // unsaved: must reach simple.wdb
    env.typedName = typed;
    env.onNewDialog = [&](tables::NewTableDialog* dialog) {
      QVERIFY(child<platform::FileListBox>(dialog, "flbNAvailableTables")->itemIndex() < 0);
      for (int i = 0; i < child<platform::FileListBox>(dialog, "flbNAvailableTables")->count(); ++i)
        if (QString::fromStdString(
                child<platform::FileListBox>(dialog, "flbNAvailableTables")->itemName(i)) == base)
          child<platform::FileListBox>(dialog, "flbNAvailableTables")->setItemIndex(i);
      SetChecked(child<QCheckBox>(dialog, "cbNCopyWDB"), copyWords);
      QTest::mouseClick(child<QPushButton>(dialog, "btnNOK"), Qt::LeftButton);
    };
    env.onEditor = [&](tables::ListEditor* editor) {
      if (!editValue) return;
      child<QPlainTextEdit>(editor, "memEdit")->moveCursor(QTextCursor::Start);
      child<QPlainTextEdit>(editor, "memEdit")->moveCursor(QTextCursor::EndOfLine);
      QTest::keyClick(child<QPlainTextEdit>(editor, "memEdit"), Qt::Key_Backspace);
      QTest::keyClick(child<QPlainTextEdit>(editor, "memEdit"), Qt::Key_7);
    };
    env.commands.newTable();

    const std::string name = typed.toStdString();
    QCOMPARE(env.editorCaptions, QStringList{typed + QStringLiteral(".tab")});
    QCOMPARE(env.host.ReadFile(name + ".tab"), table.toStdString());
    if (words == "-") {
      QVERIFY(!env.Exists(name + ".wdb"));
    } else {
      QCOMPARE(env.host.ReadFile(name + ".wdb"), words.toStdString());
    }
    QStringList got;
    for (const std::string& e : env.WordList()) got << QString::fromStdString(e);
    QCOMPARE(got, list);
    QCOMPARE(env.host.workspace().activeTableFile, name + ".tab");
    QCOMPARE(env.host.workspace().activeWordListFile, name + ".wdb");
    QCOMPARE(env.host.ReadFile("simple.wdb"), std::string("00001=a\r\n00002=b\r\n"));
    for (platform::FileListBox* l : {env.host.activeList, env.host.reportList}) {
      QVERIFY(env.Listed(l).contains(typed + QStringLiteral(".tab")));
      QVERIFY(l->selectedRows().empty());
    }
    QVERIFY(!env.host.busy);
  }

  // A UTF-8 base shows its letters in the editor, and letters typed there are written as
  // UTF-8, not as "?"; an 8-bit base is shown in Latin-1 and, given a letter beyond it,
  // written as a UTF-8 table.
  void newTableEditsTheBaseInItsLetters_data() {
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("written");  // after typing "γ=3" and a line break at the start
    QTest::newRow("UTF-8 base") << QByteArray("\xCE\xB1=1\r\n\xCE\xB2=2\r\n")
                                << QString::fromUtf8("α=1\nβ=2\n")
                                << QByteArray("\xCE\xB3=3\r\n\xCE\xB1=1\r\n\xCE\xB2=2\r\n");
    QTest::newRow("8-bit base") << QByteArray("\xE9=1\r\n") << QString::fromLatin1("\xE9=1\n")
                                << QByteArray("\xCE\xB3=3\r\n\xC3\xA9=1\r\n");
  }
  void newTableEditsTheBaseInItsLetters() {
    QFETCH(QByteArray, base);
    QFETCH(QString, shown);
    QFETCH(QByteArray, written);
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("base.tab", base.toStdString());
    env.Activate("simple.tab");
    env.typedName = QStringLiteral("fresh");
    env.onNewDialog = [](tables::NewTableDialog* dialog) {
      auto* list = child<platform::FileListBox>(dialog, "flbNAvailableTables");
      for (int i = 0; i < list->count(); ++i)
        if (list->itemName(i) == "base.tab") list->setItemIndex(i);
      QTest::mouseClick(child<QPushButton>(dialog, "btnNOK"), Qt::LeftButton);
    };
    QString seen;
    env.onEditor = [&](tables::ListEditor* editor) {
      auto* memo = child<QPlainTextEdit>(editor, "memEdit");
      seen = memo->toPlainText();
      memo->moveCursor(QTextCursor::Start);
      memo->insertPlainText(QString::fromUtf8("γ=3\n"));
    };
    env.commands.newTable();
    QCOMPARE(seen, shown);
    QCOMPARE(env.host.ReadFile("fresh.tab"), written.toStdString());
  }

  // A key beyond Latin-1 typed into an 8-bit table in Values or New makes the whole table
  // UTF-8, its Latin-1 letters in their UTF-8 bytes, never "?". A word list holding 8-bit
  // letters would no longer read as it did, so then the table is not written: the editor is
  // back with the text, to take the letter out (OK) or give the edit up (Cancel).
  void keyBeyondLatin1MakesTheTableUtf8_data() {
    QTest::addColumn<bool>("viaNew");  // Values on the active table, or New from it as base
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QString>("typed");       // a new last line
    QTest::addColumn<QString>("retry");       // "", or on the editor back: "cancel", "retype"
    QTest::addColumn<QByteArray>("written");  // "-": the table as it was
    QTest::addColumn<bool>("utf8");           // the table as loaded after
    const QByteArray ascii = "00001=a\r\n";
    const QByteArray latin1 = "00001=a\xE9\r\n";
    const QString omega = QString::fromUtf8("ω=800");
    const QByteArray asUtf8 = "a=1\r\n\xC3\xA9=5\r\n\xCF\x89=800";
    QTest::newRow("Values: saved as a UTF-8 table")
        << false << ascii << omega << "" << asUtf8 << true;
    QTest::newRow("New: saved as a UTF-8 table") << true << ascii << omega << "" << asUtf8 << true;
    QTest::newRow("Values: a Latin-1 key keeps the table 8-bit")
        << false << latin1 << QString::fromUtf8("ü=7") << ""
        << QByteArray("a=1\r\n\xE9=5\r\n\xFC=7") << false;
    QTest::newRow("Values: 8-bit word list, given up")
        << false << latin1 << omega << "cancel" << QByteArray("-") << false;
    QTest::newRow("Values: 8-bit word list, the letter taken out")
        << false << latin1 << omega << "retype" << QByteArray("a=1\r\n\xE9=5\r\no=800") << false;
    QTest::newRow("New: 8-bit words copied, given up")
        << true << latin1 << omega << "cancel" << QByteArray("-") << false;
  }
  void keyBeyondLatin1MakesTheTableUtf8() {
    QFETCH(bool, viaNew);
    QFETCH(QByteArray, words);
    QFETCH(QString, typed);
    QFETCH(QString, retry);
    QFETCH(QByteArray, written);
    QFETCH(bool, utf8);
    Env env;
    const std::string table = "a=1\r\n\xE9=5\r\n";
    env.host.WriteFile("t.tab", table);
    env.host.WriteFile("t.wdb", words.toStdString());
    env.Activate("t.tab");
    env.typedName = QStringLiteral("fresh");
    env.onNewDialog = [](tables::NewTableDialog* dialog) {
      child<platform::FileListBox>(dialog, "flbNAvailableTables")->setItemIndex(0);
      SetChecked(child<QCheckBox>(dialog, "cbNCopyWDB"), true);
    };
    int shown = 0;
    env.onEditor = [&](tables::ListEditor* editor) {
      auto* memo = child<QPlainTextEdit>(editor, "memEdit");
      if (++shown == 1) {
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(typed);
        return;
      }
      QVERIFY(!child<QDialogButtonBox>(editor, "btnsRetry")->isHidden());
      if (retry == QStringLiteral("retype")) {
        memo->moveCursor(QTextCursor::End);
        memo->moveCursor(QTextCursor::StartOfLine);
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClick(memo, Qt::Key_O);
        child<QPushButton>(editor, "btnOK")->click();
      } else {
        child<QPushButton>(editor, "btnCancel")->click();
      }
    };
    viaNew ? env.commands.newTable() : env.commands.editValues();
    const std::string file = viaNew ? "fresh.tab" : "t.tab";
    QCOMPARE(shown, retry.isEmpty() ? 1 : 2);
    if (written == "-") {
      QVERIFY(!env.Exists("fresh.tab"));
      QVERIFY(!env.Exists("fresh.wdb"));
      QCOMPARE(env.host.ReadFile("t.tab"), table);
      QVERIFY(env.host.loads.empty());
    } else {
      QCOMPARE(env.host.ReadFile(file), written.toStdString());
      QCOMPARE(env.ActiveName(), file);
      QCOMPARE(env.host.workspace().table.Utf8(), utf8);
    }
    QStringList errors;
    for (const platform::MessageRequest& m : env.messages)
      if (m.caption == QStringLiteral("Error")) errors << m.text;
    QCOMPARE(errors.size(), retry.isEmpty() ? 0 : 1);
  }

  // A base too large for the editor still gives a table: the capacity box, no editing,
  // and the copy becomes active with its words recalculated.
  void newFromBaseTooLargeForEditor() {
    Env env;
    std::string big = "a=2\r\n";
    while (big.size() <= platform::kMaxTextFileBytes) big += "b=1\r\n";
    env.host.WriteFile("big.tab", big);
    env.host.WriteFile("big.wdb", "00001=aa\r\n");
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.Activate("simple.tab");
    env.typedName = QStringLiteral("copy");
    env.onNewDialog = [](tables::NewTableDialog* dialog) {
      child<platform::FileListBox>(dialog, "flbNAvailableTables")->setItemIndex(0);
      SetChecked(child<QCheckBox>(dialog, "cbNCopyWDB"), true);
    };
    const int beeps = platform::beepCount();
    env.commands.newTable();
    QVERIFY(env.editorCaptions.isEmpty());
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(env.messages.at(0).text,
             QStringLiteral("Capacity exceeded.  Use an external editor."));
    QCOMPARE(env.host.ReadFile("copy.tab"), env.host.ReadFile("big.tab"));
    QCOMPARE(env.ActiveName(), std::string("copy.tab"));
    QCOMPARE(env.WordList(), Lines{"00004=aa"});
    QVERIFY(!env.host.busy);
  }

  void newTableCancelledChangesNothing() {
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.Activate("simple.tab");
    env.commands.newTable();  // no typed name: Cancel
    QCOMPARE(env.newDialogShows, 0);
    QCOMPARE(env.host.disableCalls, 0);
    QCOMPARE(QDir(QString::fromStdString(env.host.programDir())).entryList(QDir::Files),
             QStringList{QStringLiteral("simple.tab")});
  }

  // A name whose table exists: asked first; No leaves everything; Yes replaces it, and
  // replacing the active table does not bring its old words back.
  void newTableOverExistingOne_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");  // names the file replaced, in its own case
    const QString words = QStringLiteral(
        "\nIts word list will be emptied, or replaced by the base table's words if "
        "Copy Words copies them.");
    QTest::newRow("another table, No")
        << "other" << false << "Replace the existing table other.tab?";
    QTest::newRow("the active table, No")
        << QStringLiteral("simple") << false
        << QStringLiteral("Replace the existing table simple.tab?") + words;
    QTest::newRow("the active table, Yes")
        << QStringLiteral("SIMPLE") << true
        << QStringLiteral("Replace the existing table simple.tab?") + words;
  }
  void newTableOverExistingOne() {
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    Env env;
    env.host.WriteFile("simple.tab", "a=5\r\n");
    env.host.WriteFile("simple.wdb", "00005=a\r\n");
    env.host.WriteFile("other.tab", "o=1\r\n");
    env.Activate("simple.tab");
    env.typedName = typed;
    env.answerYes = yes;
    env.commands.newTable();
    QCOMPARE(env.messages.at(0).caption, QStringLiteral("Confirm"));
    QCOMPARE(env.messages.at(0).text, question);
    if (!yes) {
      QCOMPARE(env.newDialogShows, 0);
      QCOMPARE(env.host.ReadFile(typed.toStdString() + ".tab"),
               std::string(typed == QStringLiteral("other") ? "o=1\r\n" : "a=5\r\n"));
      QCOMPARE(env.host.ReadFile("simple.wdb"), std::string("00005=a\r\n"));
      QCOMPARE(env.ActiveName(), std::string("simple.tab"));
      QCOMPARE(env.WordList(), Lines{"00005=a"});
      return;
    }
    // The existing file is replaced under its own name, not doubled in another case.
    QCOMPARE(QDir(QString::fromStdString(env.host.programDir())).entryList(QDir::Files),
             (QStringList{QStringLiteral("other.tab"), QStringLiteral("simple.tab"),
                          QStringLiteral("simple.wdb")}));
    QCOMPARE(env.host.ReadFile("simple.tab"), kDefaultTable);
    QCOMPARE(env.host.ReadFile("simple.wdb"), std::string());
    QVERIFY(env.WordList().empty());
  }

  // Names the file system takes, beyond ASCII too, in a program directory beyond ASCII:
  // the file has the typed name's bytes, the editor's caption shows it decoded.
  void newTableTakesTheNameTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("longest name") << QString(251, u'a');
    QTest::newRow("latin") << QString::fromUtf8("café");
    QTest::newRow("greek") << QString::fromUtf8("ψυχή");
  }
  void newTableTakesTheNameTyped() {
    QFETCH(QString, typed);
    Env env("Numoria caf\xC3\xA9");
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.Activate("simple.tab");
    env.typedName = typed;
    env.commands.newTable();
    QVERIFY(env.messages.empty());
    const std::string file = QFile::encodeName(typed).toStdString() + ".tab";
    QCOMPARE(env.ActiveName(), file);
    QCOMPARE(env.host.ReadFile(file), kDefaultTable);
    QCOMPARE(env.editorCaptions, QStringList{typed + QStringLiteral(".tab")});
    QVERIFY(env.Listed(env.host.activeList).contains(QString::fromStdString(file)));
  }

  // Replacing a table whose words nothing replaces: they are emptied, as without Copy Words,
  // not recalculated under the new values.
  void newTableReplacingEmptiesItsWords_data() {
    QTest::addColumn<bool>("copyWords");
    QTest::addColumn<QString>("base");
    QTest::newRow("Copy Words on, no base") << true << "";
    QTest::newRow("Copy Words on, a base without words") << true << "bare.tab";
    QTest::newRow("Copy Words off") << false << "";
  }
  void newTableReplacingEmptiesItsWords() {
    QFETCH(bool, copyWords);
    QFETCH(QString, base);
    Env env;
    env.host.WriteFile("simple.tab", "a=5\r\n");
    env.host.WriteFile("simple.wdb", "00005=a\r\n00010=aa\r\n");
    env.host.WriteFile("bare.tab", "a=7\r\n");
    env.Activate("simple.tab");
    env.typedName = QStringLiteral("simple");
    env.onNewDialog = [&](tables::NewTableDialog* dialog) {
      auto* list = child<platform::FileListBox>(dialog, "flbNAvailableTables");
      for (int i = 0; i < list->count(); ++i)
        if (QString::fromStdString(list->itemName(i)) == base) list->setItemIndex(i);
      SetChecked(child<QCheckBox>(dialog, "cbNCopyWDB"), copyWords);
    };
    env.commands.newTable();
    QVERIFY(env.messages.at(0).text.contains(QStringLiteral("Its word list will be emptied")));
    QCOMPARE(env.host.ReadFile("simple.wdb"), std::string());
    QVERIFY(env.WordList().empty());
    QCOMPARE(env.ActiveName(), std::string("simple.tab"));
  }

  // A name the file system refuses, or a file that cannot be written: the error names the
  // file (and the system's reason), nothing half-made stays, the old table stays active. A refused
  // name is refused before the dialog and the editor open, so no edit is lost.
  void newTableFails_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("failing");  // the write that fails; empty: none
    QTest::addColumn<QStringList>("messages");
    const QString tooLong(252, u'a');               // with ".tab" past NAME_MAX bytes
    const QString greekTooLong(126, QChar(0x3B1));  // 252 bytes in UTF-8
    QTest::newRow("name too long") << tooLong << ""
                                   << QStringList{QStringLiteral("Cannot create file ") + tooLong +
                                                  QStringLiteral(".tab\nFile name too long")};
    QTest::newRow("name too long in bytes")
        << greekTooLong << ""
        << QStringList{QStringLiteral("Cannot create file ") + greekTooLong +
                       QStringLiteral(".tab\nFile name too long")};
    QTest::newRow("empty name") << ""
                                << "" << QStringList{QStringLiteral("Cannot create file .tab")};
    QTest::newRow("name with a slash")
        << "sub/x"
        << "" << QStringList{QStringLiteral("Cannot create file sub/x.tab")};
    QTest::newRow("a directory of that name")
        << "dir"
        << "" << QStringList{QStringLiteral("Cannot create file dir.tab\nIs a directory")};
    QTest::newRow("table file write fails")
        << "fresh"
        << "fresh.tab#1"
        << QStringList{QStringLiteral("Cannot create file fresh.tab\nInput/output error")};
    QTest::newRow("word-list write fails")
        << "fresh"
        << "fresh.wdb#1"
        << QStringList{QStringLiteral("Cannot create file fresh.wdb\nInput/output error")};
    // The table is written once, with the editor's text, so this is its only write.
    QTest::newRow("edited text write fails")
        << "fresh"
        << "fresh.tab#1"
        << QStringList{QStringLiteral("Cannot create file fresh.tab\nInput/output error")};
  }
  void newTableFails() {
    QFETCH(QString, typed);
    QFETCH(QString, failing);
    QFETCH(QStringList, messages);
    Env env;
    // A failed write of the edited text brings the editor back: the user gives it up.
    env.onEditor = [](tables::ListEditor* editor) {
      if (!child<QDialogButtonBox>(editor, "btnsRetry")->isHidden())
        child<QPushButton>(editor, "btnCancel")->click();
    };
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("simple.wdb", "00001=a\r\n");
    QDir(QString::fromStdString(env.host.programDir())).mkpath(QStringLiteral("dir.tab"));
    QDir(QString::fromStdString(env.host.programDir())).mkpath(QStringLiteral("sub"));
    env.Activate("simple.tab");
    env.typedName = typed;
    const std::string failPath = failing.section(u'#', 0, 0).toStdString();
    const int failAt = failing.section(u'#', 1).toInt();
    int writes = 0;
    engine::SetWriteFaultHook([&](const std::string& path, engine::WriteStep step) {
      return step == engine::WriteStep::Rename && path == failPath && ++writes == failAt;
    });
    env.commands.newTable();
    engine::SetWriteFaultHook({});

    if (failing.isEmpty()) {
      QCOMPARE(env.newDialogShows, 0);
      QVERIFY(env.editorCaptions.isEmpty());
    }
    QStringList shown;
    for (const platform::MessageRequest& m : env.messages) shown << m.text;
    QCOMPARE(shown, messages);
    QCOMPARE(QDir(QString::fromStdString(env.host.programDir())).entryList(QDir::Files),
             (QStringList{QStringLiteral("simple.tab"), QStringLiteral("simple.wdb")}));
    QVERIFY(QDir(QString::fromStdString(env.host.PathOf("sub"))).isEmpty());
    QCOMPARE(env.Listed(env.host.activeList), QStringList{QStringLiteral("simple.tab")});
    QCOMPARE(env.ActiveName(), std::string("simple.tab"));
    QCOMPARE(env.WordList(), Lines{"00001=a"});
    QVERIFY(env.host.loads.empty());
    QVERIFY(!env.host.busy);
  }

  // Files that are there but cannot be written are said before the question, the dialog and
  // the editor, with the system's reason, and stay as they were.
  void newTableRefusesWhatItCannotWrite_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only table") << "locked"
                                     << "Cannot create file locked.tab\nPermission denied";
    QTest::newRow("read-only word list") << "words"
                                         << "Cannot create file words.wdb\nPermission denied";
    QTest::newRow("word list name taken by a folder")
        << "folder"
        << "Cannot create file folder.wdb\nIs a directory";
  }
  void newTableRefusesWhatItCannotWrite() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Env env;
    env.host.WriteFile("simple.tab", kDefaultTable);
    env.host.WriteFile("locked.tab", "l=1\r\n");
    env.host.WriteFile("words.tab", "w=1\r\n");
    env.host.WriteFile("words.wdb", "00001=w\r\n");
    env.host.WriteFile("folder.tab", "f=1\r\n");
    // No write bit at all: refused for root as well.
    std::filesystem::permissions(env.host.PathOf("locked.tab"), std::filesystem::perms::owner_read);
    std::filesystem::permissions(env.host.PathOf("words.wdb"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(env.host.PathOf("folder.wdb"));
    env.Activate("simple.tab");
    env.typedName = typed;
    env.commands.newTable();
    QCOMPARE(env.messages.size(), std::size_t(1));
    QCOMPARE(env.messages[0].text, message);
    QCOMPARE(env.newDialogShows, 0);
    QVERIFY(env.editorCaptions.isEmpty());
    QCOMPARE(env.host.ReadFile("locked.tab"), std::string("l=1\r\n"));
    QCOMPARE(env.host.ReadFile("words.tab"), std::string("w=1\r\n"));
    QCOMPARE(env.host.ReadFile("words.wdb"), std::string("00001=w\r\n"));
    QCOMPARE(env.host.ReadFile("folder.tab"), std::string("f=1\r\n"));
    QCOMPARE(env.ActiveName(), std::string("simple.tab"));
    QVERIFY(!env.host.busy);
  }
};

QTEST_MAIN(TestTableCommands)
#include "tst_table_commands.moc"
