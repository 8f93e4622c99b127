// The main window's controls, actions and menus, each under its design name, and their
// signals bound to the commands.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "numoria_version.h"
#include "pads/pad_commands.h"
#include "platform/file_list_box.h"
#include "platform/font_family.h"
#include "platform/help_service.h"
#include "platform/immediate_button.h"
#include "reports/report_commands.h"
#include "reports/saved_reports_window.h"
#include "shell/button_glyphs.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "tables/list_editor.h"
#include "tables/new_table_dialog.h"
#include "tables/table_commands.h"
#include "widgets/accessible_roles.h"
#include "widgets/box_meter.h"
#include "widgets/brace_widget.h"
#include "widgets/case_indicator.h"
#include "widgets/single_line_validator.h"

namespace shell {

namespace {

// Builds the window in stages over three shared structs: createWidgets fills ui_, createActions
// fills actions_, and createMenus puts those actions into menus_. connectCommands reads all three
// and takes raw pointers from tableCommands_ and reportCommands_, so it has to follow them, with
// both command objects already made. From then on a click, key or menu choice travels as a Qt
// signal to a slot of the window, or through a short lambda to the table, report or pad commands.
// The helpers in the unnamed namespace name each object and leave it to a Qt parent, which deletes
// it.
QFrame* makePanel(QWidget* parent, const char* name, int lineWidth) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1StringView(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(lineWidth);
  return panel;
}

// The geometry is in the parent panel's coordinates, and the hint becomes the status tip.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        QRect geometry) {
  // Its mnemonic clicks it at once, before the keys typed after it reach the entry box.
  auto* button = new platform::ImmediateButton(text, parent);
  button->setObjectName(QLatin1StringView(name));
  button->setStatusTip(hint);
  button->setGeometry(geometry);
  // Enter on a focused button clicks it; elsewhere it is the default button's (Calc).
  button->setAutoDefault(true);
  return button;
}

// Makes two nested widgets: the sunken frame, handed back through bevel, and the number label
// inside it, which is returned. The geometry places the frame in the panel; the label's own place
// is relative to the frame.
QLabel* makeValueLabel(QWidget* panel, QFrame*& bevel, const char* bevelName, const char* name,
                       QRect geometry) {
  bevel = new QFrame(panel);
  bevel->setObjectName(QLatin1StringView(bevelName));
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setLineWidth(1);
  bevel->setGeometry(geometry);
  auto* label = new QLabel(QStringLiteral("0"), bevel);
  label->setObjectName(QLatin1StringView(name));
  // The window's bold face: a face of its own would cost the start-up another font.
  QFont bold = panel->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Keeps the text off the frame's edges: a bevel of 75 by 16 gives a label of 71 by 14 at (1, 1),
  // which leaves 3 pixels free to the right of the right-aligned digits.
  label->setGeometry(1, 1, geometry.width() - 4, geometry.height() - 2);
  return label;
}

// An empty key leaves the action without a shortcut and a help of 0 without a help context. A
// shortcut starts to work once the action has been added to a widget of the window, which
// createMenus does through the menus.
QAction* makeAction(QObject* parent, const char* name, const QString& text,
                    const QKeySequence& key = {}, int help = 0, bool checkable = false) {
  auto* action = new QAction(text, parent);
  action->setObjectName(QLatin1StringView(name));
  if (!key.isEmpty()) action->setShortcut(key);
  if (help) platform::setHelpContext(action, help);
  action->setCheckable(checkable);
  return action;
}

// Entries appear in the order of the list. The menu does not take ownership of them: they stay
// with the parent given to makeAction, so one action can sit in several menus.
QMenu* makeMenu(QMenuBar* bar, const char* name, const QString& title, int help,
                std::initializer_list<QAction*> entries) {
  QMenu* menu = bar->addMenu(title);
  menu->setObjectName(QLatin1StringView(name));
  if (help) platform::setHelpContext(menu, help);
  for (QAction* action : entries) menu->addAction(action);
  return menu;
}

// The menu is not attached to the menu bar; it appears when connectCommands calls popup() on it.
// An action disabled or checked here is so in every other menu that holds it.
QMenu* makePopup(QWidget* parent, const char* name, std::initializer_list<QAction*> entries) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QLatin1StringView(name));
  for (QAction* action : entries) menu->addAction(action);
  return menu;
}

}  // namespace

// Places everything by fixed pixels without layouts, so the numbers depend on each other. The two
// lower panels start at y 76, the height of the entry panel; their widths 150 and 315 add up to
// its 465; and 76 plus their height of 144 gives 220, where the status line begins.
void MainWindow::createWidgets() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  client->installEventFilter(this);
  Widgets& w = ui_;

  w.entryPanel = makePanel(client, "panCalc", 2);
  w.entryPanel->setGeometry(0, 0, 465, 76);
  platform::setHelpContext(w.entryPanel, 1);
  w.entryBox = new QComboBox(w.entryPanel);
  w.entryBox->setObjectName(QStringLiteral("AlphaSource"));
  // Has to come before the completer, validator and lineEdit() calls below: a combo box has no
  // line edit until it is editable, and would ignore the first two and return null for the third.
  w.entryBox->setEditable(true);
  w.entryBox->setInsertPolicy(QComboBox::NoInsert);  // the history is ours
  // An editable combo box gets a completer by default, which would complete typed text from the
  // history entries.
  w.entryBox->setCompleter(nullptr);
  w.entryBox->setMaxVisibleItems(8);
  w.entryBox->setGeometry(8, 8, 449, 24);
  w.entryBox->setValidator(new widgets::SingleLineValidator(w.entryBox));
  // Its selection outlives the focus, for the Edit menu.
  w.entryBox->installEventFilter(this);
  // Leaving the box must not pick a history entry that happens to equal the text (and
  // so run Calc): only a choice from the list does.
  QObject::disconnect(w.entryBox->lineEdit(), &QLineEdit::editingFinished, w.entryBox, nullptr);
  // Replaces Qt's standard edit menu: with this policy the line edit emits
  // customContextMenuRequested, which connectCommands answers with entryPopup.
  w.entryBox->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
  w.valueLabel =
      makeValueLabel(w.entryPanel, w.valueBevel, "Bevel1", "NumberSource", {14, 46, 75, 16});
  w.totalLabel = makeValueLabel(w.entryPanel, w.totalBevel, "Bevel2", "EdTot", {108, 46, 75, 16});
  w.calcButton = makeButton(w.entryPanel, "btnCCalculate", QStringLiteral("&Calc"),
                            QStringLiteral("Perform the evaluation"), {193, 42, 80, 24});
  w.calcButton->setIcon(buttonGlyph(Glyph::Calc));
  w.calcButton->setDefault(true);
  w.clearButton = makeButton(w.entryPanel, "btbCClear", QStringLiteral("C&lear"),
                             QStringLiteral("Clear the running total"), {281, 42, 80, 24});
  w.clearButton->setIcon(buttonGlyph(Glyph::Clear));
  w.addButton =
      makeButton(w.entryPanel, "btnCAddWord", QStringLiteral("&Add"),
                 QStringLiteral("Store word in this tables word list"), {369, 42, 80, 24});
  w.addButton->setIcon(buttonGlyph(Glyph::Add));

  QFont bold = font();
  bold.setBold(true);

  w.tablePanel = makePanel(client, "panTab", 2);
  w.tablePanel->setGeometry(0, 76, 150, 144);
  platform::setHelpContext(w.tablePanel, 2);
  w.tableCaption = new QLabel(QStringLiteral("Active Table"), w.tablePanel);
  w.tableCaption->setObjectName(QStringLiteral("Label2"));
  w.tableCaption->setFont(bold);
  w.tableCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  w.tableCaption->setGeometry(9, 3, 132, 16);
  w.activeTableList = new platform::FileListBox(w.tablePanel);
  w.activeTableList->setObjectName(QStringLiteral("flbTSelectActiveTable"));
  w.activeTableList->setGeometry(8, 22, 134, 114);
  w.activeTableList->setStatusTip(
      QStringLiteral("Select the active table from this list to be used for evaluations"));
  w.activeTableList->setContextMenuPolicy(Qt::CustomContextMenu);  // the menu key
  // The filter goes on the viewport because an item view gets its mouse events there, not on the
  // list widget itself.
  w.activeTableList->viewport()->installEventFilter(this);

  w.reportPanel = makePanel(client, "panAna", 2);
  w.reportPanel->setGeometry(150, 76, 315, 144);
  platform::setHelpContext(w.reportPanel, 3);
  w.reportCaption = new QLabel(QStringLiteral("Generate Report"), w.reportPanel);
  w.reportCaption->setObjectName(QStringLiteral("Label3"));
  w.reportCaption->setFont(bold);
  w.reportCaption->setGeometry(9, 3, 130, 16);
  w.allWordsButton =
      makeButton(w.reportPanel, "btnRAll", QStringLiteral("All Words"),
                 QStringLiteral("View all the words in selected table(s)"), {12, 26, 130, 24});
  w.byValueButton = makeButton(w.reportPanel, "btnRValue", QStringLiteral("Select Value"),
                               QStringLiteral("View words with a certain value or range of values"),
                               {12, 52, 130, 24});
  w.byWordButton = makeButton(w.reportPanel, "btnRWord", QStringLiteral("Select Word"),
                              QStringLiteral("View words that begin with a string of letters"),
                              {12, 78, 130, 24});
  w.byDescriptionButton =
      makeButton(w.reportPanel, "btnRDesc", QStringLiteral("Select Description"),
                 QStringLiteral("View words that have descriptions that contain a string letters"),
                 {12, 104, 130, 24});
  w.brace = new widgets::BraceWidget(w.reportPanel);
  w.brace->setObjectName(QStringLiteral("Label1"));
  w.brace->setGeometry(144, 24, 23, 105);
  w.reportTableList = new platform::FileListBox(w.reportPanel);
  w.reportTableList->setObjectName(QStringLiteral("flbRSelectedTables"));
  // Several tables can be marked here for one report, while the active table list keeps to one
  // current row.
  w.reportTableList->setMultiSelect(true);
  w.reportTableList->setGeometry(172, 7, 134, 130);
  w.reportTableList->setStatusTip(
      QStringLiteral("Select the tables for the analysis, then select 'All', 'Value' or 'Word'"));
  platform::setHelpContext(w.reportTableList, 3);
  w.reportTableList->setContextMenuPolicy(Qt::CustomContextMenu);
  w.reportTableList->viewport()->installEventFilter(this);

  w.statusLine = new QLabel(client);
  w.statusLine->setObjectName(QStringLiteral("panStat"));
  w.statusLine->setFrameStyle(QFrame::Panel | QFrame::Raised);
  w.statusLine->setLineWidth(1);
  w.statusLine->setGeometry(0, 220, 466, 24);
  w.statusLine->setIndent(6);
  w.statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A child widget does not fill its background by default, so the client's would show through the
  // line.
  w.statusLine->setAutoFillBackground(true);
  QFont small(platform::installedFamily({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                         QStringLiteral("DejaVu Sans")}),
              7);
  // Steers Qt's font matching to another sans-serif face if the chosen family cannot be had.
  small.setStyleHint(QFont::SansSerif);
  w.statusLine->setFont(small);
  platform::setHelpContext(w.statusLine, 4);
  // The meter and the case indicator are children of the status label and lie over its right end,
  // from x 352 and x 449. Status text long enough to reach x 352 runs into the meter.
  w.progressMeter = new widgets::BoxMeter(w.statusLine);
  w.progressMeter->setObjectName(QStringLiteral("meterprogress"));
  w.progressMeter->setBevelStyle(widgets::BevelStyle::None);
  // The colour is read once, here, so a later palette change does not reach the meter by itself.
  // Naming the Active group gives the same colour whether or not the window has the focus.
  w.progressMeter->setBoxColor(palette().color(QPalette::Active, QPalette::Highlight));
  // 22 boxes times a width of 4 is 88, one less than the width of 89 given to setBounds, so these
  // three numbers should be changed together.
  w.progressMeter->setBoxCount(22);
  w.progressMeter->setBoxWidth(4);
  w.progressMeter->setProgress(0);
  w.progressMeter->setBounds(352, 6, 89, 14);
  w.progressMeter->setStatusTip(QStringLiteral("Progress Meter"));
  w.caseIndicator = new widgets::CaseIndicator(w.statusLine);
  w.caseIndicator->setObjectName(QStringLiteral("Shape1"));
  w.caseIndicator->setGeometry(449, 8, 9, 8);
  w.caseIndicator->setStatusTip(QStringLiteral("Case sensitive indicator"));

  w.fileMask = new QLineEdit(QStringLiteral("*.tab"), client);
  w.fileMask->setObjectName(QStringLiteral("FileName"));
  // An explicit hide keeps it hidden when the window is shown; otherwise a child made before that
  // would appear with its parent.
  w.fileMask->hide();

  // Names for the controls that show no text of their own.
  w.entryBox->setAccessibleName(QStringLiteral("Entry"));
  // The line edit is an accessible object of its own and takes the focus for typing, so it needs
  // the name as well as the box.
  w.entryBox->lineEdit()->setAccessibleName(QStringLiteral("Entry"));
  // A description, not a name: a label's accessible name is its text, here the number, and setting
  // a name would replace the number for a screen reader.
  w.valueLabel->setAccessibleDescription(QStringLiteral("Value"));
  w.totalLabel->setAccessibleDescription(QStringLiteral("Total"));
  w.clearButton->setAccessibleName(QStringLiteral("Clear"));
  w.activeTableList->setAccessibleName(QStringLiteral("Active Table"));
  w.reportTableList->setAccessibleName(QStringLiteral("Report tables"));
  w.brace->setAccessibleName(QStringLiteral("Brace"));
  w.statusLine->setAccessibleName(QStringLiteral("Status line"));
  // Stands at the end, when all the controls above and their status tips are in place under
  // client.
  widgets::DescribeByHints(client);
}

// Only makes the actions; what they do is bound in connectCommands. The window is their parent,
// except for the two styles, which belong to their group.
void MainWindow::createActions() {
  Actions& a = actions_;
  a.savedReports = makeAction(this, "SavedReports1", QStringLiteral("&Saved Reports ..."), {}, 101);
  a.exit = makeAction(this, "Exit1", QStringLiteral("E&xit"));
  a.cut = makeAction(this, "Cut1", QStringLiteral("Cu&t"), QKeySequence::Cut);
  a.copy = makeAction(this, "Copy1", QStringLiteral("&Copy"), QKeySequence::Copy);
  a.paste = makeAction(this, "Paste1", QStringLiteral("&Paste"), QKeySequence::Paste);
  // No key is set here, so the platform's Select All key is left to the control that has the
  // focus.
  a.selectAll = makeAction(this, "SelectAll1", QStringLiteral("Se&lect All"));
  a.enochianPad =
      makeAction(this, "Enochian1", QStringLiteral("&Enochian"), QKeySequence(Qt::Key_F5), 103);
  a.greekPad = makeAction(this, "Greek1", QStringLiteral("&Greek"), QKeySequence(Qt::Key_F6), 103);
  a.hebrewPad =
      makeAction(this, "Hebrew1", QStringLiteral("&Hebrew"), QKeySequence(Qt::Key_F7), 103);
  a.customPad =
      makeAction(this, "Custom1", QStringLiteral("&Custom"), QKeySequence(Qt::Key_F8), 103);
  // Triggering a checkable action flips its mark before triggered is emitted, so the handler in
  // connectCommands runs with the new mark already showing.
  a.autoAdd = makeAction(this, "AutoAdd1", QStringLiteral("&Auto Add"), {}, 105, true);
  a.showHints = makeAction(this, "ShowHints1", QStringLiteral("Show &Hints"), {}, 105, true);
  // An action group is exclusive by default: checking one style unchecks the other. Choosing the
  // style already checked leaves it checked but still emits triggered, so setStyle must accept the
  // style in use.
  a.styles = new QActionGroup(this);
  a.styles->setObjectName(QStringLiteral("styles"));
  a.smallStyle = makeAction(a.styles, "Calculator1", QStringLiteral("&Small"),
                            QKeySequence(Qt::Key_F2), 105, true);
  a.extendedStyle = makeAction(a.styles, "Extended1", QStringLiteral("&Extended"),
                               QKeySequence(Qt::Key_F3), 105, true);
  // With the group as parent, the QAction constructor has already joined each style to it. Adding
  // an action again leaves a single entry.
  a.styles->addAction(a.smallStyle);
  a.styles->addAction(a.extendedStyle);
  a.values = makeAction(this, "Values1", QStringLiteral("&Values"), {}, 106);
  a.words = makeAction(this, "Words1", QStringLiteral("&Words"), {}, 106);
  a.deleteTable = makeAction(this, "Delete1", QStringLiteral("&Delete"), {}, 106);
  a.recalc = makeAction(this, "Recalc1", QStringLiteral("&Recalc"), {}, 106);
  a.newTable = makeAction(this, "New1", QStringLiteral("&New..."), {}, 106);
  a.helpContents = makeAction(this, "Contents1", QStringLiteral("&Contents"));
  a.about =
      makeAction(this, "About1", QStringLiteral("&About ") + QString::fromLatin1(numoria::kName));
  // These four go into the report list's pop-up and not into the menu bar. connectCommands gives
  // them the same commands as the four report buttons.
  a.allWords = makeAction(this, "AllWords1", QStringLiteral("&All Words"));
  a.byValue = makeAction(this, "SelectValue1", QStringLiteral("Select &Value"));
  a.byWord = makeAction(this, "SelectWords1", QStringLiteral("Select &Word"));
  a.byDescription = makeAction(this, "SelectDescription1", QStringLiteral("Select &Description"));
  // importText, liveValue and compare are not made by the lines above, yet createMenus puts them
  // into menus, so they must be set before it runs.
  createToolActions();
}

// The menus stand on the bar in the order of these calls. Their titles use the mnemonics F, E, K,
// O, S, T and H, while the buttons use C, L and A; a new title needs a free letter, since Alt with
// a shared one no longer picks a single target.
void MainWindow::createMenus() {
  const Actions& a = actions_;
  Menus& m = menus_;
  QMenuBar* bar = menuBar();
  m.fileMenu =
      makeMenu(bar, "File1", QStringLiteral("&File"), 101, {a.savedReports, a.importText, a.exit});
  m.editMenu =
      makeMenu(bar, "Edit1", QStringLiteral("&Edit"), 102, {a.cut, a.copy, a.paste, a.selectAll});
  m.padsMenu = makeMenu(bar, "Pads1", QStringLiteral("&KeyPads"), 103,
                        {a.enochianPad, a.greekPad, a.hebrewPad, a.customPad});
  m.optionsMenu = makeMenu(bar, "Options1", QStringLiteral("&Options"), 104,
                           {a.autoAdd, a.showHints, a.liveValue});
  m.styleMenu =
      makeMenu(bar, "Style1", QStringLiteral("&Style"), 105, {a.smallStyle, a.extendedStyle});
  m.tableMenu = makeMenu(bar, "Tables1", QStringLiteral("&Table"), 106,
                         {a.values, a.words, a.deleteTable, a.recalc, a.newTable, a.compare});
  m.helpMenu = makeMenu(bar, "Help1", QStringLiteral("&Help"), 0, {a.helpContents, a.about});
  // The pop-ups share the menu bar's actions.
  m.entryPopup = makePopup(this, "PopupMenu1", {a.cut, a.copy, a.paste});
  m.tablePopup =
      makePopup(this, "PopupMenu2", {a.values, a.words, a.deleteTable, a.recalc, a.newTable});
  m.reportPopup = makePopup(this, "PopupMenu3", {a.allWords, a.byValue, a.byWord, a.byDescription});
  // The designed size, with the menu bar as it now is; the style fixes the height once the
  // settings are read, and a style we do not know keeps this one.
  resize(kClientWidth, menuBar()->sizeHint().height() + kExtendedClientHeight);
}

// The saved reports and the list editor start hidden: each is made when first wanted.
void MainWindow::createWindows() {
  // The dialog is built with programDir_, so that has to be set before this runs.
  newTableDialog_ = new tables::NewTableDialog(programDir_, this);
}

// The first call makes the editor and later calls return the same one. Callers borrow the
// reference and must not delete the editor, as the window keeps its pointer to it.
tables::ListEditor& MainWindow::listEditor() {
  if (!listEditor_) listEditor_ = new tables::ListEditor(this);
  return *listEditor_;
}

// The lambdas copy the raw pointers tables and reports, so the two command objects must not be
// replaced after this runs: the connections would go on calling the old ones. With the window as
// receiver, the connections end when it is destroyed. Call this once, as a second call would run
// each command twice per signal.
void MainWindow::connectCommands() {
  const Widgets& w = ui_;
  const Actions& a = actions_;
  tables::TableCommands* tables = tableCommands_.get();
  reports::ReportCommands* reports = reportCommands_.get();

  // activated comes only from a choice by the user, also when the same entry is picked again;
  // changing the history from code does not set off a calculation.
  connect(w.entryBox, &QComboBox::activated, this, &MainWindow::chooseHistoryEntry);
  connect(w.calcButton, &QPushButton::clicked, this, &MainWindow::calculate);
  connect(w.clearButton, &QPushButton::clicked, this, &MainWindow::clearTotal);
  connect(w.addButton, &QPushButton::clicked, this, &MainWindow::addWord);
  // Two signals are needed: currentRowChanged covers the arrow keys and changes from code,
  // itemClicked a click on the row that is already current. A click on another row sends both, so
  // activeTableChosen must bear being run twice for one choice. It also runs when the list is
  // cleared and no row is current.
  connect(w.activeTableList, &QListWidget::currentRowChanged, this, &MainWindow::activeTableChosen);
  connect(w.activeTableList, &QListWidget::itemClicked, this, &MainWindow::activeTableChosen);
  // By the time of the double click its first click has gone through the two connections above, so
  // activeTableChosen has already run for that row.
  connect(w.activeTableList, &QListWidget::itemDoubleClicked, this,
          [tables] { tables->editValues(); });

  connect(w.allWordsButton, &QPushButton::clicked, this, [reports] { reports->allWords(); });
  connect(w.byValueButton, &QPushButton::clicked, this, [reports] { reports->byValue(); });
  connect(w.byWordButton, &QPushButton::clicked, this, [reports] { reports->byWord(); });
  connect(w.byDescriptionButton, &QPushButton::clicked, this,
          [reports] { reports->byDescription(); });
  connect(w.reportTableList, &QListWidget::itemDoubleClicked, this,
          [reports] { reports->allWords(); });
  connect(a.allWords, &QAction::triggered, this, [reports] { reports->allWords(); });
  connect(a.byValue, &QAction::triggered, this, [reports] { reports->byValue(); });
  connect(a.byWord, &QAction::triggered, this, [reports] { reports->byWord(); });
  connect(a.byDescription, &QAction::triggered, this, [reports] { reports->byDescription(); });

  connect(a.values, &QAction::triggered, this, [tables] { tables->editValues(); });
  connect(a.words, &QAction::triggered, this, [tables] { tables->editWords(); });
  connect(a.deleteTable, &QAction::triggered, this, [tables] { tables->deleteActiveTable(); });
  connect(a.recalc, &QAction::triggered, this, [tables] { tables->recalculate(); });
  connect(a.newTable, &QAction::triggered, this, [tables] { tables->newTable(); });

  connect(a.enochianPad, &QAction::triggered, this, [this] { pads::OpenEnochianPad(*this); });
  connect(a.greekPad, &QAction::triggered, this, [this] { pads::OpenGreekPad(*this); });
  connect(a.hebrewPad, &QAction::triggered, this, [this] { pads::OpenHebrewPad(*this); });
  connect(a.customPad, &QAction::triggered, this, [this] { pads::OpenCustomPad(*this); });

  connect(a.savedReports, &QAction::triggered, this, &MainWindow::showSavedReports);
  // close() sends the same close event as the title bar's button, so leaving by the menu takes the
  // same path and can be refused in the same place.
  connect(a.exit, &QAction::triggered, this, &QWidget::close);
  connect(a.cut, &QAction::triggered, this, &MainWindow::cut);
  connect(a.copy, &QAction::triggered, this, &MainWindow::copy);
  connect(a.paste, &QAction::triggered, this, &MainWindow::paste);
  connect(a.selectAll, &QAction::triggered, this, &MainWindow::selectAll);
  connect(a.autoAdd, &QAction::triggered, this, [this] { calc_.toggleAutoAdd(); });
  connect(a.showHints, &QAction::triggered, this, &MainWindow::toggleShowHints);
  // The strings passed are the ones kept under Style in the settings, so the menu and a stored
  // setting name a style alike.
  connect(a.smallStyle, &QAction::triggered, this, [this] { setStyle(kStyleCalculator); });
  connect(a.extendedStyle, &QAction::triggered, this, [this] { setStyle(kStyleExtended); });
  connect(a.helpContents, &QAction::triggered, this, &MainWindow::showHelpContents);
  connect(a.about, &QAction::triggered, this, &MainWindow::showAbout);

  // aboutToShow comes before the menu is drawn, so what prepareEntryPopup sets on the shared
  // actions is seen in this showing. The next connection undoes it.
  connect(menus_.entryPopup, &QMenu::aboutToShow, this, &MainWindow::prepareEntryPopup);
  // The pop-up's enabling applies to it alone: the Edit menu and the keys stay enabled.
  connect(menus_.entryPopup, &QMenu::aboutToHide, this, [a] {
    // The capture copies the whole struct, not the local reference, so the lambda holds its own
    // action pointers after connectCommands has returned. All three are enabled again, whichever
    // of them had been disabled.
    for (QAction* action : {a.cut, a.copy, a.paste}) action->setEnabled(true);
  });
  connect(w.entryBox->lineEdit(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            // The position arrives in the line edit's coordinates and popup() wants global ones.
            // Unlike exec(), popup() returns at once, and the chosen action reports through its
            // own triggered signal.
            menus_.entryPopup->popup(ui_.entryBox->lineEdit()->mapToGlobal(at));
          });
  connectTools();
  connect(w.reportTableList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // For a scroll area such as this list, Qt gives the position in the viewport's coordinates;
    // mapping from the list itself would shift the menu by the width of the frame.
    menus_.reportPopup->popup(ui_.reportTableList->viewport()->mapToGlobal(at));
  });
  connect(w.activeTableList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    menus_.tablePopup->popup(ui_.activeTableList->viewport()->mapToGlobal(at));
  });
}

}  // namespace shell
