#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTimer>
#include <cmath>

#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/file_names.h"
#include "engine/text.h"
#include "pads/pad_commands.h"
#include "platform/collation.h"
#include "platform/dialogs.h"
#include "platform/file_list_box.h"
#include "platform/help_service.h"
#include "platform/latin1.h"
#include "platform/profile_file.h"
#include "reports/report_commands.h"
#include "reports/saved_reports_window.h"
#include "shell/about_box.h"
#include "shell/controls.h"
#include "shell/gauge95.h"
#include "shell/settings.h"
#include "tables/list_editor.h"
#include "tables/new_table_dialog.h"
#include "tables/table_commands.h"

namespace shell {

namespace {

const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

// The collator loads the locale's rules (a few MB); the first sort of a run is soon enough,
// and start-up stays lean.
engine::CompareFn DeferredLocaleCompare() {
  auto compare = std::make_shared<engine::CompareFn>();
  return [compare](std::string_view a, std::string_view b) {
    if (!*compare) *compare = platform::LocaleCompare();
    return (*compare)(a, b);
  };
}

QFrame* MakePanel(QWidget* parent, const char* name, int lineWidth) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(lineWidth);
  return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        QRect geometry) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setStatusTip(hint);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeValueLabel(QWidget* panel, QFrame*& bevel, const char* bevelName, const char* name,
                       QRect geometry) {
  bevel = new QFrame(panel);
  bevel->setObjectName(bevelName);
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setLineWidth(1);
  bevel->setGeometry(geometry);
  auto* label = new QLabel("0", bevel);
  label->setObjectName(name);
  QFont mono("Courier New", 9, QFont::Bold);
  mono.setStyleHint(QFont::TypeWriter);
  label->setFont(mono);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(1, 1, geometry.width() - 4, geometry.height() - 2);
  return label;
}

QAction* MakeAction(QMenu* menu, const char* name, const QString& text,
                    const QKeySequence& key = {}, int help = 0, bool checkable = false) {
  auto* action = menu->addAction(text);
  action->setObjectName(name);
  if (!key.isEmpty()) action->setShortcut(key);
  if (help) platform::SetHelpContext(action, help);
  action->setCheckable(checkable);
  return action;
}

QMenu* MakeMenu(QMenuBar* bar, const char* name, const QString& title, int help) {
  QMenu* menu = bar->addMenu(title);
  menu->setObjectName(name);
  if (help) platform::SetHelpContext(menu, help);
  return menu;
}

QMenu* MakePopup(QWidget* parent, const char* name) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(name);
  return menu;
}

}  // namespace

TfrmNumoria::TfrmNumoria(const std::string& programDir, const std::string& settingsPath,
                         QWidget* parent)
    : QMainWindow(parent),
      programDir_(programDir),
      settingsPath_(settingsPath),
      workspace_(DeferredLocaleCompare()),
      calc_(workspace_, *this) {
  setObjectName("frmNumoria");
  setWindowTitle("Numoria");
  // Near the designed "MS Sans Serif" 8 so the designed sizes hold.
  setFont(QFont("DejaVu Sans", 8));
  BuildControls();
  BuildMenus();
  reportCommands_ = std::make_unique<reports::ReportCommands>(*this);
  platform::InstallHelpKey(this);
  FormCreate();
}

TfrmNumoria::~TfrmNumoria() {
  qApp->removeEventFilter(this);
  // Pads, results and the long-lived windows refer to this host; they go before its state.
  const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children)
    if (child->isWindow()) delete child;
  frmRpt = nullptr;
  frmEdit = nullptr;
  frmNew = nullptr;
}

void TfrmNumoria::CreateWindows() {
  frmRpt = new reports::TfrmRpt(*this, this);
  frmRpt->setObjectName("frmRpt");
  frmEdit = new tables::TfrmEdit(this);
  frmEdit->setObjectName("frmEdit");
  frmNew = new tables::TfrmNew(programDir_, this);
  frmNew->setObjectName("frmNew");
  tableCommands_ = std::make_unique<tables::TableCommands>(*this, frmNew);
}

void TfrmNumoria::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  setCentralWidget(client);
  client->installEventFilter(this);

  panCalc = MakePanel(client, "panCalc", 2);
  panCalc->setGeometry(0, 0, 465, 76);
  platform::SetHelpContext(panCalc, 1);
  AlphaSource = new QComboBox(panCalc);
  AlphaSource->setObjectName("AlphaSource");
  AlphaSource->setEditable(true);
  AlphaSource->setInsertPolicy(QComboBox::NoInsert);  // the history is ours
  AlphaSource->setCompleter(nullptr);
  AlphaSource->setMaxVisibleItems(8);
  AlphaSource->setGeometry(8, 8, 449, 24);
  // Leaving the box must not pick a history entry that happens to equal the text (and
  // so run Calc): only a choice from the list does.
  QObject::disconnect(AlphaSource->lineEdit(), &QLineEdit::editingFinished, AlphaSource, nullptr);
  AlphaSource->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(AlphaSource, &QComboBox::activated, this, &TfrmNumoria::AlphaSourceClick);
  NumberSource = MakeValueLabel(panCalc, Bevel1, "Bevel1", "NumberSource", {14, 46, 75, 16});
  EdTot = MakeValueLabel(panCalc, Bevel2, "Bevel2", "EdTot", {108, 46, 75, 16});
  btnCCalculate =
      MakeButton(panCalc, "btnCCalculate", "&Calc", "Perform the evaluation", {193, 42, 80, 24});
  btnCCalculate->setIcon(ButtonGlyph(Glyph::Calc));
  btnCCalculate->setDefault(true);
  btbCClear =
      MakeButton(panCalc, "btbCClear", "C&lear", "Clear the running total", {281, 42, 80, 24});
  btbCClear->setIcon(ButtonGlyph(Glyph::Clear));
  btnCAddWord = MakeButton(panCalc, "btnCAddWord", "&Add", "Store word in this tables word list",
                           {369, 42, 80, 24});
  btnCAddWord->setIcon(ButtonGlyph(Glyph::Add));
  connect(btnCCalculate, &QPushButton::clicked, this, &TfrmNumoria::btnCCalculateClick);
  connect(btbCClear, &QPushButton::clicked, this, &TfrmNumoria::btbCClearClick);
  connect(btnCAddWord, &QPushButton::clicked, this, &TfrmNumoria::btnCAddWordClick);

  QFont bold = font();
  bold.setBold(true);

  panTab = MakePanel(client, "panTab", 2);
  panTab->setGeometry(0, 76, 150, 144);
  platform::SetHelpContext(panTab, 2);
  Label2 = new QLabel("Active Table", panTab);
  Label2->setObjectName("Label2");
  Label2->setFont(bold);
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label2->setGeometry(9, 3, 132, 16);
  flbTSelectActiveTable = new platform::FileListBox(panTab);
  flbTSelectActiveTable->setObjectName("flbTSelectActiveTable");
  flbTSelectActiveTable->setGeometry(8, 22, 134, 114);
  flbTSelectActiveTable->setStatusTip(
      "Select the active table from this list to be used for evaluations");
  flbTSelectActiveTable->viewport()->installEventFilter(this);
  connect(flbTSelectActiveTable, &QListWidget::currentRowChanged, this,
          &TfrmNumoria::flbTSelectActiveTableChange);
  connect(flbTSelectActiveTable, &QListWidget::itemClicked, this,
          &TfrmNumoria::flbTSelectActiveTableChange);
  connect(flbTSelectActiveTable, &QListWidget::itemDoubleClicked, this,
          &TfrmNumoria::flbTSelectActiveTableDblClick);

  panAna = MakePanel(client, "panAna", 2);
  panAna->setGeometry(150, 76, 315, 144);
  platform::SetHelpContext(panAna, 3);
  Label3 = new QLabel("Generate Report", panAna);
  Label3->setObjectName("Label3");
  Label3->setFont(bold);
  Label3->setGeometry(9, 3, 130, 16);
  btnRAll = MakeButton(panAna, "btnRAll", "All Words", "View all the words in selected table(s)",
                       {12, 26, 130, 24});
  btnRValue = MakeButton(panAna, "btnRValue", "Select Value",
                         "View words with a certain value or range of values", {12, 52, 130, 24});
  btnRWord = MakeButton(panAna, "btnRWord", "Select Word",
                        "View words that begin with a string of letters", {12, 78, 130, 24});
  btnRDesc = MakeButton(panAna, "btnRDesc", "Select Description",
                        "View words that have descriptions that contain a string letters",
                        {12, 104, 130, 24});
  connect(btnRAll, &QPushButton::clicked, this, &TfrmNumoria::btnRAllClick);
  connect(btnRValue, &QPushButton::clicked, this, &TfrmNumoria::btnRValueClick);
  connect(btnRWord, &QPushButton::clicked, this, &TfrmNumoria::btnRWordClick);
  connect(btnRDesc, &QPushButton::clicked, this, &TfrmNumoria::btnRDescClick);
  Label1 = new TBrace(panAna);
  Label1->setObjectName("Label1");
  Label1->setGeometry(144, 24, 23, 105);
  flbRSelectedTables = new platform::FileListBox(panAna);
  flbRSelectedTables->setObjectName("flbRSelectedTables");
  flbRSelectedTables->SetMultiSelect(true);
  flbRSelectedTables->setGeometry(172, 7, 134, 130);
  flbRSelectedTables->setStatusTip(
      "Select the tables for the analysis, then select 'All', 'Value' or 'Word'");
  platform::SetHelpContext(flbRSelectedTables, 3);
  flbRSelectedTables->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(flbRSelectedTables, &QListWidget::itemDoubleClicked, this, &TfrmNumoria::btnRAllClick);

  panStat = new QLabel(client);
  panStat->setObjectName("panStat");
  panStat->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panStat->setLineWidth(1);
  panStat->setGeometry(0, 220, 466, 24);
  panStat->setIndent(6);
  panStat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panStat->setAutoFillBackground(true);
  QFont small("Arial", 7);
  small.setStyleHint(QFont::SansSerif);
  panStat->setFont(small);
  platform::SetHelpContext(panStat, 4);
  meterprogress = new TGauge95(panStat);
  meterprogress->setObjectName("meterprogress");
  meterprogress->SetBevelStyle(TBevelStyle::bsNone);
  meterprogress->SetBoxColor(palette().color(QPalette::Active, QPalette::Highlight));
  meterprogress->SetBoxCount(22);
  meterprogress->SetBoxWidth(4);
  meterprogress->SetProgress(0);
  meterprogress->SetBounds(352, 6, 89, 14);
  meterprogress->setStatusTip("Progress Meter");
  Shape1 = new TShape(panStat);
  Shape1->setObjectName("Shape1");
  Shape1->setGeometry(449, 8, 9, 8);
  Shape1->setStatusTip("Case sensitive indicator");

  memDefault = new QPlainTextEdit(client);
  memDefault->setObjectName("memDefault");
  memDefault->hide();
  QStringList defaults;
  for (const std::string& line : engine::DefaultTableLines()) defaults << platform::ToQt(line);
  memDefault->setPlainText(defaults.join('\n'));
  FileName = new QLineEdit("*.tab", client);
  FileName->setObjectName("FileName");
  FileName->hide();

  // The designed size; the style fixes the height once the settings are read.
  resize(465, menuBar()->sizeHint().height() + 245);
}

void TfrmNumoria::BuildMenus() {
  QMenuBar* bar = menuBar();
  File1 = MakeMenu(bar, "File1", "&File", 101);
  SavedReports1 = MakeAction(File1, "SavedReports1", "&Saved Reports ...", {}, 101);
  Exit1 = MakeAction(File1, "Exit1", "E&xit");
  Edit1 = MakeMenu(bar, "Edit1", "&Edit", 102);
  Cut1 = MakeAction(Edit1, "Cut1", "Cu&t", QKeySequence("Ctrl+X"));
  Copy1 = MakeAction(Edit1, "Copy1", "&Copy", QKeySequence("Ctrl+C"));
  Paste1 = MakeAction(Edit1, "Paste1", "&Paste", QKeySequence("Ctrl+V"));
  SelectAll1 = MakeAction(Edit1, "SelectAll1", "Se&lect All");
  Pads1 = MakeMenu(bar, "Pads1", "&KeyPads", 103);
  Enochian1 = MakeAction(Pads1, "Enochian1", "&Enochian", QKeySequence(Qt::Key_F5), 103);
  Greek1 = MakeAction(Pads1, "Greek1", "&Greek", QKeySequence(Qt::Key_F6), 103);
  Hebrew1 = MakeAction(Pads1, "Hebrew1", "&Hebrew", QKeySequence(Qt::Key_F7), 103);
  Custom1 = MakeAction(Pads1, "Custom1", "&Custom", QKeySequence(Qt::Key_F8), 103);
  Options1 = MakeMenu(bar, "Options1", "&Options", 104);
  AutoAdd1 = MakeAction(Options1, "AutoAdd1", "&Auto Add", {}, 105, true);
  ShowHints1 = MakeAction(Options1, "ShowHints1", "Show &Hints", {}, 105, true);
  Style1 = MakeMenu(bar, "Style1", "&Style", 105);
  Calculator1 = MakeAction(Style1, "Calculator1", "&Small", QKeySequence(Qt::Key_F2), 105, true);
  Extended1 = MakeAction(Style1, "Extended1", "&Extended", QKeySequence(Qt::Key_F3), 105, true);
  Tables1 = MakeMenu(bar, "Tables1", "&Table", 106);
  Values1 = MakeAction(Tables1, "Values1", "&Values", {}, 106);
  Words1 = MakeAction(Tables1, "Words1", "&Words", {}, 106);
  Delete1 = MakeAction(Tables1, "Delete1", "&Delete", {}, 106);
  Recalc1 = MakeAction(Tables1, "Recalc1", "&Recalc", {}, 106);
  New1 = MakeAction(Tables1, "New1", "&New...", {}, 106);
  Help1 = MakeMenu(bar, "Help1", "&Help", 0);
  Contents1 = MakeAction(Help1, "Contents1", "&Contents");
  About1 = MakeAction(Help1, "About1", "&About Numoria");

  connect(SavedReports1, &QAction::triggered, this, &TfrmNumoria::btnRSavedClick);
  connect(Exit1, &QAction::triggered, this, &TfrmNumoria::Exit1Click);
  connect(Cut1, &QAction::triggered, this, &TfrmNumoria::Cut1Click);
  connect(Copy1, &QAction::triggered, this, &TfrmNumoria::Copy1Click);
  connect(Paste1, &QAction::triggered, this, &TfrmNumoria::Paste1Click);
  connect(SelectAll1, &QAction::triggered, this, &TfrmNumoria::SelectAll1Click);
  connect(Enochian1, &QAction::triggered, this, &TfrmNumoria::Enochian1Click);
  connect(Greek1, &QAction::triggered, this, &TfrmNumoria::Greek1Click);
  connect(Hebrew1, &QAction::triggered, this, &TfrmNumoria::Hebrew1Click);
  connect(Custom1, &QAction::triggered, this, &TfrmNumoria::Custom1Click);
  connect(AutoAdd1, &QAction::triggered, this, &TfrmNumoria::AutoAdd1Click);
  connect(ShowHints1, &QAction::triggered, this, &TfrmNumoria::ShowHints1Click);
  connect(Calculator1, &QAction::triggered, this, &TfrmNumoria::Calculator1Click);
  connect(Extended1, &QAction::triggered, this, &TfrmNumoria::Extended1Click);
  connect(Values1, &QAction::triggered, this, &TfrmNumoria::btnTValuesClick);
  connect(Words1, &QAction::triggered, this, &TfrmNumoria::btnTWordsClick);
  connect(Delete1, &QAction::triggered, this, &TfrmNumoria::btnTDeleteFileClick);
  connect(Recalc1, &QAction::triggered, this, &TfrmNumoria::btnTRecalcClick);
  connect(New1, &QAction::triggered, this, &TfrmNumoria::btnTNewClick);
  connect(Contents1, &QAction::triggered, this, &TfrmNumoria::Contents1Click);
  connect(About1, &QAction::triggered, this, &TfrmNumoria::About1Click);

  PopupMenu1 = MakePopup(this, "PopupMenu1");
  Cut3 = MakeAction(PopupMenu1, "Cut3", "Cut");
  Copy3 = MakeAction(PopupMenu1, "Copy3", "Copy");
  Paste3 = MakeAction(PopupMenu1, "Paste3", "Paste");
  connect(Cut3, &QAction::triggered, this, &TfrmNumoria::Cut1Click);
  connect(Copy3, &QAction::triggered, this, &TfrmNumoria::Copy1Click);
  connect(Paste3, &QAction::triggered, this, &TfrmNumoria::Paste1Click);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmNumoria::PopupMenu1Popup);
  connect(
      AlphaSource->lineEdit(), &QWidget::customContextMenuRequested, this,
      [this](const QPoint& at) { PopupMenu1->popup(AlphaSource->lineEdit()->mapToGlobal(at)); });

  PopupMenu2 = MakePopup(this, "PopupMenu2");
  Values2 = MakeAction(PopupMenu2, "Values2", "Values");
  Words2 = MakeAction(PopupMenu2, "Words2", "Words");
  Delete2 = MakeAction(PopupMenu2, "Delete2", "Delete");
  Recalc2 = MakeAction(PopupMenu2, "Recalc2", "Recalc");
  New2 = MakeAction(PopupMenu2, "New2", "New...");
  connect(Values2, &QAction::triggered, this, &TfrmNumoria::btnTValuesClick);
  connect(Words2, &QAction::triggered, this, &TfrmNumoria::btnTWordsClick);
  connect(Delete2, &QAction::triggered, this, &TfrmNumoria::btnTDeleteFileClick);
  connect(Recalc2, &QAction::triggered, this, &TfrmNumoria::btnTRecalcClick);
  connect(New2, &QAction::triggered, this, &TfrmNumoria::btnTNewClick);

  PopupMenu3 = MakePopup(this, "PopupMenu3");
  AllWords1 = MakeAction(PopupMenu3, "AllWords1", "All Words");
  SelectValue1 = MakeAction(PopupMenu3, "SelectValue1", "Select Value");
  SelectWords1 = MakeAction(PopupMenu3, "SelectWords1", "Select Word");
  SelectDescription1 = MakeAction(PopupMenu3, "SelectDescription1", "Select Description");
  connect(AllWords1, &QAction::triggered, this, &TfrmNumoria::btnRAllClick);
  connect(SelectValue1, &QAction::triggered, this, &TfrmNumoria::btnRValueClick);
  connect(SelectWords1, &QAction::triggered, this, &TfrmNumoria::btnRWordClick);
  connect(SelectDescription1, &QAction::triggered, this, &TfrmNumoria::btnRDescClick);
  connect(flbRSelectedTables, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu3->popup(flbRSelectedTables->viewport()->mapToGlobal(at));
  });
}

void TfrmNumoria::FormCreate() {
  const Settings settings = ReadSettings(platform::ProfileFile(settingsPath_));
  workspace_.ActiveTableFile = settings.LastTable;
  workspace_.ActiveWordListFile = settings.LastWDB;
  StyleName = settings.Style;
  showHints_ = settings.ShowHints;
  ShowHints1->setChecked(showHints_);
  Extended1->setChecked(StyleName == kStyleExtended);
  Calculator1->setChecked(StyleName == kStyleCalculator);

  // Bare names such as "simple.tab" refer to the program directory.
  QDir::setCurrent(QString::fromStdString(programDir_));
  flbTSelectActiveTable->SetMask("*.tab");
  flbRSelectedTables->SetMask("*.tab");
  {
    QSignalBlocker block(flbTSelectActiveTable);
    flbTSelectActiveTable->SetDirectory(programDir_);
  }
  flbRSelectedTables->SetDirectory(programDir_);

  workspace_.table = engine::EvaluationTable();
  workspace_.wordList.Clear();
  for (bool& open : padOpen_) open = false;
  calc_.SetAutoAdd(settings.AddWordOnCalc);
  qApp->installEventFilter(this);  // the application's hints go to the status line
  ApplyHintColour();
  EdTot->setText("0");
  NumberSource->setText("0");
  ProcLoadEvalTable();
  ProcEnable();

  ApplyStyleHeight();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

bool TfrmNumoria::FormClose() {
  Settings settings;
  settings.LastTable = workspace_.ActiveTableFile;
  settings.LastWDB = workspace_.ActiveWordListFile;
  settings.AddWordOnCalc = calc_.AutoAdd();
  settings.Style = StyleName;
  settings.ShowHints = showHints_;
  platform::ProfileFile file(settingsPath_);
  if (!WriteSettings(file, settings)) {
    // Still save the words and close: refusing to close would lose them for good.
    platform::Beep();
    platform::ShowAppError("Unable to write to " + QString::fromStdString(settingsPath_));
  }
  return SaveWordListIfPresent();
}

void TfrmNumoria::closeEvent(QCloseEvent* event) {
  if (commandDepth_ > 0) {
    // Not inside a command that is letting events run: close when it has ended.
    closePending_ = true;
    event->ignore();
    return;
  }
  if (!FormClose()) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

// ---- busy state, meter, guard ----

void TfrmNumoria::ProcDisable() {
  if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  busy_ = true;
  panTab->setEnabled(false);
  panAna->setEnabled(false);
}

void TfrmNumoria::ProcEnable() {
  if (busy_) QApplication::restoreOverrideCursor();
  busy_ = false;
  // Directly, not through ProcUpdateMeter: the end of a command is no place to run input.
  meterprogress->SetProgress(0);
  panCalc->setEnabled(true);
  const bool extended = StyleName == kStyleExtended;
  panTab->setEnabled(extended);
  panAna->setEnabled(extended);
  AlphaSource->setFocus();
  AlphaSource->lineEdit()->selectAll();
}

void TfrmNumoria::ProcUpdateMeter(double percent) {
  const double truncated = std::trunc(percent);
  // Called once per processed line: let events run only when the meter moves or now and
  // then, so a long pass stays fast and the window stays live.
  if (truncated != meterShown_ || !meterClock_.isValid() || meterClock_.elapsed() >= 10) {
    meterShown_ = truncated;
    meterClock_.restart();
    QCoreApplication::processEvents();
  }
  if (truncated >= 0 && truncated <= 100) meterprogress->SetProgress(static_cast<int>(truncated));
}

bool TfrmNumoria::BeginCommand() {
  if (commandDepth_ > 0) {
    platform::Beep();
    return false;
  }
  ++commandDepth_;
  return true;
}

void TfrmNumoria::EndCommand() {
  if (commandDepth_ > 0) --commandDepth_;
  if (commandDepth_ == 0 && closePending_) {
    closePending_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

// ---- table and word list ----

engine::LoadResult TfrmNumoria::ProcLoadEvalTable() {
  const std::string before = workspace_.ActiveTableFile;
  const engine::LoadResult result =
      workspace_.LoadEvalTable(programDir_, [this](double p) { ProcUpdateMeter(p); });
  if (result == engine::LoadResult::NoTables) {
    platform::ShowMessage(this, platform::MsgKind::Warning, "Warning",
                          "You have no tables! Select Tables/New", true);
    return result;
  }
  const QString caption =
      "Numoria [" +
      platform::ToQt(engine::AsciiLower(engine::NamePart(workspace_.ActiveTableFile))) + "]";
  setWindowTitle(caption);
  platform::SetApplicationTitle(caption);
  if (workspace_.ActiveTableFile != before) SelectActiveTableRow();
  if (result != engine::LoadResult::TableOverflow)
    Shape1->SetBrushColor(workspace_.table.CaseSensitive() ? kRed : kLime);
  if (result == engine::LoadResult::TableOverflow ||
      result == engine::LoadResult::WordListOverflow) {
    const QString text = result == engine::LoadResult::TableOverflow
                             ? "Table Overflow, Reduce the size of your Table!"
                             : "Table Overflow, Reduce the size of your Word WDB File!";
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    platform::ShowMessage(this, platform::MsgKind::Error, "Error", text, true);
    QApplication::restoreOverrideCursor();
  }
  return result;
}

void TfrmNumoria::SelectActiveTableRow() {
  QSignalBlocker block(flbTSelectActiveTable);
  int row = flbTSelectActiveTable->RowOf(workspace_.ActiveTableFile);
  if (row < 0) {
    flbTSelectActiveTable->Update();
    row = flbTSelectActiveTable->RowOf(workspace_.ActiveTableFile);
  }
  flbTSelectActiveTable->SetItemIndex(row);
}

bool TfrmNumoria::SaveWordListIfPresent() {
  const std::string file = workspace_.ActiveWordListFile;
  if (!engine::FileExists(file)) return true;
  if (workspace_.SaveWordList() == engine::SaveResult::WriteFailed) {
    platform::ShowAppError(platform::ToQt(engine::CannotCreateMessage(file)));
    return false;
  }
  return true;
}

void TfrmNumoria::flbTSelectActiveTableChange() {
  // Commands that select a row themselves (Delete, a fallback) are not a user's choice.
  if (commandDepth_ > 0) return;
  const int row = flbTSelectActiveTable->ItemIndex();
  if (row < 0) return;
  const std::string name = flbTSelectActiveTable->FullName(row);
  if (name == workspace_.ActiveTableFile) return;
  host::CommandScope guard(*this);
  if (!guard) return;
  host::BusyScope busy(*this);
  if (!SaveWordListIfPresent()) {
    SelectActiveTableRow();  // the switch did not happen; show the table still active
    return;
  }
  workspace_.ActiveTableFile = name;
  ProcLoadEvalTable();
}

void TfrmNumoria::flbTSelectActiveTableDblClick() {
  btnTValuesClick();
}

// ---- entry panel ----

void TfrmNumoria::btnCCalculateClick() {
  host::CommandScope guard(*this);
  if (guard) calc_.Calc();
}

void TfrmNumoria::btnCAddWordClick() {
  host::CommandScope guard(*this);
  if (guard) calc_.Add();
}

void TfrmNumoria::btbCClearClick() {
  calc_.Clear();
}

void TfrmNumoria::AlphaSourceClick(int index) {
  if (index < 0) return;
  AlphaSource->setEditText(AlphaSource->itemText(index));
  btnCCalculateClick();
}

void TfrmNumoria::AutoAdd1Click() {
  calc_.ToggleAutoAdd();
}

std::string TfrmNumoria::EntryText() const {
  return platform::FromQt(AlphaSource->currentText());
}

void TfrmNumoria::SetEntryText(const std::string& text) {
  AlphaSource->setEditText(platform::ToQt(text));
}

std::string TfrmNumoria::NumberText() const {
  return platform::FromQt(NumberSource->text());
}

void TfrmNumoria::SetNumberText(const std::string& text) {
  NumberSource->setText(platform::ToQt(text));
}

std::string TfrmNumoria::TotalText() const {
  return platform::FromQt(EdTot->text());
}

void TfrmNumoria::SetTotalText(const std::string& text) {
  EdTot->setText(platform::ToQt(text));
}

void TfrmNumoria::AppendHistory(const std::string& entry) {
  // Adding the first item would make it current and replace the typed text; keep the text.
  const QString text = AlphaSource->currentText();
  AlphaSource->addItem(platform::ToQt(entry));
  AlphaSource->setEditText(text);
}

void TfrmNumoria::ClearHistory() {
  AlphaSource->clear();
}

void TfrmNumoria::FocusEntry() {
  AlphaSource->setFocus();
}

void TfrmNumoria::ShowAutoAdd(bool on) {
  AutoAdd1->setChecked(on);
  btnCAddWord->setVisible(!on);
}

void TfrmNumoria::ShowError(const std::string& message) {
  platform::ShowAppError(platform::ToQt(message));
}

// ---- options, styles, layout ----

void TfrmNumoria::ShowHints1Click() {
  showHints_ = !showHints_;
  ShowHints1->setChecked(showHints_);
  ApplyHintColour();
}

void TfrmNumoria::ApplyHintColour() {
  // Off: the text stays in place in the panel's own colour, so it cannot be seen.
  QPalette pal = panStat->palette();
  pal.setColor(QPalette::WindowText, showHints_ ? QColor(Qt::black) : pal.color(QPalette::Window));
  panStat->setPalette(pal);
}

void TfrmNumoria::SetStyle(const char* name) {
  StyleName = name;
  Extended1->setChecked(StyleName == kStyleExtended);
  Calculator1->setChecked(StyleName == kStyleCalculator);
  // While busy the panels stay off; ProcEnable gives them the style's state at the end.
  const bool extended = StyleName == kStyleExtended && !busy_;
  panTab->setEnabled(extended);
  panAna->setEnabled(extended);
  ApplyStyleHeight();
  resize(kClientWidth, height());
  AlphaSource->setFocus();
}

void TfrmNumoria::Calculator1Click() {
  SetStyle(kStyleCalculator);
}

void TfrmNumoria::Extended1Click() {
  SetStyle(kStyleExtended);
}

int TfrmNumoria::StyleClientHeight() const {
  if (Extended1->isChecked()) return kExtendedClientHeight;
  if (Calculator1->isChecked()) return kSmallClientHeight;
  return -1;
}

void TfrmNumoria::ApplyStyleHeight() {
  const int client = StyleClientHeight();
  if (client < 0) {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    return;
  }
  // The menu bar may wrap on a narrow window; the client area keeps its height.
  const int bar = menuBar()->heightForWidth(width());
  const int total = client + (bar > 0 ? bar : menuBar()->sizeHint().height());
  if (minimumHeight() != total || maximumHeight() != total) setFixedHeight(total);
}

void TfrmNumoria::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ApplyStyleHeight();
}

void TfrmNumoria::FormResize() {
  const int w = centralWidget()->width();
  panCalc->setGeometry(panCalc->x(), panCalc->y(), w, panCalc->height());
  panStat->setGeometry(panStat->x(), panStat->y(), w, panStat->height());
  panAna->setGeometry(panAna->x(), panAna->y(), w - panTab->width(), panAna->height());
  // The outer width less 22, with the designed frame of 8 pixels round the client area.
  AlphaSource->setGeometry(AlphaSource->x(), AlphaSource->y(), w + 8 - 22, AlphaSource->height());
  Shape1->move(w - 16, Shape1->y());
  meterprogress->SetBounds(w - 120, meterprogress->y(), meterprogress->width(),
                           meterprogress->height());
}

// ---- edit commands on the entry box ----

void TfrmNumoria::Cut1Click() {
  QLineEdit* edit = AlphaSource->lineEdit();
  if (edit->hasSelectedText()) edit->cut();
}

void TfrmNumoria::Copy1Click() {
  QLineEdit* edit = AlphaSource->lineEdit();
  if (edit->hasSelectedText()) edit->copy();
}

void TfrmNumoria::Paste1Click() {
  // An empty clipboard must not delete the selection.
  const QString text = QGuiApplication::clipboard()->text();
  if (!text.isEmpty()) AlphaSource->lineEdit()->insert(text);
}

void TfrmNumoria::SelectAll1Click() {
  AlphaSource->lineEdit()->selectAll();
}

void TfrmNumoria::PopupMenu1Popup() {
  Cut3->setEnabled(AlphaSource->lineEdit()->hasSelectedText());
  Copy3->setEnabled(Cut3->isEnabled());
  Paste3->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

// ---- windows, pads, help ----

void TfrmNumoria::btnRSavedClick() {
  if (!frmRpt) return;
  frmRpt->show();
  frmRpt->raise();
  frmRpt->activateWindow();
}

void TfrmNumoria::Exit1Click() {
  close();
}

void TfrmNumoria::Contents1Click() {
  platform::HelpService::Instance().ShowContents();
}

void TfrmNumoria::About1Click() {
  platform::RunModal(new TAboutBox(this));
}

void TfrmNumoria::Enochian1Click() {
  pads::OpenEnochianPad(*this);
}
void TfrmNumoria::Greek1Click() {
  pads::OpenGreekPad(*this);
}
void TfrmNumoria::Hebrew1Click() {
  pads::OpenHebrewPad(*this);
}
void TfrmNumoria::Custom1Click() {
  pads::OpenCustomPad(*this);
}

void TfrmNumoria::btnTValuesClick() {
  if (tableCommands_) tableCommands_->btnTValuesClick();
}
void TfrmNumoria::btnTWordsClick() {
  if (tableCommands_) tableCommands_->btnTWordsClick();
}
void TfrmNumoria::btnTDeleteFileClick() {
  if (tableCommands_) tableCommands_->btnTDeleteFileClick();
}
void TfrmNumoria::btnTRecalcClick() {
  if (tableCommands_) tableCommands_->btnTRecalcClick();
}
void TfrmNumoria::btnTNewClick() {
  if (tableCommands_) tableCommands_->btnTNewClick();
}
void TfrmNumoria::btnRAllClick() {
  reportCommands_->sbRAllWordsClick();
}
void TfrmNumoria::btnRValueClick() {
  reportCommands_->sbRSelectValueClick();
}
void TfrmNumoria::btnRWordClick() {
  reportCommands_->sbRSelectWordClick();
}
void TfrmNumoria::btnRDescClick() {
  reportCommands_->btnRDescClick();
}

void TfrmNumoria::keyPressEvent(QKeyEvent* event) {
  // Enter that no control took is the default button's, as in a dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (btnCCalculate->isEnabled() && btnCCalculate->isVisible()) btnCCalculate->click();
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TfrmNumoria::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip:
      panStat->setText(static_cast<QStatusTipEvent*>(event)->tip());
      return true;
    case QEvent::Resize:
      if (watched == centralWidget()) FormResize();
      break;
    case QEvent::MouseButtonPress:
      // A right click opens the table menu without making another table active.
      if (watched == flbTSelectActiveTable->viewport() &&
          static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        PopupMenu2->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace shell
