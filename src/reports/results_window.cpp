/*
 * Builds and runs the window that shows one inquiry's rows. The constructor makes the menus, fills
 * the save request and then creates the grid with its model, which holds the only copy of the
 * rows. setRows and appendRow feed that model, and copying and saving read from it: copying takes
 * the displayed text of the selected cells, while saving writes the stored bytes of all rows. Row
 * numbers in rowCount and cell include the header as row 0; those of the model and dataRows do
 * not.
 */
#include "reports/results_window.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <map>
#include <set>

#include "engine/errors.h"
#include "platform/file_path.h"
#include "platform/help_service.h"
#include "platform/window_placement.h"
#include "reports/report_file.h"
#include "reports/results_model.h"

namespace reports {

namespace {
// Wide enough to grab a row border, too narrow to read as a fixed column.
constexpr int kRowGutter = 6;
constexpr int kRowHeight = 24;
}  // namespace

ResultsWindow::ResultsWindow(host::Host& host, QWidget* parent) : QMainWindow(parent), host_(host) {
  setObjectName(QStringLiteral("frmGrid"));
  // Qt deletes the window after it closes, so it has to be created with new, and pointers to it
  // must not be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Results"));
  platform::setHelpContext(this, 8);

  createMenus();

  // Filled once here and passed to the dialog on each save.
  saveRequest_.save = true;
  saveRequest_.title = QStringLiteral("Save Report");
  saveRequest_.filter = QStringLiteral("*.rpt");
  saveRequest_.defaultSuffix = QStringLiteral("RPT");
  saveRequest_.directory = platform::FilePath::fromBytes(host_.programDir()).displayName();
  saveRequest_.confirmOverwrite = true;

  createWidgets();
}

// The File menu: Save and Exit.
void ResultsWindow::createMenus() {
  menus_.menuBar = new QMenuBar(this);
  menus_.menuBar->setObjectName(QStringLiteral("MainMenu1"));
  setMenuBar(menus_.menuBar);
  menus_.fileMenu = menus_.menuBar->addMenu(QStringLiteral("&File"));
  menus_.fileMenu->setObjectName(QStringLiteral("File1"));
  actions_.save = menus_.fileMenu->addAction(QStringLiteral("&Save"));
  actions_.save->setObjectName(QStringLiteral("Save2"));
  actions_.exit = menus_.fileMenu->addAction(QStringLiteral("&Exit"));
  actions_.exit->setObjectName(QStringLiteral("Exit1"));
  connect(actions_.save, &QAction::triggered, this, &ResultsWindow::save);
  connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
}

void ResultsWindow::createWidgets() {
  // Without any screen a nominal 800 by 600 area keeps the size calculation working.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  // Half the screen each way, so 960 by 540 on a 1920 by 1080 screen. The size is set before the
  // centring, which depends on it.
  resize(area.width() / 2, area.height() / 2);
  platform::centreOnScreen(this, platform::ScreenArea::Full, screen);

  ui_.grid = new QTableView(this);
  ui_.grid->setObjectName(QStringLiteral("StringGrid1"));
  ui_.grid->setAccessibleName(QStringLiteral("Results"));
  ui_.grid->setFrameShape(QFrame::NoFrame);
  ui_.grid->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  ui_.grid->setShowGrid(true);
  ui_.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grid->setWordWrap(false);
  ui_.grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  ui_.grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  ui_.grid->verticalScrollBar()->setTracking(true);
  ui_.grid->horizontalScrollBar()->setTracking(true);

  QHeaderView* columns = ui_.grid->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setSectionsClickable(false);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  QHeaderView* rows = ui_.grid->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Interactive);
  // Lets a row be dragged down to a single pixel, below the minimum the style would impose.
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(kRowHeight);
  rows->setSectionsClickable(false);
  rows->setHighlightSections(false);
  rows->setFixedWidth(kRowGutter);

  // The grid fills the client area; its four columns share that width.
  const int clientWidth = width() - kRowGutter;
  // Example: a width of 960 leaves 954 beside the gutter, and 954 / 4 - 1 gives 237 per column.
  // Four columns take 948, so they fit without horizontal scrolling at first. The lower bound of 1
  // covers a very narrow window.
  columns->setDefaultSectionSize(std::max(1, clientWidth / 4 - 1));

  // setRows, appendRow, rowCount and copySelection all depend on this step: the model pointer is
  // null before it, and the grid has no selection model until setModel.
  model_ = new ResultsModel(this);
  ui_.grid->setModel(model_);
  setCentralWidget(ui_.grid);

  // In place of the grid's own copy, which takes the current cell alone.
  actions_.copy = new QAction(this);
  actions_.copy->setShortcut(QKeySequence::Copy);
  // Limits the shortcut to when the grid or one of its children has the focus.
  actions_.copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  ui_.grid->addAction(actions_.copy);
  connect(actions_.copy, &QAction::triggered, this, &ResultsWindow::copySelection);
}

// Collects the cells into ordered maps keyed by screen position, because the selection lists them
// in no useful order, and then writes one line per row. Each line has a field for every column
// that occurs anywhere in the selection. With columns 0 and 3 chosen in one row and only 3 in the
// next, the lines are "a", tab, "b" and then tab, "c".
void ResultsWindow::copySelection() {
  QModelIndexList cells = ui_.grid->selectionModel()->selectedIndexes();
  if (cells.isEmpty() && ui_.grid->currentIndex().isValid()) cells << ui_.grid->currentIndex();
  if (cells.isEmpty()) return;
  // By the place each row and column has on the screen; a cell left out of a ragged
  // selection stays an empty field, so the columns still line up.
  const QHeaderView* rows = ui_.grid->verticalHeader();
  const QHeaderView* columns = ui_.grid->horizontalHeader();
  std::map<int, std::map<int, QString>> byRow;
  std::set<int> shownColumns;
  for (const QModelIndex& index : cells) {
    const int column = columns->visualIndex(index.column());
    byRow[rows->visualIndex(index.row())][column] = index.data(Qt::DisplayRole).toString();
    shownColumns.insert(column);
  }
  QString text;
  for (const auto& [row, fields] : byRow) {
    bool first = true;
    for (const int column : shownColumns) {
      if (!first) text += u'\t';
      first = false;
      const auto field = fields.find(column);
      if (field != fields.end()) text += field->second;
    }
    text += u'\n';
  }
  QGuiApplication::clipboard()->setText(text);
}

// One more than the model holds, for the header.
int ResultsWindow::rowCount() const {
  return model_->rowCount() + 1;
}

// Row 1 is the first data row, index 0 in the model. A position outside the grid gives an empty
// string. The text is the stored bytes, not the decoded form the grid shows.
std::string ResultsWindow::cell(int row, int column) const {
  if (column < 0 || column >= 4 || row < 0 || row >= rowCount()) return {};
  const auto c = static_cast<std::size_t>(column);
  return row == 0 ? HeaderRow()[c] : model_->rows()[static_cast<std::size_t>(row - 1)][c];
}

void ResultsWindow::appendRow(GridRow row) {
  model_->appendRow(std::move(row));
}

void ResultsWindow::setRows(std::vector<GridRow> rows) {
  model_->setRows(std::move(rows));
}

// Refers to the model's own storage, so setRows or appendRow can invalidate references and
// iterators taken from it.
const std::vector<GridRow>& ResultsWindow::dataRows() const {
  return model_->rows();
}

// Cancelling, or an empty name, leaves without writing. The suffix is added once more after the
// dialog, for a name that comes back without a dot. The rows go out in model order, whatever is
// selected.
void ResultsWindow::save() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const std::optional<QString> chosen = platform::getFileName(this, saveRequest_);
  if (!chosen || chosen->isEmpty()) return;
  const std::string path =
      WithDefaultSuffix(platform::FilePath::fromUserText(*chosen).bytes(), "RPT");
  // Receives the cause of a failed write, which becomes part of the message.
  engine::WriteError error;
  if (!WriteReport(path, model_->rows(), &error)) {
    platform::showAppError(
        platform::fileMessageText(engine::CannotCreateMessage(path, error.Reason())));
    return;
  }
  // Reached only after a successful write, so that the host's list of saved reports can take in
  // the new file.
  host_.refreshSavedReports();
}

}  // namespace reports
