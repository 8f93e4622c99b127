// An All Words inquiry over 20 tables holding 16,368 word-list entries in all, from the
// click on the main window's button to the results window shown, against reading those files and
// sorting their lines with the same comparison. Then scrolling the full grid against a grid of 100
// rows.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "engine/file_io.h"
#include "platform/file_list_box.h"
#include "reports/results_window.h"
#include "shell/main_window.h"

namespace {

constexpr int kTables = 20;
constexpr int kEntries = 16368;

// Word-list files as the program writes them: random words, some with a description, in
// no particular order.
std::vector<std::string> MakeWordLists(const std::string& dir) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> letter('a', 'z'), length(3, 10), value(1, 3000), coin(0, 2);
  std::vector<std::string> files;
  for (int t = 0; t < kTables; ++t) {
    char name[32];
    std::snprintf(name, sizeof name, "table%02d", t);
    std::ofstream(dir + "/" + name + ".tab", std::ios::binary) << "a=1\r\n";
    const std::string file = dir + "/" + name + ".wdb";
    std::ofstream out(file, std::ios::binary);
    const int count = kEntries / kTables + (t < kEntries % kTables ? 1 : 0);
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

shell::MainWindow* gMain = nullptr;

// The click on "All Words" until the results window is shown and painted.
void ClickAllWords(shell::MainWindow& main) {
  main.findChild<QPushButton*>(QStringLiteral("btnRAll"))->click();
  QCoreApplication::processEvents();
}

void BM_AllWordsInquiry(benchmark::State& state) {
  for (auto _ : state) {
    ClickAllWords(*gMain);
    state.PauseTiming();
    CloseGrids(*gMain);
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
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString();
  const std::vector<std::string> files = MakeWordLists(dir);
  shell::MainWindow main(dir, dir + "/numoria.ini");
  main.show();
  QCoreApplication::processEvents();
  gMain = &main;
  auto* list = main.findChild<platform::FileListBox*>(QStringLiteral("flbRSelectedTables"));
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);

  // Check once that the inquiry really shows every entry.
  ClickAllWords(main);
  reports::ResultsWindow* check = OnlyGrid(main);
  if (!check || !check->isVisible() || check->rowCount() != kEntries + 1) {
    std::fprintf(stderr, "the inquiry did not show %d rows\n", kEntries);
    return 1;
  }
  CloseGrids(main);

  benchmark::RunSpecifiedBenchmarks();

  const engine::CompareFn compare = main.workspace().wordList.Compare();
  const double ours = bench::MedianSeconds([&] {
    ClickAllWords(main);
    CloseGrids(main);
  });
  const double floor = bench::MedianSeconds([&] {
    std::vector<std::string> all;
    for (const std::string& f : files) {
      engine::LinesResult r = engine::ReadLines(f);
      all.insert(all.end(), r.lines.begin(), r.lines.end());
    }
    std::stable_sort(all.begin(), all.end(),
                     [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    benchmark::DoNotOptimize(all.data());
  });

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
      {"All Words, 20 tables, 16368 entries", ours, floor, "read files + sort lines", 4.0},
      {"scroll 16368-row grid, 200 repaints", scrollFull, scrollSmall, "same on a 100-row grid",
       2.0},
  });
  benchmark::Shutdown();
  return 0;
}
