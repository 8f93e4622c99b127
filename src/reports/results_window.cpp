#include "reports/results_window.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "engine/errors.h"
#include "platform/latin1.h"
#include "reports/report_file.h"
#include "reports/results_model.h"
#include "reports/saved_reports_window.h"

namespace reports {

namespace {
// Wide enough to grab a row border, too narrow to read as a fixed column.
constexpr int kRowGutter = 6;
constexpr int kRowHeight = 24;
}  // namespace

TfrmGrid::TfrmGrid(host::Host& host, QWidget* parent) : QMainWindow(parent), host_(host) {
  setObjectName("frmGrid");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Results");

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  setMenuBar(MainMenu1);
  File1 = MainMenu1->addMenu("&File");
  File1->setObjectName("File1");
  Save2 = File1->addAction("&Save");
  Save2->setObjectName("Save2");
  Exit1 = File1->addAction("&Exit");
  Exit1->setObjectName("Exit1");
  connect(Save2, &QAction::triggered, this, &TfrmGrid::Save1Click);
  connect(Exit1, &QAction::triggered, this, &TfrmGrid::Exit1Click);

  SaveDialog1.save = true;
  SaveDialog1.title = "Save Report";
  SaveDialog1.filter = "*.rpt";
  SaveDialog1.defaultSuffix = "RPT";
  SaveDialog1.directory = platform::PathToQt(host_.ProgramDir());
  SaveDialog1.confirmOverwrite = true;

  FormCreate();
}

void TfrmGrid::FormCreate() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  resize(area.width() / 2, area.height() / 2);
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);

  StringGrid1 = new QTableView(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setFrameShape(QFrame::NoFrame);
  StringGrid1->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  StringGrid1->setShowGrid(true);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setWordWrap(false);
  StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  StringGrid1->verticalScrollBar()->setTracking(true);
  StringGrid1->horizontalScrollBar()->setTracking(true);

  QHeaderView* columns = StringGrid1->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setSectionsClickable(false);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  QHeaderView* rows = StringGrid1->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Interactive);
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(kRowHeight);
  rows->setSectionsClickable(false);
  rows->setHighlightSections(false);
  rows->setFixedWidth(kRowGutter);

  // The grid fills the client area; its four columns share that width.
  const int clientWidth = width() - kRowGutter;
  columns->setDefaultSectionSize(std::max(1, clientWidth / 4 - 1));

  model = new ResultsModel(this);
  StringGrid1->setModel(model);
  setCentralWidget(StringGrid1);
}

int TfrmGrid::RowCount() const {
  return model->rowCount() + 1;
}

std::string TfrmGrid::Cells(int col, int row) const {
  if (col < 0 || col >= 4 || row < 0 || row >= RowCount()) return {};
  return row == 0 ? HeaderRow()[col] : model->Rows()[row - 1][col];
}

void TfrmGrid::AppendRow(GridRow row) {
  model->AppendRow(std::move(row));
}

void TfrmGrid::SetRows(std::vector<GridRow> rows) {
  model->SetRows(std::move(rows));
}

const std::vector<GridRow>& TfrmGrid::DataRows() const {
  return model->Rows();
}

void TfrmGrid::Save1Click() {
  host::CommandScope guard(host_);
  if (!guard) return;
  const std::optional<QString> chosen = platform::GetFileName(this, SaveDialog1);
  if (!chosen || chosen->isEmpty()) return;
  const std::string path = WithDefaultSuffix(platform::PathFromQt(*chosen), "RPT");
  if (!WriteReport(path, model->Rows())) {
    platform::ShowAppError(platform::PathToQt(engine::CannotCreateMessage(path)));
    return;
  }
  if (TfrmRpt* saved = host_.SavedReports()) saved->RefreshList();
}

void TfrmGrid::Exit1Click() {
  close();
}

}  // namespace reports
