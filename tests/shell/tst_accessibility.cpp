// Every window, walked as an assistive tool sees it: each control has a name, each hint is
// its description, every menu entry has a mnemonic, and Tab reaches the designed controls.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "pads/custom_pad.h"
#include "pads/enochian_pad.h"
#include "pads/greek_pad.h"
#include "pads/hebrew_pad.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/help_service.h"
#include "reports/results_window.h"
#include "shell/about_box.h"
#include "shell/main_window.h"
#include "support/child.h"
#include "support/dialog_script.h"
#include "support/program_dir.h"
#include "tables/list_editor.h"
#include "widgets/box_meter.h"
#include "widgets/case_indicator.h"

using testing_support::child;

namespace {

// Roles that need a name of their own; anything else, such as a pane or a grouping, may go without
// one.
bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::ProgressBar:
    case QAccessible::Indicator:
    case QAccessible::StaticText:
    case QAccessible::MenuItem:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

// "objectName (role)" of each visible control without a name, and of each hint that is not
// the description.
void Walk(QAccessibleInterface* iface, QStringList& faults, int depth = 0) {
  // The depth limit ends the walk if the tree is very deep or leads back to itself.
  if (!iface || !iface->isValid() || depth > 40) return;
  // An invisible element is skipped with all its children, so a window has to be shown before it
  // is walked.
  if (iface->state().invisible) return;
  // An accessible element need not have a QObject behind it; such an element is reported as "?"
  // with its role number.
  const QObject* object = iface->object();
  const QString who = QStringLiteral("%1 (role %2)")
                          .arg(object ? object->objectName() : QStringLiteral("?"))
                          .arg(static_cast<int>(iface->role()));
  // Menu items are let off here because Faults checks the menus through their actions.
  if (IsControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty() &&
      iface->role() != QAccessible::MenuItem)
    faults << QStringLiteral("no name: ") + who;
  // The status tip is the hint. Only widgets that have one are compared, and the description must
  // match it exactly.
  if (const auto* widget = qobject_cast<const QWidget*>(object))
    if (!widget->statusTip().isEmpty() &&
        iface->text(QAccessible::Description) != widget->statusTip())
      faults << QStringLiteral("hint is not the description: ") + who;
  for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), faults, depth + 1);
}

// Joins two passes: the accessible tree from the window down, then the QMenu objects below it. The
// second pass does not depend on visibility, so closed pop-ups are covered; the first finds
// nothing in a hidden window.
QStringList Faults(QWidget* window) {
  QStringList faults;
  Walk(QAccessible::queryAccessibleInterface(window), faults);
  // Menu entries, pop-ups included: each has a mnemonic.
  for (QMenu* menu : window->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && !action->text().contains(u'&'))
        faults << QStringLiteral("no mnemonic: ") + action->objectName() + QStringLiteral(" ") +
                      action->text();
  return faults;
}

// A modal window, shown for the walk where the commands would run it, then closed with
// `result`; the faults found are added to faults, prefixed by its objectName.
platform::ModalHook WalkEachModal(QStringList& faults, QStringList& walked,
                                  int result = QDialog::Rejected) {
  // Both lists are captured by reference, so they must outlive the installed hook. The dialog is
  // shown but not executed: the hook walks it, hides it and returns `result` as the user's answer,
  // and the calling command carries on from there.
  return [&faults, &walked, result](QDialog* dialog) {
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
      faults << dialog->objectName() + QStringLiteral(" not shown");
    for (const QString& fault : Faults(dialog))
      faults << dialog->objectName() + QStringLiteral(": ") + fault;
    // The name is noted so that the test can prove the window really came up; without it, a dialog
    // that did not open would look like one without faults.
    walked << dialog->objectName();
    dialog->hide();
    return result;
  };
}

// QVERIFY2 returns only from this helper. The failure is recorded, but the calling test goes on to
// its next window.
void NoFaults(QWidget* window) {
  const QStringList faults = Faults(window);
  QVERIFY2(faults.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") +
                                        faults.join(QStringLiteral("; "))));
}

}  // namespace

// Runs the real main window, pads and dialogs on a temporary program directory and inspects them
// from outside, through QAccessible, object names and key presses. The first two tests look for
// names, hints and mnemonics, the third for the letters on the pads, the last two for the Tab
// order. Object names are part of the contract: renaming a control breaks these tests.
class TestAccessibility : public QObject {
  Q_OBJECT

 private slots:
  // Test mode points QStandardPaths at separate locations, so the tests leave the user's own
  // settings and data alone.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void everyWindowNamesEveryControl() {
    testing_support::ProgramDir p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    testing_support::DialogScript script;
    auto w = p.Start();
    NoFaults(w.get());

    // The changing names: the meter's value and the case circle's state.
    auto* meter = child<widgets::BoxMeter>(w, "meterprogress");
    // The accessible name follows the value, so it is read right after each change; progress goes
    // back to 0 before the test continues.
    meter->setProgress(40);
    QCOMPARE(meter->accessibleName(), QStringLiteral("40%"));
    meter->setProgress(0);
    auto* circle = child<widgets::CaseIndicator>(w, "Shape1");
    QCOMPARE(circle->accessibleName(), QStringLiteral("Not case sensitive"));
    // The circle's colour carries the state, and red is case sensitive. The name has to say the
    // same for someone who cannot see the colour.
    circle->setBrushColor(QColor(255, 0, 0));
    QCOMPARE(circle->accessibleName(), QStringLiteral("Case sensitive"));

    // The pads and the results window are built on *w. The vector is declared after w, so they are
    // destroyed before the main window.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<pads::GreekPad>(*w));
    windows.push_back(std::make_unique<pads::EnochianPad>(*w));
    windows.push_back(std::make_unique<pads::HebrewPad>(*w));
    windows.push_back(std::make_unique<pads::CustomPad>(*w));
    windows.push_back(std::make_unique<reports::ResultsWindow>(*w, nullptr));
    for (auto& window : windows) {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      NoFaults(window.get());
    }
    // These windows belong to the main window, so they are looked up by name and hidden again, not
    // deleted.
    for (const char* name : {"frmEdit", "frmNew", "frmRpt"}) {
      auto* window = testing_support::OwnWindow(*w, name);
      QVERIFY2(window, name);
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      NoFaults(window);
      window->hide();
    }
    shell::AboutBox about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    NoFaults(&about);

    // The windows opened from the menus: Compare (F9) and the help window.
    p.Write("NUMORIA.HLP", "<html><body><h1>Contents</h1></body></html>");
    // Contents needs a help file to open, so a small one is written and set before the action is
    // triggered.
    platform::HelpService::Instance().SetHelpFile(
        platform::FilePath::fromBytes(p.Path("NUMORIA.HLP")));
    child<QAction>(w, "Compare1")->trigger();
    child<QAction>(w, "Contents1")->trigger();
    for (const char* name : {"frmCompare", "HelpWindow"}) {
      QWidget* window = nullptr;
      // The commands return no pointer to what they open, so the window is found by name among the
      // top-level widgets. The visibility test passes over a hidden window of the same name.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1StringView(name) && top->isVisible()) window = top;
      QVERIFY2(window, name);
      QVERIFY(QTest::qWaitForWindowExposed(window));
      NoFaults(window);
    }
  }

  // The windows that exist only while a command runs: the program's own input box, message
  // boxes and file dialog (its history list), the editor brought back after a failed write,
  // and both Import Text windows.
  void theCommandsWindowsNameEveryControl() {
    QStringList faults;
    QStringList walked;
    // From here a modal dialog goes to the hook instead of waiting for a user. The walk answers
    // Rejected, so the results of the calls below do not matter, only that their windows appear.
    platform::setModalHook(WalkEachModal(faults, walked));
    platform::inputQuery(nullptr, QStringLiteral("Table Name [no extension]"),
                         QStringLiteral("Prompt"), QStringLiteral("tablenam"));
    platform::showMessage(nullptr, platform::MsgKind::Error, QStringLiteral("Error"),
                          QStringLiteral("Capacity exceeded.  Use an external editor."), false);
    platform::askYesNo(nullptr, QStringLiteral("Confirm"), QStringLiteral("Replace it?"));
    platform::FileDialogRequest open;
    open.title = QStringLiteral("Open Custom Key Pad");
    open.filter = QStringLiteral("Custom Key Pad (*.pad)");
    open.directory = QDir::tempPath();
    open.history = QStringList{QStringLiteral("keys.pad")};
    open.historyList = true;  // the name field made a drop-down list of our own
    platform::getFileName(nullptr, open);

    testing_support::ProgramDir p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    std::string big;
    // Makes the words "w0 " to "w19999 ", 128,890 bytes in all, so that the import has work left
    // to cancel.
    for (int i = 0; i < 20000; ++i) big += "w" + std::to_string(i) + " ";
    p.Write("big.txt", big);
    {
      testing_support::DialogScript script;
      auto w = p.Start();
      // Set again after the script and the start of the program, so that the walking hook is the
      // one in force for the editor.
      platform::setModalHook(WalkEachModal(faults, walked));
      w->listEditor().showAgainToRetry(QStringLiteral("simple.tab"));

      // Import Text: the choice of how to split is accepted; the window with Cancel, shown
      // once the import runs, is walked then and cancels it.
      const platform::ModalHook walk = WalkEachModal(faults, walked, QDialog::Accepted);
      platform::setModalHook([&](QDialog* dialog) {
        const int result = walk(dialog);
        // A zero timer runs once events are processed again, after this hook has returned and the
        // import has begun. With w as its context, it is dropped if the main window goes first.
        QTimer::singleShot(0, w.get(), [&] {
          for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QStringLiteral("frmImportCancel") || !top->isVisible())
              continue;
            for (const QString& fault : Faults(top))
              faults << top->objectName() + QStringLiteral(": ") + fault;
            walked << top->objectName();
            // The click ends the import; the walk must come before it, while the window is still
            // visible.
            child<QPushButton>(top, "btnCancel")->click();
          }
        });
        return result;
      });
      // Queued before the trigger, so the import's file question is answered by the script. That
      // is why FileDialog occurs once in the expected list.
      script.fileAnswers.push_back(QString::fromStdString(p.Path("big.txt")));
      child<QAction>(w, "ImportText1")->trigger();
    }
    // The last hook refers to w and walk, both gone with the block above, so it must not stay
    // installed.
    platform::setModalHook({});
    // The comparison is exact, order and repeats included: the two MessageBox entries are
    // showMessage and askYesNo. A dialog that fails to open, or one too many, fails here.
    QCOMPARE(walked, (QStringList{QStringLiteral("InputQuery"), QStringLiteral("MessageBox"),
                                  QStringLiteral("MessageBox"), QStringLiteral("FileDialog"),
                                  QStringLiteral("frmEdit"), QStringLiteral("frmImportMode"),
                                  QStringLiteral("frmImportCancel")}));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  }

  void letterButtonsAreNamedByTheirLetter() {
    testing_support::ProgramDir p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    auto w = p.Start();
    pads::HebrewPad hebrew(*w);
    pads::EnochianPad enochian(*w);
    // One sample per naming form: a plain letter, a final form with a dot in its key, and an
    // Enochian name. A sample has to match a button's whole accessible name.
    const std::pair<QWidget*, const char*> cases[] = {
        {&hebrew, "Aleph (A)"}, {&hebrew, "Kaph fin. (K.)"}, {&enochian, "na-hath(H)"}};
    for (const auto& [pad, name] : cases) {
      QStringList names;
      for (QWidget* button : pad->findChildren<QToolButton*>())
        names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
      QVERIFY2(names.contains(QString::fromUtf8(name)), name);
    }
    // btnClear is a QPushButton, so the loop over tool buttons leaves it out and it is checked by
    // itself.
    auto* clear = child<QPushButton>(hebrew, "btnClear");
    QCOMPARE(QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name),
             QStringLiteral("Clear"));
  }

  void tabReachesTheDesignedControlsInOrder() {
    testing_support::ProgramDir p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    auto w = p.Start();
    w->activateWindow();
    // Focus moves reliably only in the active window, so the test waits for activation before it
    // sets focus.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    child<QComboBox>(w, "AlphaSource")->setFocus(Qt::TabFocusReason);
    QStringList order;
    // Ten controls and eleven rounds: the last round records AlphaSource again, which proves that
    // Tab wraps to the start.
    for (int i = 0; i < 11; ++i) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      // The entry box's line edit stands for the box.
      if (focus->parentWidget() && qobject_cast<QComboBox*>(focus->parentWidget()))
        focus = focus->parentWidget();
      order << focus->objectName();
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{QStringLiteral("AlphaSource"), QStringLiteral("btnCCalculate"),
                                 QStringLiteral("btbCClear"), QStringLiteral("btnCAddWord"),
                                 QStringLiteral("flbTSelectActiveTable"), QStringLiteral("btnRAll"),
                                 QStringLiteral("btnRValue"), QStringLiteral("btnRWord"),
                                 QStringLiteral("btnRDesc"), QStringLiteral("flbRSelectedTables"),
                                 QStringLiteral("AlphaSource")}));
  }

  // In the dialogs Tab goes round every control and comes back to the first.
  void tabGoesRoundEveryControlOfTheDialogs_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("controls");
    // Expected names are written in sorted order, because the test sorts what it reached before
    // comparing. A new control has to go in at its sorted place.
    QTest::newRow("New Table") << "frmNew"
                               << QStringList{QStringLiteral("btnNOK"),
                                              QStringLiteral("cbNCopyWDB"),
                                              QStringLiteral("flbNAvailableTables")};
    QTest::newRow("Saved Reports")
        << "frmRpt"
        << QStringList{QStringLiteral("btnClose"), QStringLiteral("btnDelete"),
                       QStringLiteral("btnOpenReport"), QStringLiteral("flbRAvailableReports")};
  }
  void tabGoesRoundEveryControlOfTheDialogs() {
    QFETCH(QString, window);
    QFETCH(QStringList, controls);
    testing_support::ProgramDir p;
    p.Write("simple.tab", testing_support::kDefaultTable);
    p.Write("a.rpt", "x\r\n");
    auto w = p.Start();
    auto* dialog = testing_support::OwnWindow(*w, qPrintable(window));
    QVERIFY(dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    // The walk starts from whichever control the dialog focuses when it opens, so no particular
    // first control is required.
    QWidget* first = QApplication::focusWidget();
    QVERIFY(first && dialog->isAncestorOf(first));
    QStringList reached;
    QWidget* focus = first;
    // One Tab for each expected control. For New Table, three Tabs must visit three controls and
    // end on the first; an extra stop leaves the focus elsewhere, and a control reached twice
    // pushes another out of the list.
    for (int i = 0; i < controls.size(); ++i) {
      reached << focus->objectName();
      QTest::keyClick(focus, Qt::Key_Tab);
      focus = QApplication::focusWidget();
    }
    QCOMPARE(focus, first);
    reached.sort();
    QCOMPARE(reached, controls);
    dialog->hide();
  }
};

// Supplies main with a QApplication and runs the slots. The moc file is included below because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
