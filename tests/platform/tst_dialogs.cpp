/*
 * Checks the platform layer's message boxes, text input and file dialogs along two paths. Tests
 * that put a DialogScript on the stack queue answers in it and afterwards read back the requests
 * it recorded. The others install a modal hook, which is handed the dialog the platform call has
 * built, clicks or types in it and returns a result code. Hook lambdas write what they see into
 * locals captured by reference, and the test compares these once the call has returned. Hook,
 * application title and beep count are shared by the whole process, so they are reset around each
 * test.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "platform/dialogs.h"
#include "support/dialog_script.h"

// The responders answer instead of the real boxes; the modal hook drives the real ones, so
// both paths are checked without a nested event loop.
class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and each data row, so a beep count of 1 means one
  // beep from that row alone.
  void init() { platform::resetBeepCount(); }
  // Runs even when a check has failed and returned early from the test. A hook left installed
  // would hold references to that test's dead locals and be called by the next dialog.
  void cleanup() {
    platform::setModalHook({});
    // appErrorCarriesTheApplicationTitle changes the title and also expects the plain one at its
    // start, so it is put back here and the order of tests does not matter.
    platform::setApplicationTitle(QStringLiteral("Numoria"));
  }

  void scriptedAnswersAndRecord() {
    testing_support::DialogScript script;
    // Two answers for three questions: they are taken in order, No then Yes, and the third
    // question finds the queue empty.
    script.confirmAnswers = {false, true};
    QVERIFY(!platform::askYesNo(nullptr, QStringLiteral("Delete"),
                                QStringLiteral("Delete the table?")));
    QVERIFY(platform::askYesNo(nullptr, QStringLiteral("Delete"), QStringLiteral("Really?")));
    QVERIFY(!platform::askYesNo(nullptr, QStringLiteral("Delete"),
                                QStringLiteral("Unplanned")));  // queue dry: No
    platform::showMessage(nullptr, platform::MsgKind::Warning, QStringLiteral("Numoria"),
                          QStringLiteral("No tables"), true);
    platform::showMessage(nullptr, platform::MsgKind::Information, QStringLiteral("Numoria"),
                          QStringLiteral("Quiet"), false);
    // Of the five calls only the warning passes true as its last argument, so one beep is counted;
    // the questions add none.
    QCOMPARE(script.Beeps(), 1);
    QCOMPARE(script.Texts(), (QStringList{QStringLiteral("Delete the table?"),
                                          QStringLiteral("Really?"), QStringLiteral("Unplanned"),
                                          QStringLiteral("No tables"), QStringLiteral("Quiet")}));
    // Questions and messages share one record in call order: index 0 is the first question, and
    // index 3 is the warning that follows the three questions.
    QCOMPARE(script.messages[0].kind, platform::MsgKind::Confirm);
    QCOMPARE(script.messages[3].kind, platform::MsgKind::Warning);
    QCOMPARE(script.messages[3].caption, QStringLiteral("Numoria"));
  }

  // showAppError takes no caption and uses the application title as it stands at the time of the
  // call, so the first error keeps the old title and the second has the new one.
  void appErrorCarriesTheApplicationTitle() {
    testing_support::DialogScript script;
    platform::showAppError(QStringLiteral("Cannot create file x"));
    platform::setApplicationTitle(QStringLiteral("Numoria [hebrew.tab]"));
    platform::showAppError(QStringLiteral("List index out of bounds"));
    // A failed QCOMPARE returns from the test, so checking the size first keeps the indexing below
    // in range.
    QCOMPARE(script.messages.size(), std::size_t(2));
    QCOMPARE(script.messages[0].caption, QStringLiteral("Numoria"));
    QCOMPARE(script.messages[1].caption, QStringLiteral("Numoria [hebrew.tab]"));
    QCOMPARE(script.messages[1].kind, platform::MsgKind::Error);
    QCOMPARE(script.Beeps(), 0);
  }

  // A scripted answer obeys the same length limit as typed text: "abcdefgh" with a limit of 5
  // comes back as "abcde".
  void inputAnswersAreCutToTheFieldLength() {
    testing_support::DialogScript script;
    script.inputAnswers = {QStringLiteral("abcdefgh"), std::nullopt};
    QCOMPARE(platform::inputQuery(nullptr, QStringLiteral("New"), QStringLiteral("Name"),
                                  QStringLiteral("old"), 5),
             std::optional<QString>(QStringLiteral("abcde")));
    // The queued nullopt plays a cancelled box. The result is an optional without a value, which
    // is not the same as an accepted empty text.
    QCOMPARE(platform::inputQuery(nullptr, QStringLiteral("New"), QStringLiteral("Name"),
                                  QStringLiteral("old")),
             std::optional<QString>());
    QCOMPARE(script.inputs.size(), std::size_t(2));
    QCOMPARE(script.inputs[0].initial, QStringLiteral("old"));
  }

  void fileRequestReachesTheResponder() {
    testing_support::DialogScript script;
    script.fileAnswers = {QStringLiteral("/p/mine.pad")};
    platform::FileDialogRequest request;
    request.save = true;
    request.defaultSuffix = QStringLiteral("pad");
    QCOMPARE(platform::getFileName(nullptr, request),
             std::optional<QString>(QStringLiteral("/p/mine.pad")));
    // The one queued answer is used up, so the second request ends like a cancelled dialog. It is
    // recorded all the same, which makes two.
    QCOMPARE(platform::getFileName(nullptr, request), std::optional<QString>());
    QCOMPARE(script.files.size(), std::size_t(2));
    QVERIFY(script.files[0].save);
  }

  // The labels carry the ampersand of their shortcut key, because text() returns it. An empty
  // label stands for closing the box without pressing a button.
  void realConfirmHasYesAndNo_data() {
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes_is_true") << "&Yes" << true;
    QTest::newRow("no_is_false") << "&No" << false;
    QTest::newRow("closed_is_false") << "" << false;
  }
  void realConfirmHasYesAndNo() {
    QFETCH(QString, click);
    QFETCH(bool, expected);
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    platform::setModalHook([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      // A dialog of another type is turned away here. The button list then stays empty and the
      // comparison after the call fails.
      if (!box) return int(QDialog::Rejected);
      icon = box->icon();
      // The loop goes on after the click, so both labels are collected whichever button is
      // pressed. The click has already set the result that is returned below.
      for (QAbstractButton* button : box->buttons()) {
        buttons << button->text();
        if (button->text() == click) button->click();
      }
      if (click.isEmpty()) box->reject();
      return box->result();
    });
    QCOMPARE(platform::askYesNo(nullptr, QStringLiteral("Delete"), QStringLiteral("Delete it?")),
             expected);
    // Sorted so that the check does not depend on the order in which the box lists its buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
    QCOMPARE(icon, QMessageBox::Question);
  }

  // Enter answers Yes, but No for a question whose Yes loses something.
  void realConfirmsDefaultButton_data() {
    QTest::addColumn<bool>("noByDefault");
    QTest::addColumn<QString>("byDefault");
    QTest::newRow("yes") << false << "&Yes";
    QTest::newRow("no_where_yes_loses") << true << "&No";
  }
  // Clicking the default button stands in for pressing Enter. With noByDefault true that button is
  // "&No", so the expected answer is false, the opposite of the flag.
  void realConfirmsDefaultButton() {
    QFETCH(bool, noByDefault);
    QFETCH(QString, byDefault);
    QString shown;
    platform::setModalHook([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      if (!box) return int(QDialog::Rejected);
      shown = box->defaultButton() ? box->defaultButton()->text() : QString();
      box->defaultButton()->click();
      return box->result();
    });
    QCOMPARE(platform::askYesNo(nullptr, QStringLiteral("Confirm"), QStringLiteral("Lose them?"),
                                noByDefault),
             !noByDefault);
    QCOMPARE(shown, byDefault);
  }

  void realMessageBoxShowsKindAndOk_data() {
    // Both enums travel as int columns and the kind is cast back at the call, so neither has to be
    // registered as a meta type.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << int(platform::MsgKind::Warning) << int(QMessageBox::Warning);
    QTest::newRow("error") << int(platform::MsgKind::Error) << int(QMessageBox::Critical);
    QTest::newRow("information") << int(platform::MsgKind::Information)
                                 << int(QMessageBox::Information);
  }
  void realMessageBoxShowsKindAndOk() {
    QFETCH(int, kind);
    QFETCH(int, icon);
    QString seen;
    platform::setModalHook([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      if (!box) return 0;
      // Caption, text, icon number and button labels go into one string, so a single comparison
      // covers them and also shows an extra button. For a warning, icon 2, it reads
      // "Numoria|Text|2|OK".
      seen = box->windowTitle() + QStringLiteral("|") + box->text() + QStringLiteral("|") +
             QString::number(box->icon());
      for (QAbstractButton* button : box->buttons()) seen += QStringLiteral("|") + button->text();
      return 0;
    });
    platform::showMessage(nullptr, platform::MsgKind(kind), QStringLiteral("Numoria"),
                          QStringLiteral("Text"), true);
    QCOMPARE(seen, QStringLiteral("Numoria|Text|%1|OK").arg(icon));
    // The real box counts its beep in the same process-wide counter that init cleared.
    QCOMPARE(platform::beepCount(), 1);
  }

  // A file name too long for the screen wraps: each kind of box stays on the screen and shows
  // the whole name and why the file could not be made.
  void longFileNamesWrapWithinTheScreen() {
    // The last path part has 252 + 4 = 256 characters, one more than the 255 common file systems
    // allow, and it has no space at which a label could wrap.
    const QString name = QStringLiteral("/tmp/") + QString(252, u'x') + QStringLiteral(".tab");
    const QString text =
        QStringLiteral("Cannot create file ") + name + QStringLiteral(". File name too long");
    const QString caption = QStringLiteral("Numoria");
    // The answers of the two questions are ignored, since only the layout is checked; the hook
    // returns 0 for all three boxes.
    const std::function<void()> boxes[] = {
        [&] { platform::showMessage(nullptr, platform::MsgKind::Error, caption, text, false); },
        [&] { platform::askYesNo(nullptr, caption, text); },
        [&] { platform::askYesNoCancel(nullptr, caption, text); }};
    for (const auto& open : boxes) {
      // Declared inside the loop so that values measured on one box cannot pass for the next.
      int width = 0;
      int screenWidth = 0;
      QString shown;
      bool textFits = false;  // its label is as wide as its longest unbroken part
      platform::setModalHook([&](QDialog* dialog) {
        // Sizes are final only after the dialog has been shown and its pending layout events have
        // run, so measuring comes after both.
        dialog->show();
        QApplication::processEvents();
        width = dialog->frameGeometry().width();
        screenWidth = dialog->screen()->availableGeometry().width();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) shown = box->text();
        // The text label is found by its content, as a box may hold other labels. If none matches,
        // textFits stays false and the test fails.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
          if (label->text() == shown) textFits = label->minimumSizeHint().width() <= label->width();
        dialog->hide();
        return 0;
      });
      open();
      // Guards the next check: had the hook not run, both widths would be 0 and 0 <= 0 would pass.
      QVERIFY(width > 0);
      QVERIFY2(width <= screenWidth,
               qPrintable(QStringLiteral("%1 > %2").arg(width).arg(screenWidth)));
      QVERIFY(textFits);
      shown.remove(u'\u200B');  // the breaks, not drawn
      QCOMPARE(shown, text);
    }
  }

  void realInputBox() {
    QString typedOver;
    platform::setModalHook([&](QDialog* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>();
      if (!edit) return 0;
      // Read before typing, which removes the selection. It shows that the initial text starts out
      // selected and that the limit reached the field.
      typedOver = edit->selectedText() + QStringLiteral("|") + QString::number(edit->maxLength()) +
                  QStringLiteral("|") + dialog->windowTitle();
      QTest::keyClicks(edit,
                       QStringLiteral("new name that is too long"));  // replaces the selection
      dialog->accept();
      return dialog->result();
    });
    // The field stops taking characters at its limit of 8, so the typed sentence leaves "new
    // name", exactly 8 characters.
    QCOMPARE(platform::inputQuery(nullptr, QStringLiteral("Caption"), QStringLiteral("Prompt"),
                                  QStringLiteral("initial"), 8),
             std::optional<QString>(QStringLiteral("new name")));
    QCOMPARE(typedOver, QStringLiteral("initial|8|Caption"));

    // Rejecting gives no value, although the field still holds the initial text.
    platform::setModalHook([](QDialog* dialog) {
      dialog->reject();
      return dialog->result();
    });
    QCOMPARE(platform::inputQuery(nullptr, QStringLiteral("Caption"), QStringLiteral("Prompt"),
                                  QStringLiteral("initial")),
             std::optional<QString>());
  }

  void realFileDialog() {
    QTemporaryDir dir;
    QString state;
    platform::setModalHook([&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      if (!files) return 0;
      // This is the object name of the name field inside Qt's own widget dialog; a native dialog
      // has no such child to find.
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      // Gathers the settings the request should have produced. The last part is "field" because
      // the request below does not ask for a history list, so there is no combo box for the name.
      state = QStringList{files->windowTitle(),
                          files->testOption(QFileDialog::DontUseNativeDialog)
                              ? QStringLiteral("own")
                              : QStringLiteral("native"),
                          files->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save")
                                                                         : QStringLiteral("open"),
                          files->defaultSuffix(),
                          files->nameFilters().join(QStringLiteral(";")),
                          files->findChild<QComboBox*>(QStringLiteral("fileNameList"))
                              ? QStringLiteral("list")
                              : QStringLiteral("field")}
                  .join(QStringLiteral("|"));
      // Typed without an extension: the default suffix turns it into "mine.pad". The temporary
      // folder is new, so there is no file of that name for Save to ask about.
      name->setText(QStringLiteral("mine"));
      dialog->accept();  // QFileDialog::accept checks the name as a click on Save would
      return files->result();
    });
    platform::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save Pad");
    request.filter = QStringLiteral("Custom Key Pad (*.pad)");
    request.defaultSuffix = QStringLiteral("pad");
    request.directory = dir.path();
    const std::optional<QString> chosen = platform::getFileName(nullptr, request);
    QCOMPARE(state, QStringLiteral("Save Pad|own|save|pad|Custom Key Pad (*.pad)|field"));
    QCOMPARE(chosen, std::optional<QString>(dir.path() + QStringLiteral("/mine.pad")));
  }

  // Size, type and date show whole once the folder is read.
  void fileDialogColumnsFitTheirTexts() {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a rather long name of a table.tab")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40000, 'a'));
    file.close();
    QStringList narrow;
    platform::setModalHook([&](QDialog* dialog) {
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      auto* model = dialog->findChild<QFileSystemModel*>();
      if (!view || !model) return 0;
      dialog->show();
      // The model reads the folder in the background and reports through the event loop, so rows
      // may be missing until this signal arrives; the wait lasts at most 5 seconds.
      QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
      if (loaded.isEmpty()) loaded.wait(5000);
      // Lets work queued by the load, such as layout, finish before the widths are read.
      QCoreApplication::processEvents();
      const QModelIndex folder = view->rootIndex();
      // Starts at 1 because column 0 holds the file name, whose width is not checked here.
      for (int column = 1; column < view->header()->count(); ++column)
        for (int row = 0; row < model->rowCount(folder); ++row) {
          const QString text = model->index(row, column, folder).data().toString();
          if (view->columnWidth(column) < view->fontMetrics().horizontalAdvance(text))
            narrow << text;
        }
      dialog->reject();
      return 0;
    });
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open Table");
    request.directory = dir.path();
    QCOMPARE(platform::getFileName(nullptr, request), std::optional<QString>());
    platform::setModalHook({});
    // On failure the message lists the texts that were wider than their columns.
    QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(u',')));
  }

  // The earlier names are a drop-down list with its arrow, there before anything is typed
  // (and while it is still empty); picking an entry with the keys opens that file.
  void openDialogOffersItsHistoryAsAList_data() {
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");  // empty: the first entry, picked with Down
    QTest::addColumn<QString>("opened");
    QTest::newRow("no history yet") << QStringList{} << "two"
                                    << "two.pad";
    QTest::newRow("earlier names")
        << QStringList{QStringLiteral("one.pad"), QStringLiteral("two.pad")} << QStringLiteral("")
        << "one.pad";
  }
  void openDialogOffersItsHistoryAsAList() {
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    // An open dialog accepts only files that exist, so both are created, empty; each is closed
    // when its QFile leaves the loop body.
    for (const char* file : {"one.pad", "two.pad"}) {
      QFile f(dir.filePath(QString::fromLatin1(file)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList paths;
    for (const QString& file : history) paths << dir.filePath(file);
    QStringList offered;
    bool sameField = false;
    platform::setModalHook([&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      auto* list = files ? files->findChild<QComboBox*>(QStringLiteral("fileNameList")) : nullptr;
      if (!list) return 0;
      // Taken before any key is pressed, so it shows what the list offers on opening.
      for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
      // The dialog reads its own field; it must be the list's.
      sameField =
          list->lineEdit() == files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) &&
          list->isVisibleTo(files) && list->lineEdit()->text().isEmpty();
      // From the empty field, Down moves to entry 0, "one.pad". In the other row the list is
      // empty, and the typed "two" becomes "two.pad" through the default suffix.
      if (typed.isEmpty())
        QTest::keyClick(list, Qt::Key_Down);
      else
        QTest::keyClicks(list->lineEdit(), typed);
      dialog->accept();
      return files->result();
    });
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open Pad");
    request.filter = QStringLiteral("Custom Key Pad (*.pad)");
    request.defaultSuffix = QStringLiteral("pad");
    request.directory = dir.path();
    request.history = paths;
    // This flag puts the list in place of the plain name field, even when the history is empty.
    request.historyList = true;
    const std::optional<QString> chosen = platform::getFileName(nullptr, request);
    // The entries are full paths in the order given. For an empty history this would also hold if
    // no list had been found; sameField, still false in that case, catches it.
    QCOMPARE(offered, paths);
    QVERIFY(sameField);
    QCOMPARE(chosen, std::optional<QString>(dir.filePath(opened)));
  }
};

// Supplies main with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
