// An All Words inquiry over 50 tables holding 16,368 word-list entries in all, from the
// click on the main window's button to the results window shown, against reading those files and
// sorting their lines with the same comparison; what each further table costs (the same entries
// in one table against 50), with the meter's paints and the event-loop runs it makes. Each
// figure is the least of 21 runs taken in turns with the others. Then
// scrolling the full grid against a grid of 100 rows.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "engine/file_io.h"
#include "platform/file_list_box.h"
#include "reports/results_window.h"
#include "shell/main_window.h"
#include "widgets/box_meter.h"

namespace {

constexpr int kTables = 50;
constexpr int kEntries = 16368;

// Word-list files as the program writes them: random words, some with a description, in
// no particular order; the same entries whatever the number of tables.
std::vector<std::string> MakeWordLists(const std::string& dir, int tables) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> letter('a', 'z'), length(3, 10), value(1, 3000), coin(0, 2);
  std::vector<std::string> files;
  for (int t = 0; t < tables; ++t) {
    char name[32];
    std::snprintf(name, sizeof name, "table%02d", t);
    std::ofstream(dir + "/" + name + ".tab", std::ios::binary) << "a=1\r\n";
    const std::string file = dir + "/" + name + ".wdb";
    std::ofstream out(file, std::ios::binary);
    const int count = kEntries / tables + (t < kEntries % tables ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      std::string word;
      for (int n = length(rng); n > 0; --n) word += static_cast<char>(letter(rng));
      char field[16];
      std::snprintf(field, sizeof field, "%05d=", value(rng));
      out << field << word;
      if (coin(rng) == 0) out << " : the " << word.substr(0, 3) << " sense";
      out << "\r\n";
    }
    files.push_back(file);
  }
  return files;
}

reports::ResultsWindow* OnlyGrid(shell::MainWindow& main) {
  const auto grids = main.findChildren<reports::ResultsWindow*>();
  return grids.size() == 1 ? grids.front() : nullptr;
}

void CloseGrids(shell::MainWindow& main) {
  for (reports::ResultsWindow* grid : main.findChildren<reports::ResultsWindow*>()) delete grid;
}

// Pages through the grid from top to bottom, repainting each view.
void ScrollThrough(QTableView* view, int steps) {
  QScrollBar* bar = view->verticalScrollBar();
  for (int i = 0; i <= steps; ++i) {
    bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * i / steps));
    view->viewport()->repaint();
  }
}

// The click on "All Words" until the results window is shown and painted.
void ClickAllWords(shell::MainWindow& main) {
  main.findChild<QPushButton*>(QStringLiteral("btnRAll"))->click();
  QCoreApplication::processEvents();
}

// A main window on its own program directory with every table selected for the report.
struct Session {
  QTemporaryDir tmp;
  std::string dir = tmp.path().toStdString();
  std::vector<std::string> files;
  std::unique_ptr<shell::MainWindow> main;

  explicit Session(int tables) : files(MakeWordLists(dir, tables)) {
    main = std::make_unique<shell::MainWindow>(dir, dir + "/numoria.ini");
    main->show();
    QCoreApplication::processEvents();
    auto* list = main->findChild<platform::FileListBox*>(QStringLiteral("flbRSelectedTables"));
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
  }

  // One inquiry, its results window closed again.
  double Inquiry() {
    return Seconds([&] {
      ClickAllWords(*main);
      CloseGrids(*main);
    });
  }

  double Floor() const {
    const engine::CompareFn compare = main->workspace().wordList.Compare();
    return Seconds([&] {
      std::vector<std::string> all;
      for (const std::string& f : files) {
        engine::LinesResult r = engine::ReadLines(f);
        all.insert(all.end(), r.lines.begin(), r.lines.end());
      }
      std::stable_sort(all.begin(), all.end(), [&](const std::string& a, const std::string& b) {
        return compare(a, b) < 0;
      });
      benchmark::DoNotOptimize(all.data());
    });
  }

  template <class Fn>
  static double Seconds(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

// The inquiry and its floor over 50 tables and over one, in turns, so that other work on the
// machine weighs on all four alike; the least of each over the rounds is its cost. The floors
// are taken warm, and back to back as well, where they run fastest. The cost of each further
// table is a difference of two figures, which a median of separate runs leaves to chance.
struct Figures {
  double many = 1e9, floorMany = 1e9, one = 1e9, floorOne = 1e9;
};

Figures MeasureInTurns(Session& many, Session& one, int rounds = 21) {
  Figures best;
  for (int round = 0; round < rounds; ++round) {
    best.many = std::min(best.many, many.Inquiry());
    best.one = std::min(best.one, one.Inquiry());
    // Each floor warm: a first pass untimed right before it.
    many.Floor();
    best.floorMany = std::min(best.floorMany, many.Floor());
    one.Floor();
    best.floorOne = std::min(best.floorOne, one.Floor());
  }
  // And back to back, where the floors run fastest.
  for (int i = 0; i < 7; ++i) best.floorMany = std::min(best.floorMany, many.Floor());
  for (int i = 0; i < 7; ++i) best.floorOne = std::min(best.floorOne, one.Floor());
  return best;
}

// Meter paints and event-loop runs during one inquiry.
struct Counts {
  int paints = 0;
  int eventRuns = 0;
};

class PaintCounter : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

Counts CountOneInquiry(shell::MainWindow& main) {
  PaintCounter paints;
  auto* meter = main.findChild<widgets::BoxMeter*>(QStringLiteral("meterprogress"));
  meter->installEventFilter(&paints);
  int awake = 0;
  const QMetaObject::Connection c = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++awake; });
  main.findChild<QPushButton*>(QStringLiteral("btnRAll"))->click();  // no processEvents after
  QObject::disconnect(c);
  meter->removeEventFilter(&paints);
  CloseGrids(main);
  return {paints.count, awake};
}

Session* gSession = nullptr;

void BM_AllWordsInquiry(benchmark::State& state) {
  for (auto _ : state) {
    ClickAllWords(*gSession->main);
    state.PauseTiming();
    CloseGrids(*gSession->main);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AllWordsInquiry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QStandardPaths::setTestModeEnabled(true);
  Session many(kTables);
  Session one(1);
  shell::MainWindow& main = *many.main;
  gSession = &many;

  // Check once that the inquiry really shows every entry.
  for (Session* s : {&many, &one}) {
    ClickAllWords(*s->main);
    reports::ResultsWindow* check = OnlyGrid(*s->main);
    if (!check || !check->isVisible() || check->rowCount() != kEntries + 1) {
      std::fprintf(stderr, "the inquiry did not show %d rows\n", kEntries);
      return 1;
    }
    CloseGrids(*s->main);
  }

  benchmark::RunSpecifiedBenchmarks();

  const Figures figures = MeasureInTurns(many, one);
  const double ours = figures.many;
  const double floor = figures.floorMany;
  const double oursOne = figures.one;
  const double floorOne = figures.floorOne;
  const Counts countsMany = CountOneInquiry(*many.main);
  const Counts countsOne = CountOneInquiry(*one.main);
  const double perTable = (ours - oursOne) / (kTables - 1);
  const double floorPerTable = (floor - floorOne) / (kTables - 1);

  // Scrolling cost must not grow with the number of rows.
  ClickAllWords(main);
  reports::ResultsWindow* full = OnlyGrid(main);
  auto small = new reports::ResultsWindow(main, &main);
  small->setRows(
      std::vector<reports::GridRow>(full->dataRows().begin(), full->dataRows().begin() + 100));
  small->show();
  QCoreApplication::processEvents();
  const double scrollFull = bench::MedianSeconds(
      [&] { ScrollThrough(full->findChild<QTableView*>(QStringLiteral("StringGrid1")), 200); });
  const double scrollSmall = bench::MedianSeconds(
      [&] { ScrollThrough(small->findChild<QTableView*>(QStringLiteral("StringGrid1")), 200); });
  CloseGrids(main);

  bench::PrintTable({
      {"All Words, 50 tables, 16368 entries", ours, floor, "read files + sort lines", 4.0},
      {"All Words, 1 table, 16368 entries", oursOne, floorOne, "read file + sort lines", 4.0},
      {"each further table (50 vs 1), beyond reading", perTable - floorPerTable, 0.0001, "0.1 ms",
       1.0},
      {"  each further table, all in", perTable, 0.0001, "0.1 ms", 0},
      {"  the floor's own for each further table", floorPerTable, 0.0001, "0.1 ms", 0},
      {"scroll 16368-row grid, 200 repaints", scrollFull, scrollSmall, "same on a 100-row grid",
       2.0},
  });
  std::printf("%-44s %8.1f %8.1f   (50 tables: %d, 1 table: %d)\n",
              "meter paints, event-loop runs per table",
              double(countsMany.paints - countsOne.paints) / (kTables - 1),
              double(countsMany.eventRuns - countsOne.eventRuns) / (kTables - 1),
              countsMany.paints + countsMany.eventRuns, countsOne.paints + countsOne.eventRuns);
  std::printf("%-44s %8d %8d %8d %8d\n", "  paints, runs: 50 tables, 1 table", countsMany.paints,
              countsMany.eventRuns, countsOne.paints, countsOne.eventRuns);
  benchmark::Shutdown();
  return 0;
}
